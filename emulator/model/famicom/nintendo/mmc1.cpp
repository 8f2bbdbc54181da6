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
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Mmc1 : public PagedMapper {
public:
    Mmc1(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {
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
        layout();
    }

    void layout() {
        const uint8_t upper = ((control_ & 0x10) && a12_) ? chr1_ : chr0_;
        const size_t prg_size = memory_.prg_rom.size();

        if (memory_.submapper == 5) {
            map_prg_rom(0x8000, k32K, 0);
        } else {
            const uint32_t outer = prg_size > 0x40000 ? (upper & 0x10) : 0;  // in 16 KiB banks
            const uint32_t bank = prg_ & 0x0F;
            switch ((control_ >> 2) & 0x03) {
                case 0:
                case 1: map_prg_rom(0x8000, k32K, (outer | bank) >> 1); break;
                case 2:
                    map_prg_rom(0x8000, k16K, outer);
                    map_prg_rom(0xC000, k16K, outer | bank);
                    break;
                default:
                    map_prg_rom(0x8000, k16K, outer | bank);
                    map_prg_rom(0xC000, k16K, outer | 0x0F);
                    break;
            }
        }

        const size_t ram_size = memory_.prg_ram.size();
        const bool snrom = ram_size == k8K && prg_size <= 0x40000 && chr_size() == k8K;
        const bool disabled = (prg_ & 0x10) || (snrom && (upper & 0x10));
        uint32_t ram_bank = 0;
        if (ram_size == 2 * k8K) ram_bank = (upper >> 3) & 0x01;
        if (ram_size == 4 * k8K) ram_bank = (upper >> 2) & 0x03;
        map_prg_ram(0x6000, k8K, ram_bank, disabled ? RamAccess::disabled : RamAccess::read_write);

        if (control_ & 0x10) {
            map_chr(0x0000, k4K, chr0_);
            map_chr(0x1000, k4K, chr1_);
        } else {
            map_chr(0x0000, k8K, chr0_ >> 1);
        }

        set_nametables(kNametableControl[control_ & 0x03]);
    }

    size_t chr_size() const { return memory_.chr_rom.empty() ? memory_.chr_ram.size() : memory_.chr_rom.size(); }

    uint8_t shift_ = 0;
    int shift_count_ = 0;
    uint8_t control_ = 0x0C;
    uint8_t chr0_ = 0;
    uint8_t chr1_ = 0;
    uint8_t prg_ = 0;
    bool a12_ = false;
};

}  // namespace

std::vector<MapperInfo> mmc1_boards() {
    return {
        board<Mmc1>(1, "MMC1"),
    };
}

}  // namespace devsim
