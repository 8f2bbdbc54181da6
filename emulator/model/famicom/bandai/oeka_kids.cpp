// Mapper 96, Bandai's Oeka Kids board: a 74161 latch at 0x8000-0xFFFF with
// bus conflicts, and 32 KiB of CHR RAM.
//   bits 0-1  the 32 KiB PRG bank
//   bit 2     the 16 KiB half of the CHR RAM
// PPU 0x1000-0x1FFF shows the last 4 KiB of that half. 0x0000-0x0FFF shows
// the 4 KiB page that PPU A9-A8 held when the PPU address last moved into
// 0x2000-0x2FFF: the nametable fetches pick it while the console draws. A
// dumper reaches nothing above 0x1FFF of the PPU, so the page stays where it
// powered on (the first); the RAM holds nothing worth saving anyway.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class OekaKids : public LatchBoard {
public:
    OekaKids(CartridgeMemory& memory, const BoardSetup& setup) : LatchBoard(memory, setup, true) {}

private:
    void layout(uint8_t latch) override {
        const uint32_t half = ((latch >> 2) & 0x01) * 4;
        map_prg_rom(0x8000, k32K, latch & 0x03);
        map_chr_ram(0x0000, k4K, half);
        map_chr_ram(0x1000, k4K, half + 3);
    }
};

}  // namespace

std::vector<MapperInfo> oeka_kids_boards() {
    return {
        board<OekaKids>(96, "Bandai Oeka Kids").chr_ram_without_rom(4 * k8K),
    };
}

}  // namespace devsim
