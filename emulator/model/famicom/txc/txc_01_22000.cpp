// Mapper 36, TXC's 01-22000-400 board (Strike Wolf, Policeman). Two parts:
//   74-series logic: writes where address & 0xE200 = 0x4200 latch bits 0-3
//     as the 8 KiB CHR bank.
//   TXC's 05-00002-010 chip, where address & 0xE103 = 0x4100-0x4103:
//     0x4100  the register RR <- RR + 1 in increment mode, else PP (or ~PP
//             in invert mode)
//     0x4101  bit 4 invert mode
//     0x4102  bits 4-5 PP
//     0x4103  bit 4 increment mode
//   Reads where address & 0xE100 = 0x4100 give RR on bits 4-5, open bus
//   elsewhere. Any write to 0x8000-0xFFFF puts RR out as the 32 KiB PRG
//   bank.
#include "model/cartridge_model.h"
#include "model/famicom/open_bus.h"
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Txc0122000 : public PagedMapper {
public:
    Txc0122000(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {
        decode_cpu_reads(0x4020, 0x6000 - 0x4020);
    }

    void power_on() override {
        rr_ = pp_ = 0;
        invert_ = increment_ = false;
        prg_ = chr_ = 0;
        layout();
    }

private:
    uint8_t decoded_cpu_read(uint16_t address) override {
        if ((address & 0xE100) != 0x4100) return open_bus(address);
        return static_cast<uint8_t>((open_bus(address) & ~0x30) | (rr_ << 4));
    }

    void write_register(uint16_t address, uint8_t value) override {
        if ((address & 0xE200) == 0x4200) chr_ = value & 0x0F;
        if (address >= 0x8000) prg_ = rr_;
        if ((address & 0xE100) == 0x4100) {
            switch (address & 0x03) {
                case 0: rr_ = increment_ ? (rr_ + 1) & 0x03 : (invert_ ? ~pp_ & 0x03 : pp_); break;
                case 1: invert_ = value & 0x10; break;
                case 2: pp_ = (value >> 4) & 0x03; break;
                default: increment_ = value & 0x10; break;
            }
        }
        layout();
    }

    void layout() {
        map_prg_rom(0x8000, k32K, prg_);
        map_chr(0x0000, k8K, chr_);
    }

    uint8_t rr_ = 0, pp_ = 0;
    bool invert_ = false, increment_ = false;
    uint8_t prg_ = 0, chr_ = 0;
};

}  // namespace

std::vector<MapperInfo> txc_01_22000_boards() {
    return {
        board<Txc0122000>(36, "TXC 01-22000-400"),
    };
}

}  // namespace devsim
