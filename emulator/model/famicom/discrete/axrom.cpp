// Mapper 7 (AxROM): a 32 KiB PRG bank chosen by bits 0-2 of any write to
// 0x8000-0xFFFF; bit 4 picks the CIRAM page for all four nametables. CHR is
// 8 KiB, unbanked. Bus conflicts (AOROM; ANROM avoids them, but a dump that
// plans for them works on both).
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Axrom : public LatchBoard {
public:
    Axrom(CartridgeMemory& memory, const BoardSetup& setup) : LatchBoard(memory, setup, true) {}

private:
    void layout(uint8_t latch) override {
        map_prg_rom(0x8000, k32K, latch & 0x07);
        map_chr(0x0000, k8K, 0);
        set_nametables((latch & 0x10) ? kSingleScreen1 : kSingleScreen0);
    }
};

}  // namespace

std::vector<MapperInfo> axrom_boards() {
    return {
        board<Axrom>(7, "AxROM"),
    };
}

}  // namespace devsim
