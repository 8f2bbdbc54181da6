// Mapper 1 (MMC1, the SxROM boards): four 5-bit registers loaded through a
// serial port. Each write to 0x8000-0xFFFF shifts bit 0 in; the fifth write
// stores the value in the register its address selects (0x8000 control,
// 0xA000 CHR bank 0, 0xC000 CHR bank 1, 0xE000 PRG bank). A write with bit 7
// set empties the shift register and sets PRG mode 3.
//
// Control: bits 0-1 nametables (one-screen page 0, page 1, vertical
// mirroring, horizontal mirroring), bits 2-3 PRG mode (0-1: 32 KiB; 2: first
// bank fixed at 0x8000, 16 KiB switched at 0xC000; 3: 16 KiB switched at
// 0x8000, last bank fixed at 0xC000), bit 4 CHR mode (0: 8 KiB; 1: two 4 KiB
// banks). PRG bank: bits 0-3 the 16 KiB bank, bit 4 disables PRG RAM
// (MMC1B).
//
// The boards with 8 KiB of CHR use the CHR bank's upper lines elsewhere. The
// register that drives them is CHR bank 0 in 8 KiB mode; in 4 KiB mode it is
// the one for the pattern table the PPU last touched (PPU A12).
//   bit 4: SNROM (PRG up to 256 KiB, 8 KiB RAM): PRG RAM disable.
//          SUROM, SXROM (512 KiB): PRG A18, the outer 256 KiB bank, which
//          moves the "fixed" bank too.
//   bit 3: SOROM (16 KiB RAM): the 8 KiB PRG RAM bank.
//   bits 2-3: SXROM (32 KiB RAM): the 8 KiB PRG RAM bank.
// SEROM/SHROM/SH1ROM (32 KiB PRG, NES 2.0 submapper 5) wire CPU A14 to the
// ROM: the PRG register does nothing and the 32 KiB sit unbanked. An iNES
// 1.0 image cannot say so, and is banked as any other MMC1 board.
//
// Other boards with the chip:
//   155 the MMC1A revision: the PRG RAM cannot be disabled, and PRG bank
//       bit 4 lets bit 3 drive PRG A17 directly in the 16 KiB modes, so the
//       "fixed" bank stays in the same 128 KiB half as the switched one.
//   105 NES-EVENT (Nintendo World Championships 1990): 8 KiB of unbanked
//       CHR RAM, 8 KiB of PRG RAM and two 128 KiB PRG chips steered by the
//       CHR lines (CHR bank 0 in 8 KiB mode): bit 4 starts (0) or stops (1)
//       the timer, bit 3 picks the chip, bits 1-2 the 32 KiB bank in the
//       first chip. The second chip is banked by the PRG register as usual
//       (bits 0-2). Until bit 4 has been 0 and then 1, the first 32 KiB of
//       the first chip sit at 0x8000 whatever the registers say (the chip's
//       PRG A14 still reaches the ROM). The timer, its interrupt and the DIP
//       switches that set it are not modelled.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

enum class Mmc1Board { sxrom, mmc1a, nes_event };

class Mmc1 : public PagedMapper {
public:
    Mmc1(CartridgeMemory& memory, const BoardSetup& setup, Mmc1Board board)
        : PagedMapper(memory, setup), board_(board) {
        decode_ppu_reads(0x0000, 0x2000);  // to follow PPU A12
    }

    void power_on() override {
        shift_ = 0;
        shift_count_ = 0;
        control_ = 0x0C;
        chr0_ = 0;
        chr1_ = 0;
        prg_ = 0;
        a12_ = false;
        timer_stopped_ = false;
        timer_started_ = false;
        layout();
    }

    void ppu_write(uint16_t address, uint8_t value) override {
        watch_a12(address);
        PagedMapper::ppu_write(address, value);
    }

private:
    uint8_t decoded_ppu_read(uint16_t address) override {
        watch_a12(address);
        return window_ppu_read(address);
    }

