// Homebrew boards still made today.
//
// Mapper 28, Action 53: a multicart board that plays the discrete boards.
// 0x5000-0x5FFF selects the register (bits 7 and 0: 0x00, 0x01, 0x80, 0x81)
// that writes to 0x8000-0xFFFF then set:
//   0x00  bits 0-1: the 8 KiB CHR RAM bank (32 KiB of CHR RAM)
//   0x01  bits 0-3: the inner PRG bank
//   0x80  mode: bits 0-1 nametables (one-screen 0/1, vertical, horizontal
//         mirroring), bits 2-3 PRG mode (0-1 32 KiB, 2 first half of the
//         outer bank fixed at 0x8000, 3 last half fixed at 0xC000), bits
//         4-5 the outer bank size (32, 64, 128, 256 KiB)
//   0x81  the outer bank, in 32 KiB
// The inner bank supplies the low bits of the bank within the outer bank;
// the fixed half takes the outer bank whole. In one-screen modes, bit 4 of
// a write to 0x00 or 0x01 sets the CIRAM page. No bus conflicts.
// Power-on: only "the last 16 KiB at 0xC000" is documented; here outer bank
// 0xFF in 32 KiB mode (the last 32 KiB), vertical mirroring, the rest 0.
//
// Mapper 30, UNROM 512: UNROM with up to 512 KiB of PRG and 32 KiB of CHR
// RAM. Latch: bits 0-4 the 16 KiB bank at 0x8000 (the last fixed at
// 0xC000), bits 5-6 the 8 KiB CHR RAM bank, bit 7 the one-screen CIRAM page
// on boards wired for it (header: four-screen bit set, mirroring bit clear;
// both set is the four-screen board). The header's battery bit marks the
// self-flashable board: its latch sits at 0xC000-0xFFFF only, without bus
// conflicts, and 0x8000-0xBFFF reach the flash chip, whose byte-program,
// sector-erase, chip-erase and ID commands change the PRG ROM image as the
// chip would. Without it the latch covers 0x8000-0xFFFF with bus conflicts.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Action53 : public PagedMapper {
public:
    Action53(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        select_ = 0;
        chr_ = 0;
        inner_ = 0;
        mode_ = 0x02;
        outer_ = 0xFF;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address >= 0x5000 && address < 0x6000) {
            select_ = value & 0x81;
            return;
        }
        if (address < 0x8000) return;
        switch (select_) {
            case 0x00: chr_ = value & 0x03; break;
            case 0x01: inner_ = value & 0x0F; break;
            case 0x80: mode_ = value & 0x3F; break;
            default: outer_ = value; break;
        }
        if (select_ < 0x80 && (mode_ & 0x02) == 0) mode_ = static_cast<uint8_t>((mode_ & ~0x01) | ((value >> 4) & 0x01));
        layout();
    }

    void layout() {
        const uint32_t size = (mode_ >> 4) & 0x03;
        const uint32_t mask16 = (2u << size) - 1;  // inner bits of a 16 KiB bank number
        const uint32_t outer16 = static_cast<uint32_t>(outer_) << 1;
        const uint32_t inner16 = (outer16 & ~mask16) | (inner_ & mask16);
        switch ((mode_ >> 2) & 0x03) {
            case 0:
            case 1: {
                const uint32_t mask32 = (1u << size) - 1;
                const uint32_t bank32 = (outer_ & ~mask32) | (inner_ & mask32);
                map_prg_rom(0x8000, k32K, bank32);
                break;
            }
            case 2:
                map_prg_rom(0x8000, k16K, outer16);
                map_prg_rom(0xC000, k16K, inner16);
                break;
            default:
                map_prg_rom(0x8000, k16K, inner16);
                map_prg_rom(0xC000, k16K, outer16 | 1);
                break;
        }
        map_chr(0x0000, k8K, chr_);
        set_nametables(kNametableControl[mode_ & 0x03]);
    }

    uint8_t select_ = 0;
    uint8_t chr_ = 0;
    uint8_t inner_ = 0;
    uint8_t mode_ = 0x02;
    uint8_t outer_ = 0xFF;
};

// The flash chip's command sequences, by the chip's own addresses.
class Flash {
public:
    void reset() {
        step_ = 0;
        id_mode_ = false;
    }
    bool id_mode() const { return id_mode_; }

    // The chip's answer in ID mode: maker 0xBF, device 0xB7.
    static uint8_t id_byte(uint32_t address) { return (address & 1) ? 0xB7 : 0xBF; }

    void write(std::vector<uint8_t>& rom, uint32_t address, uint8_t value) {
        const uint32_t a = address & 0x7FFF;
        if (value == 0xF0) {
            reset();
            return;
        }
        switch (step_) {
            case 0:
            case 3: step_ = (a == 0x5555 && value == 0xAA) ? step_ + 1 : 0; break;
            case 1:
            case 4: step_ = (a == 0x2AAA && value == 0x55) ? step_ + 1 : 0; break;
            case 2:
                step_ = 0;
                if (a != 0x5555) break;
                if (value == 0xA0) step_ = 6;
                if (value == 0x80) step_ = 3;
                if (value == 0x90) id_mode_ = true;
                break;
            case 5:
                step_ = 0;
                if (value == 0x30) fill(rom, address & ~0xFFFu, 0x1000);
                if (value == 0x10 && a == 0x5555) fill(rom, 0, static_cast<uint32_t>(rom.size()));
                break;
            default:  // byte program: bits only go from 1 to 0
                step_ = 0;
                rom[address % rom.size()] &= value;
                break;
        }
    }

private:
    static void fill(std::vector<uint8_t>& rom, uint32_t from, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) rom[(from + i) % rom.size()] = 0xFF;
    }

    int step_ = 0;  // 0-2 the first three cycles, 3-5 after 0x80, 6 program
    bool id_mode_ = false;
};

class Unrom512 : public PagedMapper {
public:
    Unrom512(CartridgeMemory& memory, const BoardSetup& setup)
        : PagedMapper(memory, setup, !setup.battery), flashable_(setup.battery),
          one_screen_(setup.four_screen && !setup.vertical_mirroring) {}

    void power_on() override {
        flash_.reset();
        decode_cpu_reads(0x8000, 0x8000, false);
        layout(0);
    }

private:
    // Claimed while the flash is in ID mode.
    uint8_t decoded_cpu_read(uint16_t address) override { return Flash::id_byte(address); }

    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000) return;
        if (flashable_ && address < 0xC000) {
            // The flash sees CPU A0-A13 and the latch's bank lines.
            flash_.write(memory_.prg_rom, bank_ * k16K + (address & 0x3FFF), value);
            decode_cpu_reads(0x8000, 0x8000, flash_.id_mode());
            return;
        }
        layout(value);
    }

    void layout(uint8_t latch) {
        bank_ = latch & 0x1F;
        map_prg_rom(0x8000, k16K, bank_);
        map_prg_rom(0xC000, k16K, -1);
        map_chr(0x0000, k8K, (latch >> 5) & 0x03);
        if (one_screen_) set_nametables((latch & 0x80) ? kSingleScreen1 : kSingleScreen0);
    }

    bool flashable_;
    bool one_screen_;
    uint8_t bank_ = 0;
    Flash flash_;
};

}  // namespace

std::vector<MapperInfo> homebrew_boards() {
    return {
        board<Action53>(28, "Action 53").chr_ram_without_rom(4 * k8K),
        // The battery bit marks the self-flashable board, not RAM.
        board<Unrom512>(30, "UNROM 512").prg_ram_when_asked(0).chr_ram_without_rom(4 * k8K),
    };
}

}  // namespace devsim
