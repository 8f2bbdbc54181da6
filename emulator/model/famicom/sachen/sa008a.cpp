// Mapper 148, Sachen's SA-008-A and Tengen's 800008: NINA-03's latch moved
// to 0x8000-0xFFFF, where it fights the ROM (bus conflicts).
//   bit 3     the 32 KiB PRG bank
//   bits 0-2  the 8 KiB CHR bank
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Sa008a : public LatchBoard {
public:
    Sa008a(CartridgeMemory& memory, const BoardSetup& setup) : LatchBoard(memory, setup, true) {}

private:
    void layout(uint8_t latch) override {
        map_prg_rom(0x8000, k32K, (latch >> 3) & 0x01);
        map_chr(0x0000, k8K, latch & 0x07);
    }
};

}  // namespace

std::vector<MapperInfo> sachen_sa008a_boards() {
    return {
        board<Sa008a>(148, "Sachen SA-008-A / Tengen 800008"),
    };
}

}  // namespace devsim
