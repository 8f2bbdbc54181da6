#pragma once
// Discrete boards that put UNROM and CNROM together: one latch at
// 0x8000-0xFFFF picks the 16 KiB PRG bank at 0x8000 (the last bank fixed at
// 0xC000) and the 8 KiB CHR bank. Bus conflicts. Bandai (70, 152) and
// Jaleco and Irem (78) wire the bits each their own way.

#include "model/famicom/latch_board.h"

namespace devsim {

class UnromCnrom : public LatchBoard {
public:
    enum class Nametable { soldered, one_screen, mirroring };

    struct Wiring {
        uint8_t prg_shift, prg_mask, chr_shift, chr_mask;
        Nametable nametable;
        uint8_t nametable_bit;
    };

    UnromCnrom(CartridgeMemory& memory, const BoardSetup& setup, Wiring wiring)
        : LatchBoard(memory, setup, true), wiring_(wiring) {}

private:
    void layout(uint8_t latch) override {
        map_prg_rom(0x8000, k16K, (latch >> wiring_.prg_shift) & wiring_.prg_mask);
        map_prg_rom(0xC000, k16K, -1);
        map_chr(0x0000, k8K, (latch >> wiring_.chr_shift) & wiring_.chr_mask);
        const bool bit = (latch >> wiring_.nametable_bit) & 0x01;
        if (wiring_.nametable == Nametable::one_screen)
            set_nametables(bit ? kSingleScreen1 : kSingleScreen0);
        else if (wiring_.nametable == Nametable::mirroring)
            set_nametables(bit ? kHorizontalArrangement : kVerticalArrangement);
    }

    Wiring wiring_;
};

}  // namespace devsim
