// Mapper 112, NTDEC's Asder board (Huang Di, San Guo Zhi): an MMC3-like
// index and data pair without modes, at 0x8000-0xFFFF (address mask 0xE001).
//   0x8000  bits 0-2 the register the next 0xA000 write sets
//   0xA000  R0, R1 the 8 KiB PRG banks at 0x8000, 0xA000; R2, R3 the 2 KiB
//           CHR banks at PPU 0x0000, 0x0800 (counted in 1 KiB, the low bit
//           ignored); R4-R7 the 1 KiB CHR banks at 0x1000-0x1C00
//   0xE000  bit 0 nametables: 0 vertical, 1 horizontal mirroring
// The last two 8 KiB banks sit at 0xC000 and 0xE000. Power-on contents are
// unknown; here the banks start in image order.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Asder : public PagedMapper {
public:
    Asder(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        const uint8_t in_order[8] = {0, 1, 0, 2, 4, 5, 6, 7};
        for (int i = 0; i < 8; ++i) regs_[i] = in_order[i];
        index_ = 0;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000 || (address & 0x01)) return;
        switch (address & 0xE000) {
            case 0x8000: index_ = value & 0x07; break;
            case 0xA000: regs_[index_] = value; break;
            case 0xE000: set_nametables(kNametableControl[2 + (value & 0x01)]); break;
            default: break;
        }
        layout();
    }

    void layout() {
        map_prg_rom(0x8000, k8K, regs_[0]);
        map_prg_rom(0xA000, k8K, regs_[1]);
        map_prg_rom(0xC000, k8K, -2);
        map_prg_rom(0xE000, k8K, -1);
        map_chr(0x0000, k2K, regs_[2] >> 1);
        map_chr(0x0800, k2K, regs_[3] >> 1);
        for (uint32_t i = 0; i < 4; ++i) map_chr(static_cast<uint16_t>(0x1000 + i * k1K), k1K, regs_[4 + i]);
    }

    uint8_t index_ = 0;
    uint8_t regs_[8] = {};
};

}  // namespace

std::vector<MapperInfo> ntdec_asder_boards() {
    return {
        board<Asder>(112, "NTDEC Asder"),
    };
}

}  // namespace devsim
