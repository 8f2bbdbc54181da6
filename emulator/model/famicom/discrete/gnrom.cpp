// Boards with one latch that picks a 32 KiB PRG bank and an 8 KiB CHR bank.
//   11  Color Dreams: PRG in bits 0-1, CHR in bits 4-7. Bus conflicts.
//   66  GxROM (GNROM, MHROM): PRG in bits 4-5, CHR in bits 0-1. Bus
//       conflicts.
//   34  BNROM: PRG in all bits, 8 KiB CHR unbanked. Bus conflicts.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class ColorDreams : public LatchBoard {
public:
    ColorDreams(CartridgeMemory& memory, const BoardSetup& setup) : LatchBoard(memory, setup, true) {}

private:
    void layout(uint8_t latch) override {
        map_prg_rom(0x8000, k32K, latch & 0x03);
        map_chr(0x0000, k8K, latch >> 4);
    }
};

class Gxrom : public LatchBoard {
public:
    Gxrom(CartridgeMemory& memory, const BoardSetup& setup) : LatchBoard(memory, setup, true) {}

private:
    void layout(uint8_t latch) override {
        map_prg_rom(0x8000, k32K, (latch >> 4) & 0x03);
        map_chr(0x0000, k8K, latch & 0x03);
    }
};

class Bnrom : public LatchBoard {
public:
    Bnrom(CartridgeMemory& memory, const BoardSetup& setup) : LatchBoard(memory, setup, true) {}

private:
    void layout(uint8_t latch) override {
        map_prg_rom(0x8000, k32K, latch);
        map_chr(0x0000, k8K, 0);
    }
};

}  // namespace

std::vector<MapperInfo> gnrom_boards() {
    return {
        board<ColorDreams>(11, "Color Dreams"),
        board<Bnrom>(34, "BNROM"),
        board<Gxrom>(66, "GxROM"),
    };
}

}  // namespace devsim
