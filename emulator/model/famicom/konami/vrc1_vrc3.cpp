// Konami's two small early chips.
//
// 75 VRC1: registers by CPU A15-A12, no PRG RAM.
//   0x8000, 0xA000, 0xC000  8 KiB PRG banks (bits 0-3) at 0x8000, 0xA000,
//                           0xC000; the last bank is fixed at 0xE000
//   0x9000  bit 0 nametables (0 vertical, 1 horizontal mirroring; ignored on
//           four-screen boards), bits 1/2 the high bit of CHR bank 0/1
//   0xE000, 0xF000  low 4 bits of the 4 KiB CHR banks at 0x0000 and 0x1000
//
// 73 VRC3: 0xF000-0xFFFF bits 0-2 pick the 16 KiB bank at 0x8000, the last
//   bank is fixed at 0xC000; 8 KiB of PRG RAM always at 0x6000, 8 KiB of CHR
//   RAM, soldered nametables. 0x8000-0xDFFF hold the IRQ counter.
//
// Power-on contents are unknown; here every register starts at 0.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Vrc1 : public PagedMapper {
public:
    Vrc1(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        for (uint8_t& p : prg_) p = 0;
        chr_[0] = chr_[1] = 0;
        control_ = 0;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        switch (address & 0xF000) {
            case 0x8000: prg_[0] = value & 0x0F; break;
            case 0xA000: prg_[1] = value & 0x0F; break;
            case 0xC000: prg_[2] = value & 0x0F; break;
            case 0x9000: control_ = value & 0x07; break;
            case 0xE000: chr_[0] = value & 0x0F; break;
            case 0xF000: chr_[1] = value & 0x0F; break;
            default: return;
        }
        layout();
    }

    void layout() {
        for (uint32_t i = 0; i < 3; ++i) map_prg_rom(static_cast<uint16_t>(0x8000 + i * k8K), k8K, prg_[i]);
        map_prg_rom(0xE000, k8K, -1);
        map_chr(0x0000, k4K, chr_[0] | ((control_ & 0x02) << 3));
        map_chr(0x1000, k4K, chr_[1] | ((control_ & 0x04) << 2));
        if (!setup().four_screen) set_nametables(kMirroringControl[control_ & 0x01]);
    }

    uint8_t prg_[3] = {};
    uint8_t chr_[2] = {};
    uint8_t control_ = 0;
};

class Vrc3 : public PagedMapper {
public:
    Vrc3(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        map_prg_ram(0x6000, k8K, 0);
        map_prg_rom(0xC000, k16K, -1);
        map_chr(0x0000, k8K, 0);
        map_prg_rom(0x8000, k16K, 0);
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address >= 0xF000) map_prg_rom(0x8000, k16K, value & 0x07);
    }
};

}  // namespace

std::vector<MapperInfo> vrc1_vrc3_boards() {
    return {
        board<Vrc3>(73, "VRC3"),
        board<Vrc1>(75, "VRC1").prg_ram_when_asked(0),
    };
}

}  // namespace devsim
