// NES 2.0 mapper 268, the AA6023 ASIC (COOLBOY, MINDKIDS): an MMC3 with an
// 8-bit PRG output and six outer registers, at 0x6000-0x6FFF (submapper 0,
// over the PRG RAM, which still takes the writes) or 0x5000-0x5FFF
// (submapper 1), picked by A2-A0. Submappers 0 and 1 are modelled, the
// boards of most of the multicarts; the later revisions (2-11) are not.
//   0  bits 0-2 PRG A17-A19 offsets, bit 3 the alternate CHR A17, bits 4-5
//      PRG A23-A24 (and CHR A18-A19 on boards with CHR ROM), bit 6 PRG A17
//      from the offset instead of the MMC3, bit 7 CHR A17 from bit 3
//   1  bit 1 32 KiB GNROM banks, bits 2-3 PRG A21-A22, bit 4 the PRG A20
//      offset; bit 5 PRG A20, bit 6 PRG A19 from the MMC3 (else the
//      offsets), bit 7 PRG A18 from the offset (else the MMC3)
//   2  bits 0-3 CHR A13-A16 in GNROM mode
//   3  bit 4 GNROM mode: PRG A14-A16 from bits 1-3 (A14 from the CPU in 32
//      KiB mode), CHR A13-A16 from register 2 and A10-A12 from the PPU;
//      bit 7 locks every register but 2 while in MMC3 mode
// The "weird" modes (bit 6 of register 3), the mixed CHR ROM/RAM mode
// (register 4), mega-UNROM (register 5) and the 64 MiB wiring are not
// modelled; no known cartridge uses the first.
#include "model/famicom/board_rows.h"
#include "model/famicom/nintendo/mmc3.h"

namespace devsim {
namespace {

uint32_t bit(uint32_t value, int n) { return (value >> n) & 0x01; }

class Coolboy : public Mmc3 {
public:
    Coolboy(CartridgeMemory& memory, const BoardSetup& setup)
        : Mmc3(memory, setup, Mmc3Variant::mmc3), registers_at_(memory.submapper & 0x01 ? 0x5000 : 0x6000) {}

    void power_on() override {
        for (uint8_t& r : outer_) r = 0;
        Mmc3::power_on();
    }

private:
    bool gnrom() const { return outer_[3] & 0x10; }

    void write_below_8000(uint16_t address, uint8_t value) override {
        const uint32_t reg = address & 0x07;
        if ((address & 0xF000) != registers_at_ || reg > 5) return;
        const bool locked = (outer_[3] & 0x80) && !gnrom();
        if (locked && reg != 2) return;
        outer_[reg] = value;
        layout();
    }

    void map_prg_output(uint16_t address, int64_t bank) override {
        const uint32_t mmc3 = static_cast<uint8_t>(bank);
        const uint8_t r0 = outer_[0], r1 = outer_[1], r3 = outer_[3];
        uint32_t low = mmc3 & 0x0F;  // A13-A16
        if (gnrom()) {
            const uint32_t window = (address - 0x8000u) / k8K;
            const uint32_t a14 = (r1 & 0x02) ? bit(window, 1) : bit(r3, 1);
            low = bit(window, 0) | (a14 << 1) | (bit(r3, 2) << 2) | (bit(r3, 3) << 3);
        }
        const uint32_t a17 = (r0 & 0x40) ? bit(r0, 0) : bit(mmc3, 4);
        const uint32_t a18 = (r1 & 0x80) ? bit(r0, 1) : bit(mmc3, 5);
        const uint32_t a19 = (r1 & 0x40) ? bit(mmc3, 6) : bit(r0, 2);
        const uint32_t a20 = (r1 & 0x20) ? bit(mmc3, 7) : bit(r1, 4);
        const uint32_t upper = bit(r1, 2) | (bit(r1, 3) << 1) | (bit(r0, 4) << 2) | (bit(r0, 5) << 3);  // A21-A24
        map_prg_rom(address, k8K,
                    low | (a17 << 4) | (a18 << 5) | (a19 << 6) | (a20 << 7) | (static_cast<int64_t>(upper) << 8));
    }

    void map_chr_output(uint16_t address, uint8_t bank) override {
        const uint8_t r0 = outer_[0];
        uint32_t low = bank & 0x7F;  // A10-A16
        if (gnrom()) low = ((outer_[2] & 0x0F) << 3) | (address / k1K);
        const uint32_t a17 = (r0 & 0x80) ? bit(r0, 3) : bit(bank, 7);
        const uint32_t upper = memory_.chr_rom.empty() ? 0 : (r0 >> 4) & 0x03;  // A18-A19
        map_chr(address, k1K, low | (a17 << 7) | (upper << 8));
    }

    uint16_t registers_at_;
    uint8_t outer_[6] = {};
};

}  // namespace

std::vector<MapperInfo> coolboy_boards() {
    return {
        board<Coolboy>(268, "AA6023 (COOLBOY/MINDKIDS)"),
    };
}

}  // namespace devsim
