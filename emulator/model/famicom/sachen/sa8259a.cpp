// Mapper 141, Sachen's 8259A board: eight 3-bit registers behind an index,
// written in 0x4100-0x7FFF wherever A8 is set (address mask 0xC101): 0x4100
// the index, 0x4101 the register.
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
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

constexpr Nametables kSa8259Nametables[4] = {kHorizontalArrangement, kVerticalArrangement, {0, 1, 1, 1},
                                             kSingleScreen0};

class Sa8259a : public PagedMapper {
public:
    Sa8259a(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        index_ = 0;
        for (uint8_t& r : regs_) r = 0;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if ((address & 0xC101) == 0x4100) index_ = value & 0x07;
        if ((address & 0xC101) != 0x4101) return;
        regs_[index_] = value & 0x07;
        layout();
    }

    void layout() {
        map_prg_rom(0x8000, k32K, regs_[5]);
        const bool simple = regs_[7] & 0x01;
        if (memory_.chr_rom.empty()) {
            map_chr_ram(0x0000, k8K, 0);
        } else {
            for (uint32_t slot = 0; slot < 4; ++slot) {
                const uint32_t bank4k = (regs_[4] << 3) | regs_[simple ? 0 : slot];
                map_chr(static_cast<uint16_t>(slot * k2K), k2K, bank4k * 2 + (slot & 1));
            }
        }
        set_nametables(simple ? kHorizontalArrangement : kSa8259Nametables[(regs_[7] >> 1) & 0x03]);
    }

    uint8_t index_ = 0;
    uint8_t regs_[8] = {};
};

}  // namespace

std::vector<MapperInfo> sachen_8259a_boards() {
    return {
        board<Sa8259a>(141, "Sachen 8259A"),
    };
}

}  // namespace devsim
