// The UNROM family: one 16 KiB PRG bank switched by any write to
// 0x8000-0xFFFF, the other fixed; 8 KiB of CHR, unbanked. All have bus
// conflicts.
//   2   UxROM: bank at 0x8000 from bits 0-7, last bank fixed at 0xC000
//   94  UN1ROM: the same with the bank in bits 2-4
//   180 UNROM with an AND gate for the OR: first bank fixed at 0x8000,
//       bank at 0xC000 from bits 0-2
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Uxrom : public LatchBoard {
public:
    Uxrom(CartridgeMemory& memory, const BoardSetup& setup) : LatchBoard(memory, setup, true) {}

private:
    void layout(uint8_t latch) override {
        map_prg_rom(0x8000, k16K, latch);
        map_prg_rom(0xC000, k16K, -1);
        map_chr(0x0000, k8K, 0);
    }
};

class Un1rom : public LatchBoard {
public:
    Un1rom(CartridgeMemory& memory, const BoardSetup& setup) : LatchBoard(memory, setup, true) {}

private:
    void layout(uint8_t latch) override {
        map_prg_rom(0x8000, k16K, (latch >> 2) & 0x07);
        map_prg_rom(0xC000, k16K, -1);
        map_chr(0x0000, k8K, 0);
    }
};

class Unrom180 : public LatchBoard {
public:
    Unrom180(CartridgeMemory& memory, const BoardSetup& setup) : LatchBoard(memory, setup, true) {}

private:
    void layout(uint8_t latch) override {
        map_prg_rom(0x8000, k16K, 0);
        map_prg_rom(0xC000, k16K, latch & 0x07);
        map_chr(0x0000, k8K, 0);
    }
};

}  // namespace

std::vector<MapperInfo> uxrom_boards() {
    return {
        board<Uxrom>(2, "UxROM"),
        board<Un1rom>(94, "UN1ROM"),
        board<Unrom180>(180, "UNROM (first bank fixed)"),
    };
}

}  // namespace devsim
