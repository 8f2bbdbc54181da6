// NES 2.0 mapper 290, the Asder 20-in-1 (BMC-NTD-03): the banks come from
// the address of any write to 0x8000-0xFFFF.
//   A14-A11       the 32 KiB PRG bank
//   A7            1: 16 KiB banks, the same one at 0x8000 and 0xC000, A6 its
//                 low bit
//   A10           nametables: 0 vertical, 1 horizontal mirroring
//   A9-A8, A2-A0  the 8 KiB CHR bank (A9-A8 its upper bits)
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Ntd03 : public PagedMapper {
public:
    Ntd03(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override { latch(0x8000); }

private:
    void write_register(uint16_t address, uint8_t) override {
        if (address >= 0x8000) latch(address);
    }

    void latch(uint16_t address) {
        const uint32_t bank32 = (address >> 11) & 0x0F;
        if (address & 0x80) {
            const uint32_t bank16 = (bank32 << 1) | ((address >> 6) & 0x01);
            map_prg_rom(0x8000, k16K, bank16);
            map_prg_rom(0xC000, k16K, bank16);
        } else {
            map_prg_rom(0x8000, k32K, bank32);
        }
        map_chr(0x0000, k8K, ((address >> 5) & 0x18) | (address & 0x07));
        set_nametables(kNametableControl[2 + ((address >> 10) & 0x01)]);
    }
};

}  // namespace

std::vector<MapperInfo> ntd03_boards() {
    return {
        board<Ntd03>(290, "BMC-NTD-03"),
    };
}

}  // namespace devsim
