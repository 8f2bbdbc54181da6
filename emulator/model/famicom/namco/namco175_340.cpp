// Mapper 210: Namco 175 (submapper 1) and Namco 340 (submapper 2), the 163's
// cost-reduced relatives. Each register spans 0x800 bytes:
//   0x8000-0xB800  1 KiB CHR banks (8 bits) at PPU 0x0000-0x1C00
//   0xC000  175: bit 0 enables the PRG RAM (2 KiB on the one battery board,
//           mirrored over 0x6000-0x7FFF); disabled it is open bus
//   0xE000  bits 0-5 the 8 KiB PRG bank at 0x8000; 340: bits 6-7 the
//           nametables (0 one-screen page 0, 1 vertical mirroring, 2
//           one-screen page 1, 3 horizontal mirroring)
//   0xE800, 0xF000  the PRG banks at 0xA000, 0xC000; the last bank is at
//           0xE000
// The 175 has soldered mirroring, the 340 no RAM. Without a submapper the
// board is taken as both: the RAM is there when the header gives some, and
// the nametables stay soldered until a write to 0xE000 sets bit 6 or 7, as
// only a 340 game does.
//
// Power-on contents are unknown; here the registers start at 0, so the RAM
// starts disabled.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Namco175 : public PagedMapper {
public:
    Namco175(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        for (uint8_t& r : chr_) r = 0;
        for (uint8_t& p : prg_) p = 0;
        ram_enable_ = 0;
        mirroring_seen_ = memory_.submapper == 2;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000) return;
        const uint32_t reg = (address - 0x8000) >> 11;  // 0-15
        if (reg < 8)
            chr_[reg] = value;
        else if (reg == 8)
            ram_enable_ = value & 0x01;
        else if (reg >= 12 && reg < 15)
            prg_[reg - 12] = value;
        else
            return;
        if (reg == 12 && (value & 0xC0) && memory_.submapper == 0) mirroring_seen_ = true;
        layout();
    }

    void layout() {
        const bool ram = memory_.submapper != 2 && ram_enable_;
        map_prg_ram(0x6000, k8K, 0, ram ? RamAccess::read_write : RamAccess::disabled);
        for (uint32_t i = 0; i < 3; ++i)
            map_prg_rom(static_cast<uint16_t>(0x8000 + i * k8K), k8K, prg_[i] & 0x3F);
        map_prg_rom(0xE000, k8K, -1);
        for (uint32_t slot = 0; slot < 8; ++slot) map_chr(static_cast<uint16_t>(slot * k1K), k1K, chr_[slot]);
        if (memory_.submapper != 1 && mirroring_seen_) {
            static const Nametables kModes[4] = {kSingleScreen0, kHorizontalArrangement, kSingleScreen1,
                                                 kVerticalArrangement};
            set_nametables(kModes[prg_[0] >> 6]);
        } else {
            set_nametables(setup().header_nametables);
        }
    }

    uint8_t chr_[8] = {};
    uint8_t prg_[3] = {};
    uint8_t ram_enable_ = 0;
    bool mirroring_seen_ = false;
};

}  // namespace

std::vector<MapperInfo> namco175_340_boards() {
    return {
        // The Namco 175 board with a battery has 2 KiB.
        board<Namco175>(210, "Namco 175/340").prg_ram_when_asked(2 * k1K),
    };
}

}  // namespace devsim
