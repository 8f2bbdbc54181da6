// Mapper 113, HES's NTD-8 multicarts: NINA-03's register (at 0x4100-0x5FFF
// wherever A8 is set, address mask 0xE100) with four more bits.
//   bits 0-2, 6  the 8 KiB CHR bank (bit 6 its top bit)
//   bits 3-5     the 32 KiB PRG bank
//   bit 7        nametables: 0 horizontal, 1 vertical mirroring
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class HesNtd8 : public PagedMapper {
public:
    HesNtd8(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}
    void power_on() override { layout(0, false); }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if ((address & 0xE100) == 0x4100) layout(value, true);
    }

    void layout(uint8_t value, bool written) {
        map_prg_rom(0x8000, k32K, (value >> 3) & 0x07);
        map_chr(0x0000, k8K, ((value >> 3) & 0x08) | (value & 0x07));
        // The header's arrangement holds until a game sets one.
        if (written) set_nametables(kNametableControl[3 - (value >> 7)]);
    }
};

}  // namespace

std::vector<MapperInfo> hes_ntd8_boards() {
    return {
        board<HesNtd8>(113, "HES NTD-8"),
    };
}

}  // namespace devsim
