// Mapper 104, the Pegasus 5-in-1 (Golden Five): two registers, both cleared
// at power-on only.
//   0x8000-0xBFFF  bits 0-2 the 256 KiB outer bank; bit 3 locks this
//                  register until power-off
//   0xC000-0xFFFF  bits 0-3 the 16 KiB bank at 0x8000 inside the outer bank
// 0xC000 holds the outer bank's last 16 KiB. The five games fill 1280 KiB;
// outer banks past the image wrap.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class GoldenFive : public PagedMapper {
public:
    GoldenFive(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        outer_ = inner_ = 0;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address >= 0xC000)
            inner_ = value & 0x0F;
        else if (address >= 0x8000 && !(outer_ & 0x08))
            outer_ = value & 0x0F;
        else
            return;
        layout();
    }

    void layout() {
        const uint32_t base = (outer_ & 0x07) * 16;
        map_prg_rom(0x8000, k16K, base + inner_);
        map_prg_rom(0xC000, k16K, base + 15);
        map_chr(0x0000, k8K, 0);
    }

    uint8_t outer_ = 0, inner_ = 0;
};

}  // namespace

std::vector<MapperInfo> golden_five_boards() {
    return {
        board<GoldenFive>(104, "Pegasus 5-in-1"),
    };
}

}  // namespace devsim
