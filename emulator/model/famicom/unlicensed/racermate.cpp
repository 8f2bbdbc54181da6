// Mapper 168, RacerMate Challenge II: 64 KiB of CHR RAM in two 32 KiB chips,
// the second kept by the battery.
//   0x8000-0xBFFF  bits 6-7 the 16 KiB PRG bank at 0x8000 (the last at
//                  0xC000); bits 0-3 the 4 KiB CHR RAM page at PPU 0x1000
//                  (0x0000 holds page 0)
//   0xC000-0xFFFF  bit 2 stops the IRQ counter; when it goes from 1 to 0 the
//                  battery-kept chip (pages 8-15) is unprotected
// While protected, which it is from power-on, those pages read as open bus
// and keep their bytes against writes. The IRQ is not modelled.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class RacerMate : public PagedMapper {
public:
    RacerMate(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        bank_ = 0;
        irq_stopped_ = false;
        protected_ = true;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000) return;
        if (address < 0xC000) {
            bank_ = value;
        } else {
            const bool stop = value & 0x04;
            if (irq_stopped_ && !stop) protected_ = false;
            irq_stopped_ = stop;
        }
        layout();
    }

    void layout() {
        map_prg_rom(0x8000, k16K, bank_ >> 6);
        map_prg_rom(0xC000, k16K, -1);
        map_chr_ram(0x0000, k4K, 0);
        const uint32_t page = bank_ & 0x0F;
        if (protected_ && page >= 8)
            unmap_ppu(0x1000, k4K);
        else
            map_chr_ram(0x1000, k4K, page);
    }

    uint8_t bank_ = 0;
    bool irq_stopped_ = false;
    bool protected_ = true;
};

}  // namespace

std::vector<MapperInfo> racermate_boards() {
    return {
        board<RacerMate>(168, "RacerMate").chr_ram_without_rom(8 * k8K),
    };
}

}  // namespace devsim
