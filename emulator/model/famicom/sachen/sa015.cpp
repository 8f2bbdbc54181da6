// Mapper 150, Sachen's SA-015 and SA-630: eight 3-bit registers behind an
// index (indexed_registers.h); reads of 0x4101 give the register the index
// picks on bits 0-2, open bus above.
// R4 bit 0 is CHR A15 and R6 bits 0-1 CHR A14-A13 (the 8 KiB CHR bank); R5
// bits 0-1 the 32 KiB PRG bank; R7 bits 1-2 the nametables (0: page 0 but
// the lower right, 1 horizontal, 2 vertical mirroring, 3 one-screen page
// 1). R0-R3 do nothing but read back, which one game checks.
// The board's solder pad can tie the chip's D2 high instead; the usual
// setting, D2 connected, is modelled.
#include "model/cartridge_model.h"
#include "model/famicom/open_bus.h"
#include "model/famicom/board_rows.h"
#include "model/famicom/sachen/indexed_registers.h"

namespace devsim {
namespace {

constexpr Nametables kSa015Nametables[4] = {{0, 0, 0, 1}, kVerticalArrangement, kHorizontalArrangement,
                                            kSingleScreen1};

class Sa015 : public SachenIndexedRegisters {
public:
    Sa015(CartridgeMemory& memory, const BoardSetup& setup) : SachenIndexedRegisters(memory, setup) {
        decode_cpu_reads(0x4020, 0x6000 - 0x4020);
        decode_cpu_reads(0x6000, k8K);
    }

private:
    uint8_t decoded_cpu_read(uint16_t address) override {
        if (!is_data(address)) return window_cpu_read(address);
        return static_cast<uint8_t>((open_bus(address) & ~0x07) | indexed());
    }

    void layout() override {
        map_prg_rom(0x8000, k32K, reg(5) & 0x03);
        map_chr(0x0000, k8K, ((reg(4) & 0x01) << 2) | (reg(6) & 0x03));
        set_nametables(kSa015Nametables[(reg(7) >> 1) & 0x03]);
    }
};

}  // namespace

std::vector<MapperInfo> sachen_sa015_boards() {
    return {
        board<Sa015>(150, "Sachen SA-015"),
    };
}

}  // namespace devsim
