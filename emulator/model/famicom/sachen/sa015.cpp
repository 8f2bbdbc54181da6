// Mapper 150, Sachen's SA-015 and SA-630: eight 3-bit registers behind an
// index, in 0x4100-0x7FFF wherever A8 is set (address mask 0xC101):
//   0x4100 write  the index (bits 0-2)
//   0x4101 write  the register the index picks (bits 0-2); read: that
//                 register on bits 0-2, open bus above
// R4 bit 0 is CHR A15 and R6 bits 0-1 CHR A14-A13 (the 8 KiB CHR bank); R5
// bits 0-1 the 32 KiB PRG bank; R7 bits 1-2 the nametables (0: page 0 but
// the lower right, 1 horizontal, 2 vertical mirroring, 3 one-screen page
// 1). R0-R3 do nothing but read back, which one game checks.
// The board's solder pad can tie the chip's D2 high instead; the usual
// setting, D2 connected, is modelled.
#include "model/cartridge_model.h"
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

constexpr Nametables kSa015Nametables[4] = {{0, 0, 0, 1}, kVerticalArrangement, kHorizontalArrangement,
                                            kSingleScreen1};

class Sa015 : public PagedMapper {
public:
    Sa015(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {
        decode_cpu_reads(0x4020, 0x6000 - 0x4020);
        decode_cpu_reads(0x6000, k8K);
    }

    void power_on() override {
        index_ = 0;
        for (uint8_t& r : regs_) r = 0;
        layout();
    }

private:
    uint8_t decoded_cpu_read(uint16_t address) override {
        if ((address & 0xC101) != 0x4101) return window_cpu_read(address);
        return static_cast<uint8_t>((kOpenBus & ~0x07) | regs_[index_]);
    }

    void write_register(uint16_t address, uint8_t value) override {
        if ((address & 0xC101) == 0x4100) index_ = value & 0x07;
        if ((address & 0xC101) != 0x4101) return;
        regs_[index_] = value & 0x07;
        layout();
    }

    void layout() {
        map_prg_rom(0x8000, k32K, regs_[5] & 0x03);
        map_chr(0x0000, k8K, ((regs_[4] & 0x01) << 2) | (regs_[6] & 0x03));
        set_nametables(kSa015Nametables[(regs_[7] >> 1) & 0x03]);
    }

    uint8_t index_ = 0;
    uint8_t regs_[8] = {};
};

}  // namespace

std::vector<MapperInfo> sachen_sa015_boards() {
    return {
        board<Sa015>(150, "Sachen SA-015"),
    };
}

}  // namespace devsim
