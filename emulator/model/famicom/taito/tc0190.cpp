// Taito TC0190, TC0350 (33) and TC0690 (48): MMC3-like banks without the
// bank select indirection. Registers by address mask 0xA003 (33, decoded in
// 0x8000-0xBFFF) or 0xE003 (48):
//   0x8000  bits 0-5 the 8 KiB PRG bank at 0x8000; on 33, bit 6 the
//           nametables (0 vertical, 1 horizontal mirroring)
//   0x8001  the 8 KiB PRG bank at 0xA000; the last two banks sit at 0xC000
//   0x8002, 0x8003  2 KiB CHR banks (8 bits, in 2 KiB units) at 0x0000,
//           0x0800
//   0xA000-0xA003  1 KiB CHR banks at 0x1000-0x1C00
//   48 only: 0xC000-0xC003 the IRQ counter, 0xE000 bit 6 the nametables.
// No PRG RAM, no bus conflicts. Power-on contents are unknown; here the
// registers start as an identity layout.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class TaitoTc0190 : public PagedMapper {
public:
    TaitoTc0190(CartridgeMemory& memory, const BoardSetup& setup, bool tc0690)
        : PagedMapper(memory, setup), tc0690_(tc0690) {}

    void power_on() override {
        const uint8_t identity[8] = {0, 1, 0, 1, 4, 5, 6, 7};
        for (int i = 0; i < 8; ++i) regs_[i] = identity[i];
        mirroring_ = 0;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000 || (!tc0690_ && address >= 0xC000)) return;
        const uint16_t a = address & (tc0690_ ? 0xE003 : 0xA003);
        if (a < 0x8004) {
            regs_[a & 3] = value;
            if (a == 0x8000 && !tc0690_) mirroring_ = (value >> 6) & 0x01;
        } else if (a >= 0xA000 && a < 0xA004) {
            regs_[4 + (a & 3)] = value;
        } else if (a == 0xE000 && tc0690_) {
            mirroring_ = (value >> 6) & 0x01;
        } else {
            return;
        }
        layout();
    }

    void layout() {
        map_prg_rom(0x8000, k8K, regs_[0] & 0x3F);
        map_prg_rom(0xA000, k8K, regs_[1] & 0x3F);
        map_prg_rom(0xC000, k16K, -1);
        map_chr(0x0000, k2K, regs_[2]);
        map_chr(0x0800, k2K, regs_[3]);
        for (uint32_t i = 0; i < 4; ++i) map_chr(static_cast<uint16_t>(0x1000 + i * k1K), k1K, regs_[4 + i]);
        set_nametables(kMirroringControl[mirroring_]);
    }

    bool tc0690_;
    uint8_t regs_[8] = {};
    uint8_t mirroring_ = 0;
};

}  // namespace

std::vector<MapperInfo> tc0190_boards() {
    return {
        board<TaitoTc0190, false>(33, "TC0190/TC0350"),
        board<TaitoTc0190, true>(48, "TC0690"),
    };
}

}  // namespace devsim
