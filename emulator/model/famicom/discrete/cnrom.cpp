// The CNROM family: 32 KiB of PRG ROM unbanked, CHR chosen by any write to
// 0x8000-0xFFFF.
//   3   CNROM: an 8 KiB CHR ROM bank. Bus conflicts, except on submapper 1.
//   185 CNROM with 8 KiB of CHR ROM whose two chip selects sit where the
//       bank lines would be: the ROM answers only while bits 0-1 of the
//       latch hold the one value wired at the factory (NES 2.0 submapper 4-7:
//       value 0-3), and reads as open bus otherwise. Bus conflicts.
//   13  CPROM: 16 KiB of CHR RAM, the first 4 KiB fixed at 0x0000 and the
//       4 KiB page in bits 0-1 at 0x1000. Bus conflicts.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Cnrom : public LatchBoard {
public:
    Cnrom(CartridgeMemory& memory, const BoardSetup& setup) : LatchBoard(memory, setup, memory.submapper != 1) {}

private:
    void layout(uint8_t latch) override {
        map_prg_rom(0x8000, k32K, 0);
        map_chr(0x0000, k8K, latch);
    }
};

class Cnrom185 : public LatchBoard {
public:
    Cnrom185(CartridgeMemory& memory, const BoardSetup& setup)
        : LatchBoard(memory, setup, true), enable_(static_cast<uint8_t>(memory.submapper - 4)) {}

private:
    void layout(uint8_t latch) override {
        map_prg_rom(0x8000, k32K, 0);
        if ((latch & 0x03) == enable_)
            map_chr(0x0000, k8K, 0);
        else
            unmap_ppu(0x0000, k8K);
    }

    uint8_t enable_;
};

class Cprom : public LatchBoard {
public:
    Cprom(CartridgeMemory& memory, const BoardSetup& setup) : LatchBoard(memory, setup, true) {}

private:
    void layout(uint8_t latch) override {
        map_prg_rom(0x8000, k32K, 0);
        map_chr(0x0000, k4K, 0);
        map_chr(0x1000, k4K, latch & 0x03);
    }
};

// Submappers 4-7 name the latch value that enables the CHR ROM.
bool chr_enable_known(const CartridgeMemory& m) { return m.submapper >= 4 && m.submapper <= 7; }

const char* const kNeedsSubmapper185 =
    "needs a NES 2.0 header with submapper 4-7 (the latch value 0-3 that enables its CHR ROM)";

}  // namespace

std::vector<MapperInfo> cnrom_boards() {
    return {
        board<Cnrom>(3, "CNROM"),
        board<Cprom>(13, "CPROM").chr_ram_without_rom(2 * k8K),
        board<Cnrom185>(185, "CNROM (CHR enable)", chr_enable_known),
        not_emulated(185, kNeedsSubmapper185),
    };
}

}  // namespace devsim
