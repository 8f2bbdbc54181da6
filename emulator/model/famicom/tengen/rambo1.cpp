// Mapper 64: Tengen RAMBO-1 (board 800032), an MMC3 with more banks.
//   0x8000 even: bank select. Bits 0-3 the register the next data write
//                sets (R0-R9, RF), bit 5 K (full 1 KiB CHR mode), bit 6 PRG
//                mode, bit 7 CHR A12 inversion.
//   0x8001 odd:  bank data, all 8 bits.
//   0xA000 even: nametables (bit 0: 0 vertical, 1 horizontal mirroring).
//   0xC000-0xFFFF: the IRQ, which a dumper never clocks.
// PRG: 8 KiB banks. Mode 0: R6, R7, RF at 0x8000, 0xA000, 0xC000; mode 1:
// RF, R7, R6. The last bank is fixed at 0xE000.
// CHR (before inversion): 0x0000 R0, 0x0400 R8 (K=1) or R0+1, 0x0800 R1,
// 0x0C00 R9 (K=1) or R1+1 (with K=0 the low bit of R0/R1 is ignored),
// 0x1000-0x1C00 R2-R5. Inversion swaps the halves.
// No PRG RAM, no bus conflicts.
//
// Mapper 158 (Tengen 800037) wires CHR A17 to CIRAM A10 as TxSROM does:
// bit 7 of the CHR bank shown at PPU slot n of 0x0000-0x0FFF picks the
// CIRAM page of nametable n; 0xA000 does nothing.
//
// Power-on contents are unknown; here the banks start in image order.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Rambo1 : public PagedMapper {
public:
    Rambo1(CartridgeMemory& memory, const BoardSetup& setup, bool ciram_from_chr)
        : PagedMapper(memory, setup), ciram_from_chr_(ciram_from_chr) {}

    void power_on() override {
        select_ = 0;
        const uint8_t identity[16] = {0, 2, 4, 5, 6, 7, 0, 1, 1, 3, 0, 0, 0, 0, 0, 2};
        for (int i = 0; i < 16; ++i) regs_[i] = identity[i];
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000 || address >= 0xC000) return;
        const bool odd = (address & 1) != 0;
        if (address < 0xA000) {
            if (odd)
                regs_[select_ & 0x0F] = value;
            else
                select_ = value;
        } else if (!odd && !ciram_from_chr_) {
            set_nametables(kNametableControl[2 + (value & 0x01)]);
        }
        layout();
    }

    uint8_t chr_bank(uint32_t slot) const {
        if (select_ & 0x80) slot ^= 0x04;
        if (slot >= 4) return regs_[2 + slot - 4];
        const bool full = (select_ & 0x20) != 0;
        const uint8_t pair = regs_[slot >> 1];
        if (!(slot & 1)) return full ? pair : static_cast<uint8_t>(pair & 0xFE);
        return full ? regs_[8 + (slot >> 1)] : static_cast<uint8_t>(pair | 0x01);
    }

    void layout() {
        const bool mode1 = (select_ & 0x40) != 0;
        map_prg_rom(0x8000, k8K, mode1 ? regs_[15] : regs_[6]);
        map_prg_rom(0xA000, k8K, regs_[7]);
        map_prg_rom(0xC000, k8K, mode1 ? regs_[6] : regs_[15]);
        map_prg_rom(0xE000, k8K, -1);
        for (uint32_t slot = 0; slot < 8; ++slot) map_chr(static_cast<uint16_t>(slot * k1K), k1K, chr_bank(slot));

        if (ciram_from_chr_) set_nametables(nametables_from_chr([this](uint32_t n) { return chr_bank(n); }, 7));
    }

    bool ciram_from_chr_;
    uint8_t select_ = 0;
    uint8_t regs_[16] = {};
};

}  // namespace

std::vector<MapperInfo> rambo1_boards() {
    return {
        board<Rambo1, false>(64, "RAMBO-1"),
        board<Rambo1, true>(158, "Tengen 800037"),
    };
}

}  // namespace devsim
