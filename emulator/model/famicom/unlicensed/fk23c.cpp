// Mapper 176, the 8025 enhanced MMC3 chipset (BMC-FK23C and its plainer
// forerunner), on many Chinese multicarts. NES 2.0 submappers 0 (LP-8002KB,
// SFC-12B) and 1 (FK-xxx) are modelled; without a submapper an image is
// taken as submapper 0. Outer registers at 0x5010-0x5013 and their mirrors
// (address & 0x5010 = 0x5010, the solder pad setting every image runs with):
//   0x5xx0  mode: bits 0-2 the PRG mode (0-2 MMC3 with a 512 KiB, 256 KiB,
//           128 KiB outer bank, on submapper 1 mode 0 lets all 8 MMC3 bits
//           through; 3 NROM-128; 4 NROM-256; 5 UNROM, the latch's bits 0-2
//           the 16 KiB bank at 0x8000 and 7 at 0xC000); bit 4 the outer CHR
//           size (MMC3: 256/128 KiB; CNROM: 32/16 KiB); bit 6 CHR A10-A12
//           from the PPU (8 KiB banks); on submapper 1, bit 5 clear with bit
//           6 set lets the CNROM latch pick the inner CHR bank. On boards
//           with CHR RAM beside the ROM, bit 5 selects the RAM.
//   0x5xx1  bits 0-6 PRG A20-A14, the outer PRG bank in 16 KiB units
//   0x5xx2  CHR A20-A13, the outer CHR bank in 8 KiB units
//   0x5xx3  submapper 1: bit 1 the extended MMC3 mode: 0x8000 bits 0-3
//           select among twelve registers; R8, R9 the 8 KiB PRG banks at
//           0xC000 (0x8000 with PRG A14 inverted) and 0xE000, RA, RB the
//           1 KiB CHR banks at 0x0400, 0x0C00 (R0, R1 then 1 KiB banks at
//           0x0000, 0x0800), all 8 MMC3 PRG bits through, the PRG mode
//           ignored
// The mode picks which low bits come from the MMC3 (or the latch, or the
// CPU and PPU) and which from the outer registers. The MMC3 itself decodes
// with the mask 0xE003: writes with A1 set do nothing to it. Any write to
// 0x8000-0xFFFF also loads the UNROM/CNROM latch. PRG RAM as on the MMC3.
#include <algorithm>

#include "model/famicom/board_rows.h"
#include "model/famicom/nintendo/mmc3.h"

namespace devsim {
namespace {

class Fk23c : public Mmc3 {
public:
    Fk23c(CartridgeMemory& memory, const BoardSetup& setup)
        : Mmc3(memory, setup, Mmc3Variant::mmc3), fk23c_(memory.submapper == 1) {}

    void power_on() override {
        for (uint8_t& r : outer_) r = 0;
        latch_ = 0;
        select_ = 0;
        const uint8_t power_on[12] = {0, 2, 4, 5, 6, 7, 0, 1, 0xFE, 0xFF, 0xFF, 0xFF};
        std::copy(power_on, power_on + 12, regs_);
        Mmc3::power_on();
    }

    // The MMC3's own registers see the writes with A1 clear; a copy of the
    // bank registers is kept here for the extended mode's four more.
    void cpu_write(uint16_t address, uint8_t value) override {
        if (address < 0x8000) {
            Mmc3::cpu_write(address, value);
            return;
        }
        latch_ = value;
        bool to_mmc3 = (address & 0x02) == 0;
        if ((address & 0xE003) == 0x8000) select_ = value;
        if ((address & 0xE003) == 0x8001) {
            const uint32_t r = select_ & (extended() ? 0x0F : 0x07);
            if (r < 12) regs_[r] = value;
            if (r >= 8) to_mmc3 = false;
        }
        if (to_mmc3)
            Mmc3::cpu_write(address, value);
        else
            layout();
    }

private:
    bool extended() const { return fk23c_ && (outer_[3] & 0x02); }

    void write_below_8000(uint16_t address, uint8_t value) override {
        if ((address & 0xF010) != 0x5010) return;
        outer_[address & 0x03] = value;
        layout();
    }

    void map_prg_output(uint16_t address, int64_t bank) override {
        const uint32_t base = (outer_[1] & 0x7F) * 2;  // in 8 KiB banks
        const uint32_t window = (address - 0x8000u) / k8K;
        if (extended()) {
            if (bank < 0) bank = regs_[bank == -2 ? 8 : 9];
            map_prg_rom(address, k8K, static_cast<uint8_t>(bank));
            return;
        }
        switch (outer_[0] & 0x07) {
            case 3: map_prg_rom(address, k8K, base + (window & 1)); return;
            case 4: map_prg_rom(address, k8K, (base & ~3u) + window); return;
            case 5: {
                const uint32_t inner16 = window < 2 ? latch_ & 0x07 : 7;
                map_prg_rom(address, k8K, (base & ~15u) + inner16 * 2 + (window & 1));
                return;
            }
            default: break;
        }
        static const uint32_t kMmc3Bits[3] = {0x3F, 0x1F, 0x0F};
        const uint32_t mode = outer_[0] & 0x07;
        const uint32_t mask = (fk23c_ && mode == 0) ? 0xFF : kMmc3Bits[mode > 2 ? 0 : mode];
        map_prg_rom(address, k8K, (base & ~mask) | (static_cast<uint8_t>(bank) & mask));
    }

    void map_chr_output(uint16_t address, uint8_t bank) override {
        const uint32_t base = outer_[2];  // in 8 KiB banks
        uint32_t bank1k;
        const uint32_t slot = (address / k1K) ^ ((select_ & 0x80) ? 4 : 0);
        if (extended() && slot < 4) {
            static const uint8_t kExtendedSlots[4] = {0, 10, 1, 11};
            bank = regs_[kExtendedSlots[slot]];
        }
        if (!(outer_[0] & 0x40)) {
            const uint32_t mask = (outer_[0] & 0x10) ? 0x7F : 0xFF;
            bank1k = ((base * 8) & ~mask) | (bank & mask);
        } else {
            uint32_t bank8k = base;
            if (fk23c_ && !(outer_[0] & 0x20)) {
                const uint32_t inner = (outer_[0] & 0x10) ? 0x01 : 0x03;
                bank8k = (base & ~inner) | (latch_ & inner);
            }
            bank1k = bank8k * 8 + address / k1K;
        }
        const bool ram = !memory_.chr_rom.empty() && !memory_.chr_ram.empty() && (outer_[0] & 0x20) &&
                         !(fk23c_ && (outer_[0] & 0x40));
        if (ram)
            map_chr_ram(address, k1K, bank1k);
        else
            map_chr(address, k1K, bank1k);
    }

    bool fk23c_;
    uint8_t outer_[4] = {};
    uint8_t latch_ = 0;
    uint8_t select_ = 0;
    uint8_t regs_[12] = {};
};

}  // namespace

std::vector<MapperInfo> fk23c_boards() {
    return {
        board<Fk23c>(176, "8025 (FK23C)"),
    };
}

}  // namespace devsim
