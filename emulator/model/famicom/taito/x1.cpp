// Taito's X1 chips, whose registers sit at 0x7EF0-0x7EFF beside their own
// RAM. Common registers:
//   0x7EF0, 0x7EF1  2 KiB CHR banks (the value's low bit is ignored: it
//                   counts 1 KiB) at PPU 0x0000, 0x0800
//   0x7EF2-0x7EF5   1 KiB CHR banks at 0x1000-0x1C00
//   0x7EF6          bit 0 the nametables (0 horizontal, 1 vertical
//                   mirroring)
//
//   80 X1-005: 0x7EF8/0x7EF9 unlock the chip's 128 bytes of RAM at
//      0x7F00-0x7FFF (mirrored once) while they hold 0xA3; any other value
//      locks it (open bus, writes lost). 0x7EFA/0x7EFB, 0x7EFC/0x7EFD,
//      0x7EFE/0x7EFF the 8 KiB PRG banks at 0x8000, 0xA000, 0xC000; the
//      last bank is at 0xE000. The chip ignores A7, so the registers answer
//      at 0x7E70-0x7E7F as well. Nothing else in 0x6000-0x7FFF answers.
//   207 X1-005 with CHR A17 on CIRAM A10: bit 7 of 0x7EF0 picks the CIRAM
//      page of the first two nametables, bit 7 of 0x7EF1 of the last two;
//      0x7EF6 does nothing.
//   82 X1-017: 5 KiB of RAM at 0x6000-0x73FF in three parts, each behind its
//      own key: 0x7EF7 = 0xCA unlocks 0x6000-0x67FF, 0x7EF8 = 0x69
//      0x6800-0x6FFF, 0x7EF9 = 0x84 0x7000-0x73FF. 0x7EF6 bit 1 swaps the
//      2 KiB and 1 KiB halves of the pattern space. 0x7EFA-0x7EFC are the
//      PRG banks: bits 5..0 drive PRG A13..A18, the ROM's address lines in
//      reverse order (NES 2.0 mapper 552, the chip as it is wired). Mapper
//      82 is the older reading, the bank in bits 2-5 in order: its images
//      hold the banks in that order, and a 128 KiB one (every known game's
//      size) is put in the chip's order when loaded, so that both forms
//      answer a dumper alike; 82 images of other sizes have no such order
//      and are taken as they are. Pull-downs in the chip make every
//      read that nobody answers 0 instead of open bus: locked RAM, the
//      registers, 0x4020-0x5FFF.
// Power-on contents are unknown; here every register starts at 0, so the
// RAM starts locked.
#include <algorithm>

#include "model/famicom/board_rows.h"
#include "model/famicom/open_bus.h"
#include "model/famicom/latch_board.h"

#include "model/cartridge_model.h"

namespace devsim {
namespace {

enum class X1 { x1_005, x1_005_ciram, x1_017, x1_017_in_82_order };

// The 8 KiB ROM bank the X1-017 addresses for a PRG register value.
uint32_t x1_017_bank(uint8_t value) {
    uint32_t bank = 0;
    for (int line = 0; line < 6; ++line) bank |= ((value >> (5 - line)) & 0x01u) << line;
    return bank;
}

// Puts a 128 KiB mapper 82 image's banks where the chip finds them: the
// image's bank k is what mapper 82 shows for the value k << 2.
void to_chip_order(std::vector<uint8_t>& prg) {
    if (prg.size() != 16 * k8K) return;
    const std::vector<uint8_t> image = prg;
    for (uint32_t k = 0; k < 16; ++k)
        std::copy(image.begin() + k * k8K, image.begin() + (k + 1) * k8K,
                  prg.begin() + x1_017_bank(static_cast<uint8_t>(k << 2)) * k8K);
}

class TaitoX1 : public PagedMapper {
public:
    TaitoX1(CartridgeMemory& memory, const BoardSetup& setup, X1 chip)
        : PagedMapper(memory, setup), chip_(chip == X1::x1_017_in_82_order ? X1::x1_017 : chip) {
        if (chip == X1::x1_017_in_82_order) to_chip_order(memory_.prg_rom);
        if (chip_ == X1::x1_017) decode_cpu_reads(0x4020, 0x6000 - 0x4020);
        decode_cpu_reads(0x6000, k8K);
    }

