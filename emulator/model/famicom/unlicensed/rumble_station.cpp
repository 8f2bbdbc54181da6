// Mapper 46, the Rumble Station 15-in-1: an outer register at 0x6000-0x7FFF
// over a cut-down Color Dreams latch at 0x8000-0xFFFF.
//   outer  bits 0-3 the 32 KiB PRG bank's upper bits (64 KiB blocks), bits
//          4-7 the 8 KiB CHR bank's upper bits (64 KiB blocks)
//   inner  bit 0 the 32 KiB PRG bank's low bit, bits 4-6 the 8 KiB
//          CHR bank's low 3 bits
// Whether the inner latch fights the ROM is not known; it is modelled
// without bus conflicts. Both registers power on at 0.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class RumbleStation : public PagedMapper {
public:
    RumbleStation(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        outer_ = inner_ = 0;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address >= 0x8000)
            inner_ = value;
        else if (address >= 0x6000)
            outer_ = value;
        else
            return;
        layout();
    }

    void layout() {
        map_prg_rom(0x8000, k32K, ((outer_ & 0x0F) << 1) | (inner_ & 0x01));
        map_chr(0x0000, k8K, ((outer_ >> 4) << 3) | ((inner_ >> 4) & 0x07));
    }

    uint8_t outer_ = 0, inner_ = 0;
};

}  // namespace

std::vector<MapperInfo> rumble_station_boards() {
    return {
        board<RumbleStation>(46, "Rumble Station"),
    };
}

}  // namespace devsim
