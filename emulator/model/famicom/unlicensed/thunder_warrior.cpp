// Mapper 189 (Thunder Warrior and other MMC3 games brought back to simpler
// boards): an MMC3 clone whose PRG registers go unused; a register at
// 0x4120-0x7FFF picks a 32 KiB PRG bank with either nibble (the two are
// ORed, as the games write 0 to the one their board ignores). CHR, the
// nametables and the rest are the MMC3's. No PRG RAM.
#include "model/famicom/board_rows.h"
#include "model/famicom/nintendo/mmc3.h"

namespace devsim {
namespace {

class ThunderWarrior : public Mmc3 {
public:
    ThunderWarrior(CartridgeMemory& memory, const BoardSetup& setup) : Mmc3(memory, setup, Mmc3Variant::mmc3) {}

    void power_on() override {
        prg_ = 0;
        Mmc3::power_on();
    }

private:
    void map_prg_output(uint16_t address, int64_t) override {
        map_prg_rom(address, k8K, prg_ * 4 + ((address - 0x8000u) / k8K));
    }
    void write_below_8000(uint16_t address, uint8_t value) override {
        if (address < 0x4120) return;
        prg_ = (value | (value >> 4)) & 0x0F;
        layout();
    }
    bool has_prg_ram() const override { return false; }

    uint32_t prg_ = 0;
};

}  // namespace

std::vector<MapperInfo> thunder_warrior_boards() {
    return {
        board<ThunderWarrior>(189, "MMC3 with a 32 KiB PRG register"),
    };
}

}  // namespace devsim
