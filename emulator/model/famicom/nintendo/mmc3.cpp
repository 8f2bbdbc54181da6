// Mapper 4 (MMC3, the TxROM boards) and its relatives. Registers by address
// range and parity:
//   0x8000 even: bank select (bits 0-2 which of R0-R7 the next data write
//                sets, bit 6 PRG mode, bit 7 CHR A12 inversion)
//   0x8001 odd:  bank data
//   0xA000 even: nametables (bit 0: 0 vertical, 1 horizontal mirroring)
//   0xA001 odd:  PRG RAM protect: bit 7 enables the RAM, bit 6 refuses writes
//   0xC000-0xFFFF: the scanline IRQ, which a dumper never clocks.
// PRG: R6 and R7 are 8 KiB banks; the second-last bank sits at 0xC000 or
// 0x8000 depending on the PRG mode, the last bank always at 0xE000.
// CHR: R0 and R1 are 2 KiB banks (low bit ignored), R2-R5 1 KiB banks; the
// inversion bit swaps the halves.
//
// Variants:
//   MMC6 (HKROM, NES 2.0 submapper 1): 1 KiB of RAM inside the chip at
//     0x7000-0x7FFF (mirrored; 0x6000-0x6FFF is open bus), in two 512-byte
//     halves. 0x8000 bit 5 enables the RAM; while it is clear the chip
//     holds 0xA001 at 0 and ignores writes to it. 0xA001 bits 7/6 enable
//     reading/writing 0x7200-0x73FF, bits 5/4 the same for 0x7000-0x71FF. A
//     half that cannot be read reads as 0 while the other can, and cannot
//     be written; with neither readable the window is open bus.
//   118 TxSROM (TKSROM, TLSROM): the nametables follow bit 7 of the 1 KiB
//     CHR bank of PPU 0x0000-0x0FFF slot n (after inversion) for nametable n;
//     0xA000 does nothing.
//   119 TQROM: 8 KiB of CHR RAM beside the CHR ROM; a CHR bank with bit 6 set
//     selects the RAM (its low 3 bits the 1 KiB page).
//
// The chip powers up with unknown register contents. Here the bank registers
// start as an identity layout and the PRG RAM starts disabled, as a dump
// script must count on neither.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

#include "model/cartridge_model.h"

namespace devsim {
namespace {

enum class Variant { mmc3, mmc6, txsrom, tqrom };

class Mmc3 : public PagedMapper {
public:
    Mmc3(CartridgeMemory& memory, const BoardSetup& setup, Variant variant)
        : PagedMapper(memory, setup), variant_(variant) {
        if (variant_ == Variant::mmc6) decode_cpu_reads(0x6000, 0x2000);
    }

    void power_on() override {
        select_ = 0;
        ram_protect_ = 0;
        const uint8_t identity[8] = {0, 2, 4, 5, 6, 7, 0, 1};
        for (int i = 0; i < 8; ++i) regs_[i] = identity[i];
        layout();
    }

    void cpu_write(uint16_t address, uint8_t value) override {
        if (variant_ == Variant::mmc6 && address >= 0x6000 && address < 0x8000) {
            if (address < 0x7000 || memory_.prg_ram.empty()) return;
            const bool high = (address & 0x200) != 0;
            const uint8_t need = high ? 0xC0 : 0x30;  // read and write enable of the half
            if ((ram_protect_ & need) == need) ram_cell(address) = value;
            return;
        }
        PagedMapper::cpu_write(address, value);
    }

private:
    // MMC6 only: its RAM at 0x6000-0x7FFF.
    uint8_t decoded_cpu_read(uint16_t address) override {
        if (address < 0x7000 || memory_.prg_ram.empty()) return kOpenBus;
        const bool high = (address & 0x200) != 0;
        const bool read_low = ram_protect_ & 0x20, read_high = ram_protect_ & 0x80;
        if (!read_low && !read_high) return kOpenBus;
        if (!(high ? read_high : read_low)) return 0x00;
        return ram_cell(address);
    }

    // The header may give the RAM another size than the chip's 1 KiB.
    uint8_t& ram_cell(uint16_t address) { return memory_.prg_ram[(address & 0x3FF) % memory_.prg_ram.size()]; }

    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000) return;
        const bool odd = (address & 1) != 0;
        switch ((address >> 13) & 0x03) {
            case 0:
                if (odd) {
                    regs_[select_ & 0x07] = value;
                } else {
                    select_ = value;
                    if (variant_ == Variant::mmc6 && !(value & 0x20)) ram_protect_ = 0;
                }
                break;
            case 1:
                if (!odd) {
                    if (variant_ != Variant::txsrom && setup().header_nametables != kFourScreen)
                        set_nametables(kNametableControl[2 + (value & 0x01)]);
                } else if (variant_ != Variant::mmc6 || (select_ & 0x20))
                    ram_protect_ = value;
                break;
            default: break;
        }
        layout();
    }

    // The 1 KiB CHR bank that PPU slot (0-7) shows.
    uint8_t chr_bank(uint32_t slot) const {
        if (select_ & 0x80) slot ^= 0x04;
        if (slot < 4) return static_cast<uint8_t>((regs_[slot >> 1] & 0xFE) | (slot & 1));
        return regs_[2 + (slot - 4)];
    }

    void layout() {
        const bool mode1 = (select_ & 0x40) != 0;
        map_prg_rom(0x8000, k8K, mode1 ? -2 : regs_[6]);
        map_prg_rom(0xA000, k8K, regs_[7]);
        map_prg_rom(0xC000, k8K, mode1 ? regs_[6] : -2);
        map_prg_rom(0xE000, k8K, -1);

        if (variant_ != Variant::mmc6) {
            RamAccess access = RamAccess::disabled;
            if (ram_protect_ & 0x80) access = (ram_protect_ & 0x40) ? RamAccess::read_only : RamAccess::read_write;
            map_prg_ram(0x6000, k8K, 0, access);
        }

        for (uint32_t slot = 0; slot < 8; ++slot) {
            const uint8_t bank = chr_bank(slot);
            if (variant_ == Variant::tqrom && (bank & 0x40))
                map_chr_ram(static_cast<uint16_t>(slot * k1K), k1K, bank & 0x07);
            else
                map_chr(static_cast<uint16_t>(slot * k1K), k1K, variant_ == Variant::tqrom ? bank & 0x3F : bank);
        }

        if (variant_ == Variant::txsrom) set_nametables(nametables_from_chr([this](uint32_t n) { return chr_bank(n); }, 7));
    }

    Variant variant_;
    uint8_t select_ = 0;
    uint8_t ram_protect_ = 0;
    uint8_t regs_[8] = {0, 2, 4, 5, 6, 7, 0, 1};
};

bool is_mmc6(const CartridgeMemory& m) { return m.submapper == 1; }

}  // namespace

std::vector<MapperInfo> mmc3_boards() {
    return {
        board<Mmc3, Variant::mmc6>(4, "MMC6", is_mmc6).prg_ram_always(k1K),
        board<Mmc3, Variant::mmc3>(4, "MMC3"),
        board<Mmc3, Variant::txsrom>(118, "TxSROM"),
        board<Mmc3, Variant::tqrom>(119, "TQROM").chr_ram_even_with_rom(k8K),
    };
}

}  // namespace devsim
