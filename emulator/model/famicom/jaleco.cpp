// Jaleco's discrete JF boards.
//   72  JF-17 and 92 JF-19: a latch at 0x8000-0xFFFF (bus conflicts) that
//       passes a bank on only when its command bit rises: bit 7 going from 0
//       to 1 loads the PRG bank (72: bits 0-2, the 16 KiB bank at 0x8000 with
//       the last bank fixed at 0xC000; 92: bits 0-3, the bank at 0xC000 with
//       the first bank fixed at 0x8000), bit 6 going from 0 to 1 loads the
//       8 KiB CHR bank (bits 0-3). Bits 4-5 drive the ADPCM sound chip.
//   86  JF-13: a register at 0x6000-0x6FFF (no bus conflicts): bits 4-5 the
//       32 KiB PRG bank, bits 0-1 and 6 the 8 KiB CHR bank. 0x7000-0x7FFF
//       drives the sound chip. The board's decoder also answers writes to
//       0xE000-0xEFFF, as the ROM select is high while M2 is low.
//   87  J87 (JF-05 to JF-10 and others): a register at 0x6000-0x7FFF, bit 0
//       the high and bit 1 the low bit of the 8 KiB CHR bank; PRG unbanked.
//   101 the same board as dumped with the two bits in order: the register is
//       the CHR bank.
//   140 JF-11, JF-14: a register at 0x6000-0x7FFF, bits 4-5 the 32 KiB PRG
//       bank, bits 0-3 the 8 KiB CHR bank.
// None has PRG RAM: 86, 87, 101 and 140 have their register where it would
// be. The latches power on at 0 here.
#include "model/famicom/boards.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Jf17 : public PagedMapper {
public:
    Jf17(CartridgeMemory& memory, const BoardSetup& setup, bool jf19)
        : PagedMapper(memory, setup, true), jf19_(jf19) {}

    void power_on() override {
        last_ = prg_ = chr_ = 0;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000) return;
        const uint8_t rising = value & ~last_;
        if (rising & 0x80) prg_ = value & (jf19_ ? 0x0F : 0x07);
        if (rising & 0x40) chr_ = value & 0x0F;
        last_ = value;
        layout();
    }

    void layout() {
        map_prg_rom(0x8000, k16K, jf19_ ? 0 : prg_);
        map_prg_rom(0xC000, k16K, jf19_ ? prg_ : -1);
        map_chr(0x0000, k8K, chr_);
    }

    bool jf19_;
    uint8_t last_ = 0;
    uint8_t prg_ = 0;
    uint8_t chr_ = 0;
};

// A register in 0x6000-0x7FFF that picks the 32 KiB PRG bank and the 8 KiB
// CHR bank; the board's decoding and bit order come as two functions.
class LowRegister : public PagedMapper {
public:
    using Decodes = bool (*)(uint16_t address);
    using Banks = void (*)(uint8_t value, uint32_t& prg, uint32_t& chr);

    LowRegister(CartridgeMemory& memory, const BoardSetup& setup, Decodes decodes, Banks banks)
        : PagedMapper(memory, setup), decodes_(decodes), banks_(banks) {}

    void power_on() override { layout(0); }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (decodes_(address)) layout(value);
    }

    void layout(uint8_t value) {
        uint32_t prg = 0, chr = 0;
        banks_(value, prg, chr);
        map_prg_rom(0x8000, k32K, prg);
        map_chr(0x0000, k8K, chr);
    }

    Decodes decodes_;
    Banks banks_;
};

bool whole_window(uint16_t address) { return address >= 0x6000 && address < 0x8000; }
bool jf13_decoder(uint16_t address) { return (address & 0xF000) == 0x6000 || (address & 0xF000) == 0xE000; }

}  // namespace

std::unique_ptr<Mapper> make_jf17(CartridgeMemory& memory, const BoardSetup& setup) {
    return std::make_unique<Jf17>(memory, setup, false);
}
std::unique_ptr<Mapper> make_jf19(CartridgeMemory& memory, const BoardSetup& setup) {
    return std::make_unique<Jf17>(memory, setup, true);
}
std::unique_ptr<Mapper> make_jf13(CartridgeMemory& memory, const BoardSetup& setup) {
    return std::make_unique<LowRegister>(memory, setup, jf13_decoder, [](uint8_t v, uint32_t& prg, uint32_t& chr) {
        prg = (v >> 4) & 0x03;
        chr = (v & 0x03) | ((v >> 4) & 0x04);
    });
}
std::unique_ptr<Mapper> make_j87(CartridgeMemory& memory, const BoardSetup& setup) {
    return std::make_unique<LowRegister>(memory, setup, whole_window, [](uint8_t v, uint32_t&, uint32_t& chr) {
        chr = ((v & 0x01) << 1) | ((v >> 1) & 0x01);
    });
}
std::unique_ptr<Mapper> make_j87_in_order(CartridgeMemory& memory, const BoardSetup& setup) {
    return std::make_unique<LowRegister>(memory, setup, whole_window,
                                         [](uint8_t v, uint32_t&, uint32_t& chr) { chr = v; });
}
std::unique_ptr<Mapper> make_jf11(CartridgeMemory& memory, const BoardSetup& setup) {
    return std::make_unique<LowRegister>(memory, setup, whole_window, [](uint8_t v, uint32_t& prg, uint32_t& chr) {
        prg = (v >> 4) & 0x03;
        chr = v & 0x0F;
    });
}

}  // namespace devsim
