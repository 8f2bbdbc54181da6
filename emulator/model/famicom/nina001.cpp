// Mapper 34, NINA-001/002: 8 KiB of PRG RAM at 0x6000, with three registers
// on top of its last bytes. A write to 0x7FFD-0x7FFF goes to the RAM and to
// the register, so reading the address gives the value back.
//   0x7FFD  bits 0-1: 32 KiB PRG bank
//   0x7FFE  bits 0-3: 4 KiB CHR bank at 0x0000
//   0x7FFF  bits 0-3: 4 KiB CHR bank at 0x1000
// No bus conflicts. The registers' power-on value is undefined; 0 here.
#include "model/famicom/boards.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Nina001 : public PagedMapper {
public:
    Nina001(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        map_prg_ram(0x6000, k8K, 0);
        map_prg_rom(0x8000, k32K, 0);
        map_chr(0x0000, k4K, 0);
        map_chr(0x1000, k4K, 0);
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        switch (address) {
            case 0x7FFD: map_prg_rom(0x8000, k32K, value & 0x03); break;
            case 0x7FFE: map_chr(0x0000, k4K, value & 0x0F); break;
            case 0x7FFF: map_chr(0x1000, k4K, value & 0x0F); break;
            default: break;
        }
    }
};

}  // namespace

std::unique_ptr<Mapper> make_nina001(CartridgeMemory& memory, const BoardSetup& setup) {
    return make_board<Nina001>(memory, setup);
}

}  // namespace devsim
