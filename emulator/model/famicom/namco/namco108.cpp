// Mapper 206: Namco 108/109/118/119 and Tengen MIMIC-1 (Nintendo's DxROM),
// the MMC3's simpler predecessor. Registers only at 0x8000-0x9FFF (address
// mask 0xE001):
//   0x8000 even: bits 0-2 which of R0-R7 the next data write sets
//   0x8001 odd:  bank data. R0-R1: 2 KiB CHR at 0x0000/0x0800 (bits 1-5),
//                R2-R5: 1 KiB CHR at 0x1000-0x1C00 (bits 0-5), R6-R7: 8 KiB
//                PRG at 0x8000/0xA000 (bits 0-3).
// The last two 8 KiB PRG banks are fixed at 0xC000; no PRG RAM, no bus
// conflicts, soldered nametables. Submapper 1 boards (3407, 3417, 3451) wire
// 32 KiB of PRG straight to the CPU: no PRG banking.
//
// Rewirings of the same chip:
//   76  NAMCOT-3446: R2-R5 become 2 KiB CHR banks at 0x0000-0x1800; R0-R1
//       are unused.
//   88  NAMCOT-3443/3433: PPU A12 drives CHR A16, so 0x0000-0x0FFF shows the
//       first 64 KiB of CHR and 0x1000-0x1FFF the second.
//   95  NAMCOT-3425: bit 5 of R0 and R1 (CHR A15) picks the CIRAM page for
//       nametables 0x2000-0x27FF and 0x2800-0x2FFF.
//   154 NAMCOT-3453: as 88, and bit 6 of any write to 0x8000-0xFFFF picks the
//       one-screen CIRAM page.
// Power-on register contents are unknown; here they start as an identity
// layout.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

enum class Wiring { n206, n3446, n3443, n3425, n3453 };

class Namco108 : public PagedMapper {
public:
    Namco108(CartridgeMemory& memory, const BoardSetup& setup, Wiring wiring)
        : PagedMapper(memory, setup), wiring_(wiring) {}

    void power_on() override {
        select_ = 0;
        const uint8_t identity[8] = {0, 2, 4, 5, 6, 7, 0, 1};
        for (int i = 0; i < 8; ++i) regs_[i] = identity[i];
        if (wiring_ == Wiring::n3446) {
            for (int i = 2; i < 6; ++i) regs_[i] = static_cast<uint8_t>(i - 2);
        }
        one_screen_ = 0;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000) return;
        if (wiring_ == Wiring::n3453) one_screen_ = (value >> 6) & 0x01;
        if (address < 0xA000) {
            if (address & 1)
                regs_[select_] = value;
            else
                select_ = value & 0x07;
        }
        layout();
    }

    void layout() {
        if (memory_.submapper == 1 && wiring_ == Wiring::n206) {
            map_prg_rom(0x8000, k32K, 0);
        } else {
            map_prg_rom(0x8000, k8K, regs_[6] & 0x0F);
            map_prg_rom(0xA000, k8K, regs_[7] & 0x0F);
            map_prg_rom(0xC000, k16K, -1);
        }

        if (wiring_ == Wiring::n3446) {
            for (uint32_t i = 0; i < 4; ++i) map_chr(static_cast<uint16_t>(i * k2K), k2K, regs_[2 + i] & 0x3F);
        } else {
            const bool split = wiring_ == Wiring::n3443 || wiring_ == Wiring::n3453;
            for (uint32_t slot = 0; slot < 8; ++slot) {
                uint32_t bank = slot < 4 ? (regs_[slot >> 1] & 0x3E) | (slot & 1) : regs_[2 + slot - 4] & 0x3F;
                if (split && slot >= 4) bank |= 0x40;
                map_chr(static_cast<uint16_t>(slot * k1K), k1K, bank);
            }
        }

        if (wiring_ == Wiring::n3425) {
            set_nametables(nametables_from_chr([this](uint32_t n) { return regs_[n >> 1]; }, 5));
        } else if (wiring_ == Wiring::n3453) {
            set_nametables(one_screen_ ? kSingleScreen1 : kSingleScreen0);
        }
    }

    Wiring wiring_;
    uint8_t select_ = 0;
    uint8_t regs_[8] = {};
    uint8_t one_screen_ = 0;
};

}  // namespace

std::vector<MapperInfo> namco108_boards() {
    return {
        board<Namco108, Wiring::n206>(206, "Namco 108"),
        board<Namco108, Wiring::n3446>(76, "NAMCOT-3446"),
        board<Namco108, Wiring::n3443>(88, "NAMCOT-3443"),
        board<Namco108, Wiring::n3425>(95, "NAMCOT-3425"),
        board<Namco108, Wiring::n3453>(154, "NAMCOT-3453"),
    };
}

}  // namespace devsim
