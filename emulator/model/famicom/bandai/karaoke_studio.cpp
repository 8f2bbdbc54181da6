// Mapper 188, Bandai's Karaoke Studio: one latch at 0x8000-0xFFFF, with bus
// conflicts.
//   bits 0-3  the 16 KiB bank at 0x8000
//   bit 4     1: the bank is the cartridge's own ROM; 0: the expansion
//             cartridge's ROM, which plugs into the top and is open bus
//             while none is there
//   bit 5     nametables: 0 vertical, 1 horizontal mirroring
// 0xC000 holds the last bank of the cartridge's own ROM. An image of 128 KiB
// or less is that ROM alone; a larger one is the cartridge's ROM followed by
// an expansion ROM of the same size, as the known 256 KiB images are.
// Reads of 0x6000-0x7FFF give the microphone and its two buttons, which are
// not modelled: open bus, as with the buttons released.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class KaraokeStudio : public LatchBoard {
public:
    KaraokeStudio(CartridgeMemory& memory, const BoardSetup& setup) : LatchBoard(memory, setup, true) {}

private:
    void layout(uint8_t latch) override {
        const uint32_t size = static_cast<uint32_t>(memory_.prg_rom.size());
        const uint32_t own_banks = (size > 0x20000 ? size / 2 : size) / k16K;
        const uint32_t bank = latch & 0x0F;
        if (latch & 0x10)
            map_prg_rom(0x8000, k16K, bank % own_banks);
        else if (size > 0x20000)
            map_prg_rom(0x8000, k16K, own_banks + bank % own_banks);
        else
            unmap_cpu(0x8000, k16K);
        map_prg_rom(0xC000, k16K, own_banks - 1);
        map_chr(0x0000, k8K, 0);
        set_nametables(kNametableControl[2 + ((latch >> 5) & 0x01)]);
    }
};

}  // namespace

std::vector<MapperInfo> karaoke_studio_boards() {
    return {
        board<KaraokeStudio>(188, "Bandai Karaoke Studio"),
    };
}

}  // namespace devsim
