// Mapper 69: Sunsoft FME-7, 5A and 5B (JLROM, JSROM, NES-BTR). Two ports:
//   0x8000-0x9FFF  command: bits 0-3 which of the sixteen commands
//   0xA000-0xBFFF  parameter: carries out the command last selected
// Commands:
//   0-7  1 KiB CHR bank (8 bits) at PPU 0x0000 + n * 0x400
//   8    CPU 0x6000-0x7FFF: bits 0-5 the 8 KiB bank, bit 6 PRG RAM instead
//        of PRG ROM, bit 7 the RAM's enable. RAM selected but not enabled is
//        open bus. RAMs without a second chip enable (2, 32 and 512 KiB) have
//        no enable, so there bit 7 does nothing. The chip drives the bank
//        number for RAM too, so larger RAMs are banked by it.
//   9-B  8 KiB PRG banks (bits 0-5) at 0x8000, 0xA000, 0xC000; the last bank
//        is fixed at 0xE000
//   C    nametables: 0 vertical, 1 horizontal mirroring, 2/3 one-screen 0/1
//   D-F  the IRQ counter; 0xC000-0xFFFF the 5B's sound chip.
// The 5A and 5B have five PRG bank bits, the FME-7 six; the header cannot
// tell them apart, and a bank beyond the image wraps either way.
//
// Power-on contents are unknown; here every register starts at 0, so ROM
// bank 0 shows at 0x6000.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Fme7 : public PagedMapper {
public:
    Fme7(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        command_ = 0;
        for (uint8_t& r : regs_) r = 0;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address >= 0x8000 && address < 0xA000) {
            command_ = value & 0x0F;
        } else if (address >= 0xA000 && address < 0xC000) {
            regs_[command_] = value;
            if (command_ <= 0x0C) layout();
        }
    }

    void layout() {
        for (uint32_t slot = 0; slot < 8; ++slot) map_chr(static_cast<uint16_t>(slot * k1K), k1K, regs_[slot]);
        const uint8_t low = regs_[8];
        if (!(low & 0x40)) {
            map_prg_rom(0x6000, k8K, low & 0x3F);
        } else {
            const size_t size = memory_.prg_ram.size();
            const bool enabled = (low & 0x80) || size == 0x800 || size == 0x8000 || size == 0x80000;
            map_prg_ram(0x6000, k8K, low & 0x3F, enabled ? RamAccess::read_write : RamAccess::disabled);
        }
        for (uint32_t i = 0; i < 3; ++i)
            map_prg_rom(static_cast<uint16_t>(0x8000 + i * k8K), k8K, regs_[9 + i] & 0x3F);
        map_prg_rom(0xE000, k8K, -1);
        set_nametables(kMirroringControl[regs_[0x0C] & 0x03]);
    }

    uint8_t command_ = 0;
    uint8_t regs_[16] = {};
};

}  // namespace

std::vector<MapperInfo> fme7_boards() {
    return {
        board<Fme7>(69, "FME-7/5A/5B"),
    };
}

}  // namespace devsim
