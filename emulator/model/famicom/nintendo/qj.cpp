// Mapper 47, NES-QJ (Super Spike V'Ball + Nintendo World Cup): an MMC3 whose
// PRG RAM is replaced by a one-bit register at 0x6000-0x7FFF, written only
// while the MMC3 lets its RAM be written (0xA001 = 0x80). Bit 0 picks the
// game: a 128 KiB block of PRG and one of CHR, inside which the MMC3 banks
// as usual. Reads of 0x6000-0x7FFF are open bus.
#include "model/famicom/board_rows.h"
#include "model/famicom/nintendo/mmc3.h"

namespace devsim {
namespace {

class NesQj : public Mmc3 {
public:
    NesQj(CartridgeMemory& memory, const BoardSetup& setup) : Mmc3(memory, setup, Mmc3Variant::mmc3) {}

    void power_on() override {
        block_ = 0;
        Mmc3::power_on();
    }

private:
    void map_prg_output(uint16_t address, int64_t bank) override {
        map_prg_rom(address, k8K, block_ * 16 + (static_cast<uint8_t>(bank) & 0x0F));
    }
    void map_chr_output(uint16_t address, uint8_t bank) override {
        map_chr(address, k1K, block_ * 128 + (bank & 0x7F));
    }
    void write_below_8000(uint16_t address, uint8_t value) override {
        if (address < 0x6000 || !ram_writable()) return;
        block_ = value & 0x01;
        layout();
    }
    bool has_prg_ram() const override { return false; }

    uint32_t block_ = 0;
};

}  // namespace

std::vector<MapperInfo> nes_qj_boards() {
    return {
        board<NesQj>(47, "NES-QJ"),
    };
}

}  // namespace devsim
