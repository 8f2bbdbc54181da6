// Mapper 228, Active Enterprises' Action 52 and Cheetahmen II: the bank
// comes from the address of a write to 0x8000-0xFFFF and two data bits.
//   A13       nametables: 0 vertical, 1 horizontal mirroring
//   A12-A11   the 512 KiB PRG chip
//   A10-A6    the 16 KiB PRG bank in it, at 0x8000
//   A5        0: 32 KiB (the bank with bit 0 clear, then set); 1: the same
//             16 KiB at 0x8000 and 0xC000
//   A3-A0     the 8 KiB CHR bank's upper bits; D1-D0 its lower bits
// Action 52 has three PRG chips, 0, 1 and 3: its 1536 KiB image holds them
// in that order and chip 2 is open bus. Smaller images (Cheetahmen II) wrap.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

constexpr uint32_t kChip = 0x80000;

class Action52 : public PagedMapper {
public:
    Action52(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override { latch(0x8000, 0); }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address >= 0x8000) latch(address, value);
    }

    void latch(uint16_t address, uint8_t value) {
        uint32_t chip = (address >> 11) & 0x03;
        const uint32_t bank = (address >> 6) & 0x1F;
        const bool three_chips = memory_.prg_rom.size() == 3 * kChip;
        if (three_chips && chip == 2) {
            unmap_cpu(0x8000, k32K);
        } else {
            if (three_chips && chip == 3) chip = 2;
            const uint32_t first = chip * (kChip / k16K) + bank;
            if (address & 0x20) {
                map_prg_rom(0x8000, k16K, first);
                map_prg_rom(0xC000, k16K, first);
            } else {
                map_prg_rom(0x8000, k32K, first >> 1);
            }
        }
        map_chr(0x0000, k8K, ((address & 0x0F) << 2) | (value & 0x03));
        set_nametables(kNametableControl[2 + ((address >> 13) & 0x01)]);
    }
};

}  // namespace

std::vector<MapperInfo> action52_boards() {
    return {
        board<Action52>(228, "Action 52"),
    };
}

}  // namespace devsim
