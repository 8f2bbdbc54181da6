// Mapper 234, AVE's Maxi 15 multicart. Its registers sit in the ROM's own
// last page and latch the byte on the data bus whenever the CPU reads or
// writes there: reading a register loads the ROM's byte, writing one loads
// the value ANDed with the ROM's byte (bus conflicts).
//   0xFF80-0xFF9F  outer: bits 0-3 the block, bit 4 disables ROMs 3+4, bit 5
//                  selects ROMs 3+4 (the upper 512 KiB of PRG and CHR), bit
//                  6 the mode (0 CNROM, 1 NINA-03), bit 7 nametables (0
//                  vertical, 1 horizontal mirroring). Once any of bits 0-5
//                  is set, the outer register holds until power-off.
//   0xFFE8-0xFFF7  inner: bit 0 the PRG page, bits 4-6 the CHR page
// CNROM mode: the 32 KiB PRG bank is bits 0-3 of outer, the 8 KiB CHR bank
// those bits then inner bits 4-5. NINA-03 mode: PRG is outer bits 1-3 then
// inner bit 0; CHR outer bits 1-3 then inner bits 4-6.
#include "model/cartridge_model.h"
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Maxi15 : public PagedMapper {
public:
    Maxi15(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup, true) {
        decode_cpu_reads(0xE000, k8K);
    }

    void power_on() override {
        outer_ = inner_ = 0;
        layout();
    }

private:
    uint8_t decoded_cpu_read(uint16_t address) override {
        const uint8_t value = window_cpu_read(address);
        latch(address, value);
        return value;
    }

    // The ROM's byte is taken from the window: a read through cpu_read would
    // latch it on its own.
    void cpu_write(uint16_t address, uint8_t value) override {
        if (address >= 0x8000) latch(address, value & window_cpu_read(address));
    }
    void write_register(uint16_t, uint8_t) override {}

    void latch(uint16_t address, uint8_t value) {
        if (address >= 0xFF80 && address <= 0xFF9F) {
            if (outer_ & 0x3F) return;
            outer_ = value;
        } else if (address >= 0xFFE8 && address <= 0xFFF7) {
            inner_ = value;
        } else {
            return;
        }
        layout();
    }

    void layout() {
        const uint32_t block = outer_ & 0x0F;
        const bool upper = outer_ & 0x20;
        uint32_t prg, chr;
        if (outer_ & 0x40) {
            prg = (block & 0x0E) | (inner_ & 0x01);
            chr = ((block & 0x0E) << 2) | ((inner_ >> 4) & 0x07);
        } else {
            prg = block;
            chr = (block << 2) | ((inner_ >> 4) & 0x03);
        }
        if (upper && (outer_ & 0x10)) {
            unmap_cpu(0x8000, k32K);
            unmap_ppu(0x0000, k8K);
        } else {
            map_prg_rom(0x8000, k32K, prg + (upper ? 16 : 0));
            map_chr(0x0000, k8K, chr + (upper ? 64 : 0));
        }
        set_nametables(kNametableControl[2 + (outer_ >> 7)]);
    }

    uint8_t outer_ = 0, inner_ = 0;
};

}  // namespace

std::vector<MapperInfo> maxi15_boards() {
    return {
        board<Maxi15>(234, "AVE Maxi 15"),
    };
}

}  // namespace devsim
