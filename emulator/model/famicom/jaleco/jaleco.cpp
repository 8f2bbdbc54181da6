// Jaleco's discrete JF boards.
//   72  JF-17 and 92 JF-19: a latch at 0x8000-0xFFFF (bus conflicts) that
//       passes a bank on only when its command bit rises: bit 7 going from 0
//       to 1 loads the PRG bank (72: bits 0-2, the 16 KiB bank at 0x8000 with
//       the last bank fixed at 0xC000; 92: bits 0-3, the bank at 0xC000 with
//       the first bank fixed at 0x8000), bit 6 going from 0 to 1 loads the
//       8 KiB CHR bank (bits 0-3). Bits 4-5 drive the ADPCM sound chip.
//   78  JF-16 (and Irem's Holy Diver board): UNROM+CNROM wiring, below.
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
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"
#include "model/famicom/unrom_cnrom_board.h"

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

void jf13_banks(uint8_t v, uint32_t& prg, uint32_t& chr) {
    prg = (v >> 4) & 0x03;
    chr = (v & 0x03) | ((v >> 4) & 0x04);
}
void j87_banks(uint8_t v, uint32_t&, uint32_t& chr) { chr = ((v & 0x01) << 1) | ((v >> 1) & 0x01); }
void j101_banks(uint8_t v, uint32_t&, uint32_t& chr) { chr = v; }
void jf11_banks(uint8_t v, uint32_t& prg, uint32_t& chr) {
    prg = (v >> 4) & 0x03;
    chr = v & 0x0F;
}

// Mapper 78: bits 0-2 PRG, bits 4-7 CHR, bit 3 the nametables: Cosmo
// Carrier (JF-16, submapper 1) one-screen page 0/1; Holy Diver (Irem,
// submapper 3) horizontal/vertical mirroring. iNES 1.0 images of Holy Diver
// set the four-screen bit, so without a submapper that bit picks Holy
// Diver's wiring.
bool holy_diver(const CartridgeMemory& memory, const BoardSetup& setup) {
    return memory.submapper == 3 || (memory.submapper == 0 && setup.four_screen);
}

BoardSetup soldered_78(const CartridgeMemory& memory, const BoardSetup& setup) {
    BoardSetup soldered = setup;
    // The four-screen bit is no RAM here.
    if (holy_diver(memory, setup)) soldered.header_nametables = kVerticalArrangement;
    return soldered;
}

class Mapper78 : public UnromCnrom {
public:
    Mapper78(CartridgeMemory& memory, const BoardSetup& setup)
        : UnromCnrom(memory, soldered_78(memory, setup),
                     Wiring{0, 0x07, 4, 0x0F,
                            holy_diver(memory, setup) ? Nametable::mirroring : Nametable::one_screen, 3}) {}
};

}  // namespace

std::vector<MapperInfo> jaleco_boards() {
    return {
        board<Jf17, false>(72, "JF-17"),
        board<Mapper78>(78, "JF-16 / Holy Diver"),
        board<LowRegister, jf13_decoder, jf13_banks>(86, "JF-13").prg_ram_when_asked(0),
        board<LowRegister, whole_window, j87_banks>(87, "J87").prg_ram_when_asked(0),
        board<Jf17, true>(92, "JF-19"),
        board<LowRegister, whole_window, j101_banks>(101, "J87 (bits in order)").prg_ram_when_asked(0),
        board<LowRegister, whole_window, jf11_banks>(140, "JF-11/JF-14").prg_ram_when_asked(0),
    };
}

}  // namespace devsim
