// Mapper 41, the Caltron 6-in-1: an outer register written through the
// address at 0x6000-0x67FF and an inner CHR latch at 0x8000-0xFFFF.
//   outer  A2-A0 the 32 KiB PRG bank; A4-A3 the 32 KiB CHR block; A5
//          nametables (0 vertical, 1 horizontal mirroring)
//   inner  bits 0-1 the 8 KiB CHR bank in the block; it takes writes only
//          while the PRG bank is 4-7 (A2 set), and fights the ROM (bus
//          conflicts)
// Both power on at 0.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Caltron : public PagedMapper {
public:
    Caltron(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup, true) {}

    void power_on() override {
        outer_ = 0;
        inner_ = 0;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address >= 0x6000 && address < 0x6800)
            outer_ = address & 0x3F;
        else if (address >= 0x8000 && (outer_ & 0x04))
            inner_ = value & 0x03;
        else
            return;
        layout();
    }

    void layout() {
        map_prg_rom(0x8000, k32K, outer_ & 0x07);
        map_chr(0x0000, k8K, ((outer_ >> 3) & 0x03) * 4 + inner_);
        set_nametables(kNametableControl[2 + ((outer_ >> 5) & 0x01)]);
    }

    uint16_t outer_ = 0;
    uint8_t inner_ = 0;
};

}  // namespace

std::vector<MapperInfo> caltron_boards() {
    return {
        board<Caltron>(41, "Caltron 6-in-1"),
    };
}

}  // namespace devsim
