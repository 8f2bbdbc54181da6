// Mapper 0: no registers. 16 KiB of PRG ROM appear twice, 32 KiB once;
// 8 KiB of CHR. PRG RAM at 0x6000 when the header asks for it (Family
// BASIC's board has some).
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Nrom : public PagedMapper {
public:
    Nrom(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}
    void power_on() override {
        map_prg_ram(0x6000, k8K, 0);
        map_prg_rom(0x8000, k32K, 0);
        map_chr(0x0000, k8K, 0);
    }

private:
    void write_register(uint16_t, uint8_t) override {}
};

}  // namespace

std::vector<MapperInfo> nrom_boards() {
    return {
        board<Nrom>(0, "NROM"),
    };
}

}  // namespace devsim
