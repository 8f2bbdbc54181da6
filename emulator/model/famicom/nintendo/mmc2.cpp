// Mapper 9 (MMC2: PNROM, PEEOROM) and mapper 10 (MMC4: FJROM, FKROM).
//   0xA000-0xAFFF  PRG bank: MMC2 8 KiB at 0x8000 (the last three banks
//                  fixed at 0xA000-0xFFFF); MMC4 16 KiB at 0x8000 (the last
//                  bank fixed at 0xC000)
//   0xB000-0xBFFF  4 KiB CHR bank at 0x0000 while latch 0 holds FD
//   0xC000-0xCFFF  4 KiB CHR bank at 0x0000 while latch 0 holds FE
//   0xD000-0xDFFF  4 KiB CHR bank at 0x1000 while latch 1 holds FD
//   0xE000-0xEFFF  4 KiB CHR bank at 0x1000 while latch 1 holds FE
//   0xF000-0xFFFF  nametables (bit 0: 0 vertical, 1 horizontal mirroring)
// The latches switch after the PPU reads the last row of tile FD or FE:
// latch 1 on 0x1FD8-0x1FDF / 0x1FE8-0x1FEF; latch 0 on 0x0FD8 / 0x0FE8 only
// on the MMC2, on the whole 0x0FD8-0x0FDF / 0x0FE8-0x0FEF on the MMC4. The
// byte read there still comes from the old bank. A dumper reading the
// pattern space through the device triggers them just the same, so it has
// to load both registers of a latch with the same bank.
// MMC4 boards have 8 KiB of PRG RAM at 0x6000 (FKROM: battery); the MMC2
// has none. No bus conflicts.
// The latches' power-on state is not documented; here both hold FE.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Mmc2 : public PagedMapper {
public:
    Mmc2(CartridgeMemory& memory, const BoardSetup& setup, bool mmc4)
        : PagedMapper(memory, setup), mmc4_(mmc4) {
        // The latches' tiles FD and FE sit in the last 1 KiB of each table.
        decode_ppu_reads(0x0C00, 0x400);
        decode_ppu_reads(0x1C00, 0x400);
    }

    void power_on() override {
        prg_ = 0;
        for (uint8_t& r : chr_) r = 0;
        latch_fe_[0] = latch_fe_[1] = true;
        layout();
    }

private:
    uint8_t decoded_ppu_read(uint16_t address) override {
        const uint8_t value = window_ppu_read(address);
        const uint16_t a = address & 0x1FFF;
        const int latch = a >= 0x1000 ? 1 : 0;
        const uint16_t tile_row = a & 0x0FF8;
        const bool exact = latch == 1 || mmc4_ || (a & 0x07) == 0;
        if (exact && (tile_row == 0x0FD8 || tile_row == 0x0FE8)) {
            const bool fe = tile_row == 0x0FE8;
            if (latch_fe_[latch] != fe) {
                latch_fe_[latch] = fe;
                layout();
            }
        }
        return value;
    }

    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0xA000) return;
        switch (address >> 12) {
            case 0xA: prg_ = value & 0x0F; break;
            case 0xB: chr_[0] = value & 0x1F; break;
            case 0xC: chr_[1] = value & 0x1F; break;
            case 0xD: chr_[2] = value & 0x1F; break;
            case 0xE: chr_[3] = value & 0x1F; break;
            default: set_nametables(kNametableControl[2 + (value & 0x01)]); break;
        }
        layout();
    }

    void layout() {
        if (mmc4_) {
            map_prg_ram(0x6000, k8K, 0);
            map_prg_rom(0x8000, k16K, prg_);
            map_prg_rom(0xC000, k16K, -1);
        } else {
            map_prg_ram(0x6000, k8K, 0);  // PlayChoice boards only
            map_prg_rom(0x8000, k8K, prg_);
            map_prg_rom(0xA000, k8K, -3);
            map_prg_rom(0xC000, k8K, -2);
            map_prg_rom(0xE000, k8K, -1);
        }
        map_chr(0x0000, k4K, chr_[latch_fe_[0] ? 1 : 0]);
        map_chr(0x1000, k4K, chr_[latch_fe_[1] ? 3 : 2]);
    }

    bool mmc4_;
    uint8_t prg_ = 0;
    uint8_t chr_[4] = {};
    bool latch_fe_[2] = {true, true};
};

}  // namespace

std::vector<MapperInfo> mmc2_boards() {
    return {
        board<Mmc2, false>(9, "MMC2"),
        board<Mmc2, true>(10, "MMC4"),
    };
}

}  // namespace devsim