    void power_on() override {
        for (uint8_t& r : regs_) r = 0;
        layout();
    }

    void cpu_write(uint16_t address, uint8_t value) override {
        if (address >= 0x6000 && address < 0x8000) {
            if (uint8_t* cell = ram_cell(address)) *cell = value;
        }
        PagedMapper::cpu_write(address, value);
    }

private:
    // 0x6000-0x7FFF (X1-017: from 0x4020): the keyed RAM, else nothing.
    uint8_t decoded_cpu_read(uint16_t address) override {
        if (const uint8_t* cell = ram_cell(address)) return *cell;
        return chip_ == X1::x1_017 ? 0x00 : open_bus(address);
    }

    // The RAM byte behind an address while its key is in place.
    uint8_t* ram_cell(uint16_t address) {
        std::vector<uint8_t>& ram = memory_.prg_ram;
        if (ram.empty() || address < 0x6000) return nullptr;
        if (chip_ == X1::x1_017) {
            if (address >= 0x7400) return nullptr;
            const uint32_t part = (address - 0x6000) >> 11;  // 0, 1, 2
            static const uint8_t kKeys[3] = {0xCA, 0x69, 0x84};
            if (regs_[7 + part] != kKeys[part]) return nullptr;
            return &ram[(address - 0x6000u) % ram.size()];
        }
        if (address < 0x7F00 || regs_[8] != 0xA3) return nullptr;
        return &ram[(address & 0x7F) % ram.size()];
    }

    void write_register(uint16_t address, uint8_t value) override {
        const uint16_t decoded = chip_ == X1::x1_017 ? address : (address | 0x0080);
        if ((decoded & 0xFFF0) != 0x7EF0) return;
        uint32_t reg = decoded & 0x0F;
        // The X1-005 decodes its key and PRG registers in pairs.
        if (chip_ != X1::x1_017 && reg >= 8) reg &= 0x0E;
        regs_[reg] = value;
        layout();
    }

    void layout() {
        const bool x1_017 = chip_ == X1::x1_017;
        for (uint32_t i = 0; i < 3; ++i) {
            const uint32_t bank = x1_017 ? x1_017_bank(regs_[0x0A + i]) : regs_[0x0A + 2 * i];
            map_prg_rom(static_cast<uint16_t>(0x8000 + i * k8K), k8K, bank);
        }
        map_prg_rom(0xE000, k8K, -1);

        const uint8_t chr_mask = chip_ == X1::x1_005_ciram ? 0x7F : 0xFF;
        const uint16_t two_k = (x1_017 && (regs_[6] & 0x02)) ? 0x1000 : 0x0000;
        const uint16_t one_k = two_k ^ 0x1000;
        for (uint32_t i = 0; i < 2; ++i)
            map_chr(static_cast<uint16_t>(two_k + i * k2K), k2K, (regs_[i] & chr_mask) >> 1);
        for (uint32_t i = 0; i < 4; ++i) map_chr(static_cast<uint16_t>(one_k + i * k1K), k1K, regs_[2 + i]);

        if (chip_ == X1::x1_005_ciram)
            set_nametables(nametables_from_chr([this](uint32_t n) { return regs_[n >> 1]; }, 7));
        else
            set_nametables(kMirroringControl[(regs_[6] & 0x01) ^ 0x01]);
    }

    X1 chip_;
    uint8_t regs_[16] = {};
};

}  // namespace

std::vector<MapperInfo> x1_boards() {
    return {
        // The X1 chips' RAM is inside the chip.
        board<TaitoX1, X1::x1_005>(80, "X1-005").prg_ram_always(128),
        board<TaitoX1, X1::x1_017_in_82_order>(82, "X1-017 (mapper 82 bank order)").prg_ram_always(5 * k1K),
        board<TaitoX1, X1::x1_005_ciram>(207, "X1-005 (CIRAM A10 from CHR)").prg_ram_always(128),
        board<TaitoX1, X1::x1_017>(552, "X1-017").prg_ram_always(5 * k1K),
    };
}

}  // namespace devsim
