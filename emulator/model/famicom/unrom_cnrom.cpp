// Discrete boards that put UNROM and CNROM together: one latch at
// 0x8000-0xFFFF picks the 16 KiB PRG bank at 0x8000 (the last bank fixed at
// 0xC000) and the 8 KiB CHR bank. Bus conflicts.
//   70  Bandai: bits 4-7 PRG, bits 0-3 CHR, soldered nametables.
//   152 Bandai: bits 4-6 PRG, bits 0-3 CHR, bit 7 the one-screen CIRAM page.
//   78  Irem/Jaleco: bits 0-2 PRG, bits 4-7 CHR, bit 3 the nametables:
//       Cosmo Carrier (JF-16, submapper 1) one-screen page 0/1; Holy Diver
//       (Irem, submapper 3) horizontal/vertical mirroring. iNES 1.0 images
//       of Holy Diver set the four-screen bit, so without a submapper that
//       bit picks Holy Diver's wiring.
#include "model/famicom/boards.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

enum class Nametable { soldered, one_screen, mirroring };

struct Wiring {
    uint8_t prg_shift, prg_mask, chr_shift, chr_mask;
    Nametable nametable;
    uint8_t nametable_bit;
};

class UnromCnrom : public LatchBoard {
public:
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

}  // namespace

std::unique_ptr<Mapper> make_bandai_70(CartridgeMemory& memory, const BoardSetup& setup) {
    return std::make_unique<UnromCnrom>(memory, setup, Wiring{4, 0x0F, 0, 0x0F, Nametable::soldered, 0});
}
std::unique_ptr<Mapper> make_bandai_152(CartridgeMemory& memory, const BoardSetup& setup) {
    return std::make_unique<UnromCnrom>(memory, setup, Wiring{4, 0x07, 0, 0x0F, Nametable::one_screen, 7});
}
std::unique_ptr<Mapper> make_mapper78(CartridgeMemory& memory, const BoardSetup& setup) {
    const bool holy_diver = memory.submapper == 3 || (memory.submapper == 0 && setup.four_screen);
    BoardSetup soldered = setup;
    if (holy_diver) soldered.header_nametables = kVerticalArrangement;  // the four-screen bit is no RAM here
    return std::make_unique<UnromCnrom>(
        memory, soldered, Wiring{0, 0x07, 4, 0x0F, holy_diver ? Nametable::mirroring : Nametable::one_screen, 3});
}

}  // namespace devsim
