// Mapper 144, the Death Race board: Color Dreams' latch (bits 0-1 the 32 KiB
// PRG bank, bits 4-7 the 8 KiB CHR bank) with a resistor on D0, so that in
// the bus conflict the ROM's bit 0 always wins: the latch takes
// ROM & (value | 1).
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class DeathRace : public LatchBoard {
public:
    DeathRace(CartridgeMemory& memory, const BoardSetup& setup) : LatchBoard(memory, setup, false) {}

    bool bus_conflicts() const override { return true; }

    void cpu_write(uint16_t address, uint8_t value) override {
        if (address >= 0x8000) value = static_cast<uint8_t>(cpu_read(address) & (value | 0x01));
        LatchBoard::cpu_write(address, value);
    }

private:
    void layout(uint8_t latch) override {
        map_prg_rom(0x8000, k32K, latch & 0x03);
        map_chr(0x0000, k8K, latch >> 4);
    }
};

}  // namespace

std::vector<MapperInfo> death_race_boards() {
    return {
        board<DeathRace>(144, "Color Dreams (Death Race)"),
    };
}

}  // namespace devsim
