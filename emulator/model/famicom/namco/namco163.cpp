// Mapper 19: Namco 129 and 163. Each register spans 0x800 bytes:
//   0x4800  data port of the chip's 128 bytes of RAM (sound registers and
//           wave tables; with a battery, some games' saves): reads and writes
//           the byte the address port points at
//   0x5000, 0x5800  the IRQ counter, low and high (bit 7 the enable); they
//           read back what was written, as a dumper never lets it count
//   0x8000-0xB800  1 KiB CHR banks at PPU 0x0000-0x1C00. Values 0xE0-0xFF
//           select the console's nametable RAM instead, unless 0xE800 bit 6
//           (0x0000-0x0FFF) or bit 7 (0x1000-0x1FFF) is set. A dumper has no
//           nametable RAM, so those slots read as open bus; a board with CHR
//           RAM beside its ROM shows the RAM there (page value - 0xE0).
//   0xC000-0xD800  the four nametables: 0xE0-0xFF the console's CIRAM page
//           (value bit 0), lower values a CHR ROM page (kept as page 2, the
//           cartridge's)
//   0xE000  bits 0-5 the 8 KiB PRG bank at 0x8000 (bit 6 mutes the sound)
//   0xE800  bits 0-5 the PRG bank at 0xA000, bits 6-7 as above
//   0xF000  bits 0-5 the PRG bank at 0xC000; the last bank is at 0xE000
//   0xF800  the chip RAM's address (bits 0-6, bit 7 increments it after
//           each data port access) and the PRG RAM's write protect: writes
//           reach the 8 KiB at 0x6000 only while bits 4-7 hold 0100, and
//           then bits 0-3 protect its 2 KiB quarters one by one. The RAM
//           always reads.
// The chip's RAM, like the PRG RAM, keeps its contents over an init.
//
// Power-on contents are unknown; here the bank registers start at 0, the
// nametables follow the header's arrangement, and 0xF800 holds 0 (PRG RAM
// write-protected).
#include "model/cartridge_model.h"
#include "model/famicom/open_bus.h"
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Namco163 : public PagedMapper {
public:
    Namco163(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {
        decode_cpu_reads(0x4020, 0x6000 - 0x4020);
    }

    void power_on() override {
        for (uint8_t& r : chr_) r = 0;
        const Nametables& header = setup().header_nametables;
        for (int n = 0; n < 4; ++n) nametable_[n] = static_cast<uint8_t>(0xE0 | (header[n] & 1));
        for (uint8_t& p : prg_) p = 0;
        address_port_ = 0;
        irq_[0] = irq_[1] = 0;
        layout();
    }

    void cpu_write(uint16_t address, uint8_t value) override {
        if (address >= 0x6000 && address < 0x8000) {
            const bool unlocked = (address_port_ & 0xF0) == 0x40;
            const bool quarter_protected = (address_port_ >> ((address - 0x6000) >> 11)) & 0x01;
            if (!unlocked || quarter_protected) return;
        }
        PagedMapper::cpu_write(address, value);
    }

private:
    // 0x4020-0x5FFF: the chip RAM's data port and the IRQ counter.
    uint8_t decoded_cpu_read(uint16_t address) override {
        if (address >= 0x4800 && address < 0x5000) return chip_ram_[chip_ram_address()];
        if (address >= 0x5000) return irq_[(address - 0x5000) >> 11];
        return open_bus(address);
    }

    // The data port's address; an access with auto-increment moves it on.
    uint8_t chip_ram_address() {
        const uint8_t at = address_port_ & 0x7F;
        if (address_port_ & 0x80) address_port_ = static_cast<uint8_t>(0x80 | ((at + 1) & 0x7F));
        return at;
    }

    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x4800 || (address >= 0x6000 && address < 0x8000)) return;
        if (address < 0x5000) {
            chip_ram_[chip_ram_address()] = value;
            return;
        }
        if (address < 0x6000) {
            irq_[(address - 0x5000) >> 11] = value;
            return;
        }
        const uint32_t reg = (address - 0x8000) >> 11;  // 0-15
        if (reg < 8)
            chr_[reg] = value;
        else if (reg < 12)
            nametable_[reg - 8] = value;
        else if (reg < 15)
            prg_[reg - 12] = value;
        else
            address_port_ = value;
        layout();
    }

    void layout() {
        map_prg_ram(0x6000, k8K, 0);
        for (uint32_t i = 0; i < 3; ++i)
            map_prg_rom(static_cast<uint16_t>(0x8000 + i * k8K), k8K, prg_[i] & 0x3F);
        map_prg_rom(0xE000, k8K, -1);

        for (uint32_t slot = 0; slot < 8; ++slot) {
            const uint16_t at = static_cast<uint16_t>(slot * k1K);
            const bool rom_only = (prg_[1] >> (slot < 4 ? 6 : 7)) & 0x01;
            if (chr_[slot] < 0xE0 || rom_only)
                map_chr(at, k1K, chr_[slot]);
            else if (!memory_.chr_rom.empty() && !memory_.chr_ram.empty())
                map_chr_ram(at, k1K, chr_[slot] - 0xE0);
            else
                unmap_ppu(at, k1K);
        }

        Nametables pages;
        for (int n = 0; n < 4; ++n) pages[n] = nametable_[n] >= 0xE0 ? (nametable_[n] & 0x01) : 2;
        set_nametables(pages);
    }

    uint8_t chr_[8] = {};
    uint8_t nametable_[4] = {};
    uint8_t prg_[3] = {};
    uint8_t address_port_ = 0;
    uint8_t irq_[2] = {};
    uint8_t chip_ram_[128] = {};
};

}  // namespace

std::vector<MapperInfo> namco163_boards() {
    return {
        board<Namco163>(19, "Namco 163"),
    };
}

}  // namespace devsim
