// Irem's boards.
//   32 G-101: registers by address mask 0xF007:
//      0x8000  8 KiB PRG bank (bits 0-4) at 0x8000, or at 0xC000 in PRG mode 1
//      0x9000  bit 0 nametables (0 vertical, 1 horizontal mirroring), bit 1
//              PRG mode (1: the second-last bank at 0x8000)
//      0xA000  8 KiB PRG bank at 0xA000; the last bank is at 0xE000
//      0xB000-0xB007  1 KiB CHR banks (8 bits) at 0x0000-0x1C00
//      The Major League board (submapper 1) ties CIRAM A10 high (one-screen
//      page 1) and leaves 0x9000 unconnected, so PRG mode 0 only.
//   65 H3001: the same layout with other control registers:
//      0x9000  bit 7 PRG mode as G-101 bit 1
//      0x9001  bits 6-7 nametables: 00 vertical, 10 horizontal mirroring,
//              x1 one-screen page 0
//      0x9003-0x9006 the IRQ counter. The PRG banks power on as 0 and 1,
//      which the games count on.
//   77 Napoleon Senki: a latch at 0x8000-0xFFFF with bus conflicts: bits 0-3
//      the 32 KiB PRG bank, bits 4-7 the 2 KiB CHR ROM bank at PPU 0x0000.
//      An 8 KiB RAM fills the rest: CHR RAM at 0x0800-0x1FFF (its pages 1-3)
//      and, with page 0, the nametables 0x2000-0x27FF, while the console's
//      CIRAM serves 0x2800-0x2FFF (four screens).
//   97 TAM-S1: a register at 0x8000-0xBFFF, no bus conflicts: bits 0-4 the
//      16 KiB PRG bank at 0xC000 (the last bank is fixed at 0x8000), bit 7
//      the nametables (0 horizontal, 1 vertical mirroring).
// PRG RAM from the header appears at 0x6000 without an enable: the
// documentation names none on these boards. Power-on contents are unknown;
// here the registers start at 0 (H3001: PRG banks 0 and 1).
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class IremG101 : public PagedMapper {
public:
    IremG101(CartridgeMemory& memory, const BoardSetup& setup, bool h3001)
        : PagedMapper(memory, setup), h3001_(h3001) {}

    void power_on() override {
        prg_[0] = 0;
        prg_[1] = h3001_ ? 1 : 0;
        for (uint8_t& c : chr_) c = 0;
        swap_ = false;
        mirroring_ = 0;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000) return;
        const uint16_t a = address & 0xF007;
        const uint8_t prg_mask = h3001_ ? 0x3F : 0x1F;
        switch (a & 0xF000) {
            case 0x8000: prg_[0] = value & prg_mask; break;
            case 0xA000: prg_[1] = value & prg_mask; break;
            case 0xB000: chr_[a & 7] = value; break;
            case 0x9000:
                if (h3001_) {
                    if (a == 0x9000) swap_ = value & 0x80;
                    else if (a == 0x9001) mirroring_ = (value & 0x40) ? 2 : (value >> 7);
                    else return;
                } else if (memory_.submapper != 1) {
                    swap_ = value & 0x02;
                    mirroring_ = value & 0x01;
                }
                break;
            default: return;
        }
        layout();
    }

    void layout() {
        map_prg_ram(0x6000, k8K, 0);
        map_prg_rom(swap_ ? 0xC000 : 0x8000, k8K, prg_[0]);
        map_prg_rom(0xA000, k8K, prg_[1]);
        map_prg_rom(swap_ ? 0x8000 : 0xC000, k8K, -2);
        map_prg_rom(0xE000, k8K, -1);
        for (uint32_t slot = 0; slot < 8; ++slot) map_chr(static_cast<uint16_t>(slot * k1K), k1K, chr_[slot]);
        if (!h3001_ && memory_.submapper == 1)
            set_nametables(kSingleScreen1);
        else
            set_nametables(kMirroringControl[mirroring_]);
    }

    bool h3001_;
    uint8_t prg_[2] = {};
    uint8_t chr_[8] = {};
    bool swap_ = false;
    uint8_t mirroring_ = 0;
};

class Napoleon : public LatchBoard {
public:
    Napoleon(CartridgeMemory& memory, const BoardSetup& setup) : LatchBoard(memory, setup, true) {
        set_nametables({2, 3, 0, 1});
    }

private:
    void layout(uint8_t latch) override {
        map_prg_rom(0x8000, k32K, latch & 0x0F);
        map_chr(0x0000, k2K, latch >> 4);
        for (uint32_t page = 1; page < 4; ++page) map_chr_ram(static_cast<uint16_t>(page * k2K), k2K, page);
    }
};

class TamS1 : public PagedMapper {
public:
    TamS1(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        map_prg_ram(0x6000, k8K, 0);
        map_prg_rom(0x8000, k16K, -1);
        map_chr(0x0000, k8K, 0);
        select(0);
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address >= 0x8000 && address < 0xC000) select(value);
    }
    void select(uint8_t value) {
        map_prg_rom(0xC000, k16K, value & 0x1F);
        set_nametables(kMirroringControl[((value >> 7) & 0x01) ^ 0x01]);
    }
};

}  // namespace

std::vector<MapperInfo> irem_boards() {
    return {
        board<IremG101, false>(32, "G-101"),
        board<IremG101, true>(65, "H3001"),
        board<Napoleon>(77, "Irem (Napoleon Senki)").chr_ram_even_with_rom(k8K),
        board<TamS1>(97, "TAM-S1"),
    };
}

}  // namespace devsim
