// Mapper 37, PAL-ZZ (Super Mario Bros. + Tetris + Nintendo World Cup): an
// MMC3 whose PRG RAM is replaced by a 3-bit register Q at 0x6000-0x7FFF,
// written only while the MMC3 lets its RAM be written (0xA001 = 0x80).
//   Q2     PRG A17 and CHR A17: the 128 KiB half of each ROM
//   Q1-Q0  3: PRG A16 forced high; otherwise PRG A16 is the MMC3's ANDed
//          with Q2
// So values 0-2 give the first 64 KiB of PRG, 3 the second, 4-6 the upper
// 128 KiB, 7 its last 64 KiB; CHR follows Q2 alone. Reads of 0x6000-0x7FFF
// are open bus.
#include "model/famicom/board_rows.h"
#include "model/famicom/nintendo/mmc3.h"

namespace devsim {
namespace {

class PalZz : public Mmc3 {
public:
    PalZz(CartridgeMemory& memory, const BoardSetup& setup) : Mmc3(memory, setup, Mmc3Variant::mmc3) {}

    void power_on() override {
        q_ = 0;
        Mmc3::power_on();
    }

private:
    void map_prg_output(uint16_t address, int64_t bank) override {
        const uint32_t mmc3 = static_cast<uint8_t>(bank);
        const uint32_t q2 = (q_ >> 2) & 0x01;
        const uint32_t a16 = ((q_ & 0x03) == 0x03) || (q2 && (mmc3 & 0x08)) ? 1 : 0;
        map_prg_rom(address, k8K, (q2 << 4) | (a16 << 3) | (mmc3 & 0x07));
    }
    void map_chr_output(uint16_t address, uint8_t bank) override {
        map_chr(address, k1K, ((q_ >> 2) & 0x01) * 128 + (bank & 0x7F));
    }
    void write_below_8000(uint16_t address, uint8_t value) override {
        if (address < 0x6000 || !ram_writable()) return;
        q_ = value & 0x07;
        layout();
    }
    bool has_prg_ram() const override { return false; }

    uint8_t q_ = 0;
};

}  // namespace

std::vector<MapperInfo> pal_zz_boards() {
    return {
        board<PalZz>(37, "PAL-ZZ"),
    };
}

}  // namespace devsim
