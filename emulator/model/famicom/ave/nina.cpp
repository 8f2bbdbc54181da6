// Mapper 34, NINA-001/002: 8 KiB of PRG RAM at 0x6000, with three registers
// on top of its last bytes. A write to 0x7FFD-0x7FFF goes to the RAM and to
// the register, so reading the address gives the value back.
//   0x7FFD  bits 0-1: 32 KiB PRG bank
//   0x7FFE  bits 0-3: 4 KiB CHR bank at 0x0000
//   0x7FFF  bits 0-3: 4 KiB CHR bank at 0x1000
// No bus conflicts. The registers' power-on value is undefined; 0 here.
// Mapper 79, NINA-03/06: one latch at 0x4100-0x5FFF wherever A8 is set
// (address mask 0xE100 = 0x4100): CHR in bits 0-2, PRG in bit 3. No bus
// conflicts, since the ROM is not selected there.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Nina001 : public PagedMapper {
public:
    Nina001(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        map_prg_ram(0x6000, k8K, 0);
        map_prg_rom(0x8000, k32K, 0);
        map_chr(0x0000, k4K, 0);
        map_chr(0x1000, k4K, 0);
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        switch (address) {
            case 0x7FFD: map_prg_rom(0x8000, k32K, value & 0x03); break;
            case 0x7FFE: map_chr(0x0000, k4K, value & 0x0F); break;
            case 0x7FFF: map_chr(0x1000, k4K, value & 0x0F); break;
            default: break;
        }
    }
};


class Nina03 : public PagedMapper {
public:
    Nina03(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}
    void power_on() override { layout(0); }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if ((address & 0xE100) == 0x4100) layout(value);
    }
    void layout(uint8_t latch) {
        map_prg_rom(0x8000, k32K, (latch >> 3) & 0x01);
        map_chr(0x0000, k8K, latch & 0x07);
    }
};

// Without a submapper, a CHR ROM over 8 KiB tells NINA-001 from BNROM.
bool nina001(const CartridgeMemory& m) { return m.submapper == 1 || (m.submapper != 2 && m.chr_rom.size() > k8K); }

}  // namespace

std::vector<MapperInfo> ave_boards() {
    return {
        board<Nina001>(34, "NINA-001", nina001).prg_ram_always(k8K),
        board<Nina03>(79, "NINA-03/06"),
    };
}

}  // namespace devsim
