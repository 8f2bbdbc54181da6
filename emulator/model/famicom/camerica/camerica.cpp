// Camerica/Codemasters boards (BF909x chips). No bus conflicts; CHR is
// 8 KiB of RAM.
//   71  BF9093/BF9097: 0xC000-0xFFFF bits 0-3 pick the 16 KiB bank at
//       0x8000, the last bank is fixed at 0xC000. The Fire Hawk board
//       (BF9097, NES 2.0 submapper 1) also has a one-screen register at
//       0x8000-0x9FFF, bit 4 the CIRAM page. Other boards' games write 0 to
//       0x8000 at start-up and must keep their soldered mirroring, so without
//       the submapper only writes to 0x9000-0x9FFF, where Fire Hawk writes
//       it, reach that register.
//   232 BF9096 (Quattro): 0x8000-0xBFFF bits 3-4 pick a 64 KiB block,
//       0xC000-0xFFFF bits 0-1 the 16 KiB page of it at 0x8000; 0xC000
//       shows the block's last page.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Camerica : public PagedMapper {
public:
    Camerica(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        map_prg_rom(0x8000, k16K, 0);
        map_prg_rom(0xC000, k16K, -1);
        map_chr(0x0000, k8K, 0);
        set_nametables(setup().header_nametables);
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address >= 0xC000) {
            map_prg_rom(0x8000, k16K, value & 0x0F);
        } else if (address >= 0x8000 && address < 0xA000) {
            const bool fire_hawk = memory_.submapper == 1 || address >= 0x9000;
            if (fire_hawk) set_nametables((value & 0x10) ? kSingleScreen1 : kSingleScreen0);
        }
    }
};

class Quattro : public PagedMapper {
public:
    Quattro(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        block_ = 0;
        page_ = 0;
        layout();
        map_chr(0x0000, k8K, 0);
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000) return;
        if (address < 0xC000)
            block_ = (value >> 3) & 0x03;
        else
            page_ = value & 0x03;
        layout();
    }
    void layout() {
        map_prg_rom(0x8000, k16K, block_ * 4 + page_);
        map_prg_rom(0xC000, k16K, block_ * 4 + 3);
    }

    uint8_t block_ = 0;
    uint8_t page_ = 0;
};

}  // namespace

std::vector<MapperInfo> camerica_boards() {
    return {
        board<Camerica>(71, "Camerica BF909x"),
        board<Quattro>(232, "Camerica Quattro"),
    };
}

}  // namespace devsim
