// Bandai's UNROM+CNROM latches.
//   70  bits 4-7 PRG, bits 0-3 CHR, soldered nametables.
//   152 bits 4-6 PRG, bits 0-3 CHR, bit 7 the one-screen CIRAM page.
#include "model/famicom/board_rows.h"
#include "model/famicom/unrom_cnrom_board.h"

namespace devsim {
namespace {

class Bandai70 : public UnromCnrom {
public:
    Bandai70(CartridgeMemory& memory, const BoardSetup& setup)
        : UnromCnrom(memory, setup, Wiring{4, 0x0F, 0, 0x0F, Nametable::soldered, 0}) {}
};

class Bandai152 : public UnromCnrom {
public:
    Bandai152(CartridgeMemory& memory, const BoardSetup& setup)
        : UnromCnrom(memory, setup, Wiring{4, 0x07, 0, 0x0F, Nametable::one_screen, 7}) {}
};

}  // namespace

std::vector<MapperInfo> bandai_unrom_cnrom_boards() {
    return {
        board<Bandai70>(70, "Bandai UNROM+CNROM"),
        board<Bandai152>(152, "Bandai UNROM+CNROM (one-screen)"),
    };
}

}  // namespace devsim
