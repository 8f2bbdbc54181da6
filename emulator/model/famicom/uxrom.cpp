// The UNROM family: one 16 KiB PRG bank switched by any write to
// 0x8000-0xFFFF, the other fixed; 8 KiB of CHR, unbanked. All have bus
// conflicts.
//   2   UxROM: bank at 0x8000 from bits 0-7, last bank fixed at 0xC000
//   94  UN1ROM: the same with the bank in bits 2-4
//   180 UNROM with an AND gate for the OR: first bank fixed at 0x8000,
//       bank at 0xC000 from bits 0-2
#include "model/famicom/boards.h"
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

std::unique_ptr<Mapper> make_uxrom(CartridgeMemory& memory, const BoardSetup& setup) {
    return make_board<Uxrom>(memory, setup);
}
std::unique_ptr<Mapper> make_un1rom(CartridgeMemory& memory, const BoardSetup& setup) {
    return make_board<Un1rom>(memory, setup);
}
std::unique_ptr<Mapper> make_unrom_180(CartridgeMemory& memory, const BoardSetup& setup) {
    return make_board<Unrom180>(memory, setup);
}

}  // namespace devsim
