// Mapper 141, Sachen's 8259A board: eight 3-bit registers behind an index
// (indexed_registers.h).
//   R0-R3  the low 3 bits of the CHR banks at PPU 0x0000, 0x0800, 0x1000,
//          0x1800
//   R4     their upper 3 bits
//   R5     the 32 KiB PRG bank
//   R7     bit 0 "simple" mode: R0 serves all four slots and the nametables
//          are vertical mirroring; bits 1-2 the nametables (vertical,
//          horizontal mirroring, page 0 for the first only, one-screen
//          page 0)
// The 8259A wires the chip's CHR lines one up: PPU A11 goes straight to the
// ROM, so each register picks a 4 KiB bank of which the slot shows the half
// PPU A11 selects (256 KiB of CHR). Q-Boy's board has 8 KiB of unbanked CHR
// RAM instead of the ROM.
#include "model/famicom/board_rows.h"
#include "model/famicom/sachen/indexed_registers.h"

namespace devsim {
namespace {

constexpr Nametables kSa8259Nametables[4] = {kHorizontalArrangement, kVerticalArrangement, {0, 1, 1, 1},
                                             kSingleScreen0};

class Sa8259a : public SachenIndexedRegisters {
public:
    Sa8259a(CartridgeMemory& memory, const BoardSetup& setup) : SachenIndexedRegisters(memory, setup) {}

private:
    void layout() override {
        map_prg_rom(0x8000, k32K, reg(5));
        const bool simple = reg(7) & 0x01;
        if (memory_.chr_rom.empty()) {
            map_chr_ram(0x0000, k8K, 0);
        } else {
            for (uint32_t slot = 0; slot < 4; ++slot) {
                const uint32_t bank4k = (reg(4) << 3) | reg(simple ? 0 : slot);
                map_chr(static_cast<uint16_t>(slot * k2K), k2K, bank4k * 2 + (slot & 1));
            }
        }
        set_nametables(simple ? kHorizontalArrangement : kSa8259Nametables[(reg(7) >> 1) & 0x03]);
    }
};

}  // namespace

std::vector<MapperInfo> sachen_8259a_boards() {
    return {
        board<Sa8259a>(141, "Sachen 8259A"),
    };
}

}  // namespace devsim