    void watch_a12(uint16_t address) {
        const bool a12 = (address & 0x1000) != 0;
        if (a12 == a12_) return;
        a12_ = a12;
        if (control_ & 0x10) layout();
    }

    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000) return;
        if (value & 0x80) {
            shift_ = 0;
            shift_count_ = 0;
            control_ |= 0x0C;
            layout();
            return;
        }
        shift_ = static_cast<uint8_t>((shift_ >> 1) | ((value & 0x01) << 4));
        if (++shift_count_ < 5) return;
        switch ((address >> 13) & 0x03) {
            case 0: control_ = shift_; break;
            case 1: chr0_ = shift_; break;
            case 2: chr1_ = shift_; break;
            default: prg_ = shift_; break;
        }
        shift_ = 0;
        shift_count_ = 0;
        if (board_ == Mmc1Board::nes_event) watch_timer_bit();
        layout();
    }

    // The register that drives the CHR lines (and the boards' uses of them).
    uint8_t chr_lines() const { return ((control_ & 0x10) && a12_) ? chr1_ : chr0_; }

    // NES-EVENT unlocks its PRG banking once a write has put bit 4 of the
    // CHR lines at 0 and a later one at 1; the power-on state does not count.
    void watch_timer_bit() {
        if (!(chr_lines() & 0x10))
            timer_stopped_ = true;
        else if (timer_stopped_)
            timer_started_ = true;
    }

    void layout() {
        const uint8_t upper = chr_lines();
        const size_t prg_size = memory_.prg_rom.size();

        if (memory_.submapper == 5) {
            map_prg_rom(0x8000, k32K, 0);
        } else {
            // The 16 KiB banks the chip puts out for 0x8000 and 0xC000.
            const uint32_t bank = prg_ & 0x0F;
            uint32_t low = bank, high = 0x0F;
            const uint32_t mode = (control_ >> 2) & 0x03;
            if (mode < 2) {
                low = bank & 0x0E;
                high = low | 1;
            } else if (mode == 2) {
                low = 0;
                high = bank;
            }
            if (board_ == Mmc1Board::mmc1a && (prg_ & 0x10) && mode >= 2) {
                low = (low & 0x07) | (bank & 0x08);
                high = (high & 0x07) | (bank & 0x08);
            }
            if (board_ == Mmc1Board::nes_event) {
                event_prg(upper, low, high);
            } else {
                const uint32_t outer = prg_size > 0x40000 ? (upper & 0x10) : 0;
                low |= outer;
                high |= outer;
            }
            map_prg_rom(0x8000, k16K, low);
            map_prg_rom(0xC000, k16K, high);
        }

        const size_t ram_size = memory_.prg_ram.size();
        const bool snrom =
            board_ != Mmc1Board::nes_event && ram_size == k8K && prg_size <= 0x40000 && chr_size() == k8K;
        const bool disabled = (board_ != Mmc1Board::mmc1a && (prg_ & 0x10)) || (snrom && (upper & 0x10));
        uint32_t ram_bank = 0;
        if (ram_size == 2 * k8K) ram_bank = (upper >> 3) & 0x01;
        if (ram_size == 4 * k8K) ram_bank = (upper >> 2) & 0x03;
        map_prg_ram(0x6000, k8K, ram_bank, disabled ? RamAccess::disabled : RamAccess::read_write);

        if (board_ == Mmc1Board::nes_event) {
            map_chr(0x0000, k8K, 0);
        } else if (control_ & 0x10) {
            map_chr(0x0000, k4K, chr0_);
            map_chr(0x1000, k4K, chr1_);
        } else {
            map_chr(0x0000, k8K, chr0_ >> 1);
        }

        set_nametables(kNametableControl[control_ & 0x03]);
    }

    // NES-EVENT: the chip's 16 KiB banks turned into the two chips' banks.
    void event_prg(uint8_t lines, uint32_t& low, uint32_t& high) const {
        if (!timer_started_) {
            low &= 0x01;
            high &= 0x01;
        } else if (!(lines & 0x08)) {
            const uint32_t bank32 = (lines >> 1) & 0x03;
            low = bank32 * 2 + (low & 0x01);
            high = bank32 * 2 + (high & 0x01);
        } else {
            low = 8 + (low & 0x07);
            high = 8 + (high & 0x07);
        }
    }

    size_t chr_size() const { return memory_.chr_rom.empty() ? memory_.chr_ram.size() : memory_.chr_rom.size(); }

    uint8_t shift_ = 0;
    int shift_count_ = 0;
    uint8_t control_ = 0x0C;
    uint8_t chr0_ = 0;
    uint8_t chr1_ = 0;
    uint8_t prg_ = 0;
    bool a12_ = false;
    Mmc1Board board_;
    // NES-EVENT: bit 4 of the CHR lines seen at 0, then at 1.
    bool timer_stopped_ = false;
    bool timer_started_ = false;
};

}  // namespace

std::vector<MapperInfo> mmc1_boards() {
    return {
        board<Mmc1, Mmc1Board::sxrom>(1, "MMC1"),
        board<Mmc1, Mmc1Board::nes_event>(105, "NES-EVENT").prg_ram_always(k8K),
        board<Mmc1, Mmc1Board::mmc1a>(155, "MMC1A"),
    };
}

}  // namespace devsim
