// Boards with one latch that picks a 32 KiB PRG bank and an 8 KiB CHR bank.
//   11  Color Dreams: PRG in bits 0-1, CHR in bits 4-7. Bus conflicts.
//   66  GxROM (GNROM, MHROM): PRG in bits 4-5, CHR in bits 0-1. Bus
//       conflicts.
//   34  BNROM: PRG in all bits, 8 KiB CHR unbanked. Bus conflicts.
//   79  NINA-03/06: the latch sits at 0x4100-0x5FFF wherever A8 is set
//       (address mask 0xE100 = 0x4100): CHR in bits 0-2, PRG in bit 3. No
//       bus conflicts, since the ROM is not selected there.
#include "model/famicom/boards.h"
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

}  // namespace

std::unique_ptr<Mapper> make_color_dreams(CartridgeMemory& memory, const BoardSetup& setup) {
    return make_board<ColorDreams>(memory, setup);
}
std::unique_ptr<Mapper> make_bnrom(CartridgeMemory& memory, const BoardSetup& setup) {
    return make_board<Bnrom>(memory, setup);
}
std::unique_ptr<Mapper> make_gxrom(CartridgeMemory& memory, const BoardSetup& setup) {
    return make_board<Gxrom>(memory, setup);
}
std::unique_ptr<Mapper> make_nina03(CartridgeMemory& memory, const BoardSetup& setup) {
    return make_board<Nina03>(memory, setup);
}

}  // namespace devsim
