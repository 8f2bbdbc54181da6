// Mapper 193, NTDEC's TC-112: registers at 0x6000-0x7FFF (address mask
// 0xE007), no PRG RAM.
//   0x6000  bits 2-7 the 4 KiB CHR bank at PPU 0x0000 (counted in 1 KiB)
//   0x6001  bits 1-7 the 2 KiB CHR bank at 0x1000 (counted in 1 KiB)
//   0x6002  the same for 0x1800
//   0x6003  bits 0-3 the 8 KiB PRG bank at 0x8000; the last three banks
//           sit at 0xA000-0xFFFF
//   0x6004  bit 0 nametables: 0 vertical, 1 horizontal mirroring
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Tc112 : public PagedMapper {
public:
    Tc112(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        for (uint8_t& r : regs_) r = 0;
        layout(false);
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if ((address & 0xE000) != 0x6000 || (address & 0x07) > 4) return;
        regs_[address & 0x07] = value;
        layout(true);
    }

    void layout(bool mirroring_written) {
        map_chr(0x0000, k4K, regs_[0] >> 2);
        map_chr(0x1000, k2K, regs_[1] >> 1);
        map_chr(0x1800, k2K, regs_[2] >> 1);
        map_prg_rom(0x8000, k8K, regs_[3] & 0x0F);
        map_prg_rom(0xA000, k8K, -3);
        map_prg_rom(0xC000, k8K, -2);
        map_prg_rom(0xE000, k8K, -1);
        // Some boards have the mirroring soldered: the header's holds until
        // a game sets it.
        if (mirroring_written) set_nametables(kNametableControl[2 + (regs_[4] & 0x01)]);
    }

    uint8_t regs_[5] = {};
};

}  // namespace

std::vector<MapperInfo> ntdec_tc112_boards() {
    return {
        board<Tc112>(193, "NTDEC TC-112"),
    };
}

}  // namespace devsim
