#pragma once
// The MMC3 board model (mmc3.cpp lists its boards), shared with the boards
// that put the chip beside more logic: multicarts that bank its outputs
// further, clones with registers of their own.
#include "model/cartridge_model.h"
#include "model/famicom/open_bus.h"
#include "model/famicom/latch_board.h"

namespace devsim {

enum class Mmc3Variant { mmc3, mmc6, txsrom, tqrom };

class Mmc3 : public PagedMapper {
public:
    Mmc3(CartridgeMemory& memory, const BoardSetup& setup, Mmc3Variant variant)
        : PagedMapper(memory, setup), variant_(variant) {
        if (variant_ == Mmc3Variant::mmc6) decode_cpu_reads(0x6000, 0x2000);
    }

    void power_on() override {
        select_ = 0;
        ram_protect_ = 0;
        const uint8_t identity[8] = {0, 2, 4, 5, 6, 7, 0, 1};
        for (int i = 0; i < 8; ++i) regs_[i] = identity[i];
        layout();
    }

    void cpu_write(uint16_t address, uint8_t value) override {
        if (variant_ == Mmc3Variant::mmc6 && address >= 0x6000 && address < 0x8000) {
            if (address < 0x7000 || memory_.prg_ram.empty()) return;
            const bool high = (address & 0x200) != 0;
            const uint8_t need = high ? 0xC0 : 0x30;  // read and write enable of the half
            if ((ram_protect_ & need) == need) ram_cell(address) = value;
            return;
        }
        PagedMapper::cpu_write(address, value);
    }

protected:
    // Where a board wires the chip's outputs to more ROM (the multicarts),
    // it says which bank each output reaches. bank is the chip's 8 KiB PRG
    // output (negative: the fixed banks, counted from the end) or its 1 KiB
    // CHR output.
    virtual void map_prg_output(uint16_t address, int64_t bank) { map_prg_rom(address, k8K, bank); }
    virtual void map_chr_output(uint16_t address, uint8_t bank) {
        if (variant_ == Mmc3Variant::tqrom && (bank & 0x40))
            map_chr_ram(address, k1K, bank & 0x07);
        else
            map_chr(address, k1K, variant_ == Mmc3Variant::tqrom ? bank & 0x3F : bank);
    }
    // Writes below 0x8000 other than to the RAM, for a board's own register
    // there; and whether the board has PRG RAM at 0x6000 at all.
    virtual void write_below_8000(uint16_t address, uint8_t value) {
        (void)address;
        (void)value;
    }
    virtual bool has_prg_ram() const { return true; }
    // Whether the chip lets 0x6000-0x7FFF be written (RAM enabled, not
    // protected), as the boards that put a register there rely on.
    bool ram_writable() const { return (ram_protect_ & 0xC0) == 0x80; }

    void layout() {
        const bool mode1 = (select_ & 0x40) != 0;
        map_prg_output(0x8000, mode1 ? -2 : regs_[6]);
        map_prg_output(0xA000, regs_[7]);
        map_prg_output(0xC000, mode1 ? regs_[6] : -2);
        map_prg_output(0xE000, -1);

        if (variant_ != Mmc3Variant::mmc6) {
            RamAccess access = RamAccess::disabled;
            if (ram_protect_ & 0x80) access = (ram_protect_ & 0x40) ? RamAccess::read_only : RamAccess::read_write;
            if (has_prg_ram())
                map_prg_ram(0x6000, k8K, 0, access);
            else
                unmap_cpu(0x6000, k8K);
        }

        for (uint32_t slot = 0; slot < 8; ++slot) map_chr_output(static_cast<uint16_t>(slot * k1K), chr_bank(slot));

        if (variant_ == Mmc3Variant::txsrom)
            set_nametables(nametables_from_chr([this](uint32_t n) { return chr_bank(n); }, 7));
    }

private:
    // MMC6 only: its RAM at 0x6000-0x7FFF.
    uint8_t decoded_cpu_read(uint16_t address) override {
        if (address < 0x7000 || memory_.prg_ram.empty()) return open_bus(address);
        const bool high = (address & 0x200) != 0;
        const bool read_low = ram_protect_ & 0x20, read_high = ram_protect_ & 0x80;
        if (!read_low && !read_high) return open_bus(address);
        if (!(high ? read_high : read_low)) return 0x00;
        return ram_cell(address);
    }

    // The header may give the RAM another size than the chip's 1 KiB.
    uint8_t& ram_cell(uint16_t address) { return memory_.prg_ram[(address & 0x3FF) % memory_.prg_ram.size()]; }

    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000) {
            write_below_8000(address, value);
            return;
        }
        const bool odd = (address & 1) != 0;
        switch ((address >> 13) & 0x03) {
            case 0:
                if (odd) {
                    regs_[select_ & 0x07] = value;
                } else {
                    select_ = value;
                    if (variant_ == Mmc3Variant::mmc6 && !(value & 0x20)) ram_protect_ = 0;
                }
                break;
            case 1:
                if (!odd) {
                    if (variant_ != Mmc3Variant::txsrom && setup().header_nametables != kFourScreen)
                        set_nametables(kNametableControl[2 + (value & 0x01)]);
                } else if (variant_ != Mmc3Variant::mmc6 || (select_ & 0x20))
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

    Mmc3Variant variant_;
    uint8_t select_ = 0;
    uint8_t ram_protect_ = 0;
    uint8_t regs_[8] = {0, 2, 4, 5, 6, 7, 0, 1};
};

}  // namespace devsim
