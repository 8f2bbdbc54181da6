// NES 2.0 mapper 547, Konami's VRC5 on the QTa adapter. The adapter holds
// 128 KiB of PRG ROM, 8 KiB of work RAM, 8 KiB of CHR RAM and a 128 KiB
// kanji ROM; each game cartridge plugged into it adds 512 KiB of PRG ROM and
// 8 KiB of battery RAM. The image holds the adapter's PRG ROM first, then the
// cartridge's; its PRG RAM block is the cartridge's battery RAM, then the
// adapter's RAM.
// Registers, each answering in its whole page (address mask 0xFF00):
//   0xD000, 0xD100  the 4 KiB RAM pages at 0x6000 and 0x7000: bit 0 RAM A12,
//                   bit 3 the chip (0 the cartridge's, 1 the adapter's)
//   0xD200-0xD400   the 8 KiB PRG banks at 0x8000, 0xA000, 0xC000: bits 0-5
//                   PRG A13-A18, bit 6 the chip (0 the adapter's 128 KiB, 1
//                   the cartridge's 512 KiB). 0xE000 holds the cartridge's
//                   last bank.
//   0xD500          bit 0 the 4 KiB CHR RAM page at PPU 0x0000; 0x1000 holds
//                   page 1
//   0xD600-0xD900   the IRQ, not modelled
//   0xDA00          bit 1 nametables (0 vertical, 1 horizontal mirroring);
//                   bit 0 sends nametable writes to the adapter's shadow RAM
//   0xDB00-0xDD00   the kanji translator: 0xDB00 bits 0-1 the quarter of the
//                   16x16 glyph, bit 2 the alternate attribute; 0xDC00 and
//                   0xDD00 the JIS X 0208 column and row. Reads of 0xDC00
//                   and 0xDD00 give the tile number and the bank byte the
//                   translator made of them, in place of the ROM there.
// The kanji ROM reaches the PPU only through background fetches steered by
// the shadow RAM, which a dumper cannot make: it is not mapped here.
#include <algorithm>

#include "model/cartridge_model.h"
#include "model/famicom/open_bus.h"
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

constexpr uint32_t kAdapterPrg = 0x20000;

class Vrc5 : public PagedMapper {
public:
    Vrc5(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {
        decode_cpu_reads(0x6000, k8K);  // RAM in 4 KiB pages, finer than the windows
        decode_cpu_reads(0xC000, k8K);
    }

    void power_on() override {
        for (uint8_t& r : regs_) r = 0;
        layout();
    }

    void cpu_write(uint16_t address, uint8_t value) override {
        if (uint8_t* cell = ram_cell(address)) *cell = value;
        PagedMapper::cpu_write(address, value);
    }

private:
    uint8_t* ram_cell(uint16_t address) {
        std::vector<uint8_t>& ram = memory_.prg_ram;
        if (address < 0x6000 || address >= 0x8000 || ram.empty()) return nullptr;
        const uint8_t r = regs_[(address >> 12) & 0x01];
        const uint32_t page = ((r & 0x08) >> 2) | (r & 0x01);
        return &ram[(page * k4K + (address & 0x0FFF)) % ram.size()];
    }

    uint8_t decoded_cpu_read(uint16_t address) override {
        if (address < 0x8000) {
            const uint8_t* cell = ram_cell(address);
            return cell ? *cell : open_bus(address);
        }
        const uint16_t page = address & 0xFF00;
        if (page == 0xDC00) return translated_tile();
        if (page == 0xDD00) return translated_bank();
        return window_cpu_read(address);
    }

    void write_register(uint16_t address, uint8_t value) override {
        if ((address & 0xF000) != 0xD000) return;
        regs_[(address >> 8) & 0x0F] = value;
        layout();
    }

    // JIS rows and columns from 0x21, made one code map of 32 columns by 16
    // rows per block, then folded onto the ROM's 16 pages of 256 glyphs.
    uint32_t glyph() const {
        static const uint8_t kPage[0x24] = {0x0, 0x0, 0x2, 0x2, 0x1, 0x1, 0x4, 0x5, 0x6, 0x7, 0x8, 0x9,
                                            0xA, 0xB, 0xC, 0xD, 0xE, 0xF, 0x0, 0x1, 0x2, 0x3, 0x4, 0x5,
                                            0x6, 0x7, 0x8, 0x9, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF, 0xD, 0xD};
        const uint32_t col = (regs_[0x0C] - 0x21u) & 0x7F;
        const uint32_t row = (regs_[0x0D] - 0x21u) & 0x7F;
        const uint32_t code = (col % 32) + (row % 16) * 32 + (col / 32) * 32 * 16 + (row / 16) * 32 * 16 * 3;
        return (code & 0xFF) | (kPage[(code >> 8) % 0x24] << 8);
    }
    uint8_t translated_tile() const { return static_cast<uint8_t>(((glyph() * 4) & 0xFF) | (regs_[0x0B] & 0x03)); }
    uint8_t translated_bank() const {
        return static_cast<uint8_t>(((glyph() * 4) >> 8) | 0x40 | ((regs_[0x0B] & 0x04) ? 0x80 : 0x00));
    }

    void layout() {
        const uint32_t size = static_cast<uint32_t>(memory_.prg_rom.size());
        const uint32_t adapter_banks = std::min(size, kAdapterPrg) / k8K;
        const uint32_t cartridge_banks = size > kAdapterPrg ? (size - kAdapterPrg) / k8K : 0;
        for (uint32_t i = 0; i < 3; ++i) {
            const uint8_t r = regs_[2 + i];
            const uint16_t at = static_cast<uint16_t>(0x8000 + i * k8K);
            if ((r & 0x40) && cartridge_banks != 0)
                map_prg_rom(at, k8K, adapter_banks + (r & 0x3F) % cartridge_banks);
            else if (r & 0x40)
                unmap_cpu(at, k8K);
            else
                map_prg_rom(at, k8K, (r & 0x3F) % adapter_banks);
        }
        map_prg_rom(0xE000, k8K, -1);

        map_chr_ram(0x0000, k4K, regs_[5] & 0x01);
        map_chr_ram(0x1000, k4K, 1);
        set_nametables(kNametableControl[2 + ((regs_[0x0A] >> 1) & 0x01)]);
    }

    uint8_t regs_[16] = {};
};

}  // namespace

std::vector<MapperInfo> vrc5_boards() {
    return {
        board<Vrc5>(547, "Konami VRC5 (QTa)").prg_ram_always(2 * k8K).chr_ram_even_with_rom(k8K),
    };
}

}  // namespace devsim
