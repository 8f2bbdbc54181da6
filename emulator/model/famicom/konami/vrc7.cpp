// Konami VRC7 (85). The chip's one register select line is CPU A4 on VRC7a
// (Lagrange Point, NES 2.0 submapper 2) and CPU A3 on VRC7b (Tiny Toon
// Adventures 2, submapper 1); without a submapper either line selects, as
// the two boards' register addresses do not overlap. By CPU A15-A12 and the
// select line s:
//   0x8000 s=0, s=1, 0x9000 s=0   8 KiB PRG banks (bits 0-5) at 0x8000,
//                                 0xA000, 0xC000; the last bank at 0xE000
//   0xA000-0xD000                 1 KiB CHR banks (8 bits), two per
//                                 register page: slot 2*(A15-A12 - 0xA) + s
//   0xE000 s=0  bits 0-1 nametables (0 vertical, 1 horizontal mirroring,
//               2/3 one-screen page 0/1), bit 7 enables the 8 KiB PRG RAM
//               at 0x6000 (clear: the RAM is protected, here neither read
//               nor written)
//   0x9000 s=1 and with A5 set: the sound chip; 0xE000 s=1, 0xF000: IRQ.
// CHR RAM is banked the same way.
//
// Power-on contents are unknown; here every register starts at 0, so the
// PRG RAM starts disabled.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Vrc7 : public PagedMapper {
public:
    Vrc7(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {
        switch (memory.submapper) {
            case 1: select_lines_ = 0x08; break;
            case 2: select_lines_ = 0x10; break;
            default: select_lines_ = 0x18; break;
        }
    }

    void power_on() override {
        for (uint8_t& p : prg_) p = 0;
        for (uint8_t& c : chr_) c = 0;
        control_ = 0;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000) return;
        const uint32_t s = (address & select_lines_) ? 1 : 0;
        const uint16_t page = address & 0xF000;
        if (page == 0x8000) {
            prg_[s] = value & 0x3F;
        } else if (page == 0x9000) {
            if (s != 0 || (address & 0x20)) return;
            prg_[2] = value & 0x3F;
        } else if (page >= 0xA000 && page <= 0xD000) {
            chr_[((page >> 12) - 0xA) * 2 + s] = value;
        } else if (page == 0xE000 && s == 0) {
            control_ = value;
        } else {
            return;
        }
        layout();
    }

    void layout() {
        map_prg_ram(0x6000, k8K, 0, (control_ & 0x80) ? RamAccess::read_write : RamAccess::disabled);
        for (uint32_t i = 0; i < 3; ++i) map_prg_rom(static_cast<uint16_t>(0x8000 + i * k8K), k8K, prg_[i]);
        map_prg_rom(0xE000, k8K, -1);
        for (uint32_t slot = 0; slot < 8; ++slot) map_chr(static_cast<uint16_t>(slot * k1K), k1K, chr_[slot]);
        set_nametables(kMirroringControl[control_ & 0x03]);
    }

    uint16_t select_lines_ = 0;
    uint8_t prg_[3] = {};
    uint8_t chr_[8] = {};
    uint8_t control_ = 0;
};

}  // namespace

std::vector<MapperInfo> vrc7_boards() {
    return {
        board<Vrc7>(85, "VRC7"),
    };
}

}  // namespace devsim
