// Konami VRC6 (24 VRC6a; 26 VRC6b, the same chip with CPU A0 and A1 swapped
// on its select lines). The chip decodes A15-A12 and the two select lines
// (address mask 0xF003, as mapper 24 sees them):
//   0x8000-0x8003  16 KiB PRG bank (bits 0-3) at 0x8000
//   0xC000-0xC003  8 KiB PRG bank (bits 0-4) at 0xC000; the last 8 KiB bank
//                  is fixed at 0xE000
//   0xB003  W.PN MMDD: W enables the 8 KiB PRG RAM at 0x6000; DD the CHR
//           layout; P passes PPU A10 through 2 KiB CHR banks (else the bank
//           register's low bit drives CHR A10); N ROM nametables; MM with DD
//           and P the nametables
//   0xD000-0xD003, 0xE000-0xE003  CHR registers R0-R7 (8 bits)
//   0x9000-0xB002  sound, 0xF000-0xF002 IRQ: nothing a dumper sees.
// CHR layouts (DD): 0 eight 1 KiB banks R0-R7; 1 four 2 KiB banks R0-R3;
// 2 and 3: 1 KiB banks R0-R3 at 0x0000-0x0FFF, 2 KiB banks R4 and R5 at
// 0x1000 and 0x1800.
// Nametables: with P set and DD 0, MM is 0 vertical, 1 horizontal mirroring,
// 2/3 one-screen page 0/1 (the only setting the games use); DD 3 is the same
// in another order. Otherwise CIRAM A10 is the low bit of a CHR register,
// R6 R6 R7 R7 (DDM 0, 6, 7), R4 R5 R6 R7 (1, 5) or R6 R7 R6 R7 (2, 3, 4) for
// the four nametables. ROM nametables (N) are not modelled: the arrangement
// is kept as if N were clear.
//
// Power-on contents are unknown; here every register starts at 0, so the
// PRG RAM starts disabled.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Vrc6 : public PagedMapper {
public:
    Vrc6(CartridgeMemory& memory, const BoardSetup& setup, bool swapped)
        : PagedMapper(memory, setup), swapped_(swapped) {}

    void power_on() override {
        prg16_ = prg8_ = control_ = 0;
        for (uint8_t& r : chr_) r = 0;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        uint16_t a = address & 0xF003;
        if (swapped_) a = static_cast<uint16_t>((a & 0xF000) | ((a & 1) << 1) | ((a >> 1) & 1));
        switch (a & 0xF000) {
            case 0x8000: prg16_ = value & 0x0F; break;
            case 0xC000: prg8_ = value & 0x1F; break;
            case 0xB000:
                if (a != 0xB003) return;
                control_ = value;
                break;
            case 0xD000: chr_[a & 3] = value; break;
            case 0xE000: chr_[4 + (a & 3)] = value; break;
            default: return;
        }
        layout();
    }

    void layout() {
        map_prg_ram(0x6000, k8K, 0, (control_ & 0x80) ? RamAccess::read_write : RamAccess::disabled);
        map_prg_rom(0x8000, k16K, prg16_);
        map_prg_rom(0xC000, k8K, prg8_);
        map_prg_rom(0xE000, k8K, -1);

        const bool pass_a10 = control_ & 0x20;
        // A 2 KiB window: PPU A10 picks its half, or the register's low bit does.
        auto two_k = [&](uint32_t slot, uint8_t reg) {
            for (uint32_t half = 0; half < 2; ++half)
                map_chr(static_cast<uint16_t>((slot + half) * k1K), k1K, pass_a10 ? (reg & 0xFE) | half : reg);
        };
        switch (control_ & 0x03) {
            case 0:
                for (uint32_t slot = 0; slot < 8; ++slot) map_chr(static_cast<uint16_t>(slot * k1K), k1K, chr_[slot]);
                break;
            case 1:
                for (uint32_t i = 0; i < 4; ++i) two_k(i * 2, chr_[i]);
                break;
            default:
                for (uint32_t slot = 0; slot < 4; ++slot) map_chr(static_cast<uint16_t>(slot * k1K), k1K, chr_[slot]);
                two_k(4, chr_[4]);
                two_k(6, chr_[5]);
                break;
        }

        const uint8_t mm = (control_ >> 2) & 0x03;
        if (pass_a10 && (control_ & 0x03) == 0) {
            set_nametables(kMirroringControl[mm]);
        } else if (pass_a10 && (control_ & 0x03) == 3) {
            set_nametables(kMirroringControl[mm ^ 1]);
        } else {
            static const uint8_t kSources[8][4] = {{6, 6, 7, 7}, {4, 5, 6, 7}, {6, 7, 6, 7}, {6, 7, 6, 7},
                                                   {6, 7, 6, 7}, {4, 5, 6, 7}, {6, 6, 7, 7}, {6, 6, 7, 7}};
            const uint8_t* source = kSources[control_ & 0x07];
            set_nametables(nametables_from_chr([&](uint32_t n) { return chr_[source[n]]; }, 0));
        }
    }

    bool swapped_;
    uint8_t prg16_ = 0;
    uint8_t prg8_ = 0;
    uint8_t control_ = 0;
    uint8_t chr_[8] = {};
};

}  // namespace

std::vector<MapperInfo> vrc6_boards() {
    return {
        board<Vrc6, false>(24, "VRC6a"),
        board<Vrc6, true>(26, "VRC6b"),
    };
}

}  // namespace devsim
