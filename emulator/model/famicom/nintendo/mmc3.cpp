// Mapper 4 (MMC3, the TxROM boards) and its relatives. Registers by address
// range and parity:
//   0x8000 even: bank select (bits 0-2 which of R0-R7 the next data write
//                sets, bit 6 PRG mode, bit 7 CHR A12 inversion)
//   0x8001 odd:  bank data
//   0xA000 even: nametables (bit 0: 0 vertical, 1 horizontal mirroring)
//   0xA001 odd:  PRG RAM protect: bit 7 enables the RAM, bit 6 refuses writes
//   0xC000-0xFFFF: the scanline IRQ, which a dumper never clocks.
// PRG: R6 and R7 are 8 KiB banks; the second-last bank sits at 0xC000 or
// 0x8000 depending on the PRG mode, the last bank always at 0xE000.
// CHR: R0 and R1 are 2 KiB banks (low bit ignored), R2-R5 1 KiB banks; the
// inversion bit swaps the halves.
//
// Variants:
//   MMC6 (HKROM, NES 2.0 submapper 1): 1 KiB of RAM inside the chip at
//     0x7000-0x7FFF (mirrored; 0x6000-0x6FFF is open bus), in two 512-byte
//     halves. 0x8000 bit 5 enables the RAM; while it is clear the chip
//     holds 0xA001 at 0 and ignores writes to it. 0xA001 bits 7/6 enable
//     reading/writing 0x7200-0x73FF, bits 5/4 the same for 0x7000-0x71FF. A
//     half that cannot be read reads as 0 while the other can, and cannot
//     be written; with neither readable the window is open bus.
//   118 TxSROM (TKSROM, TLSROM): the nametables follow bit 7 of the 1 KiB
//     CHR bank of PPU 0x0000-0x0FFF slot n (after inversion) for nametable n;
//     0xA000 does nothing.
//   119 TQROM: 8 KiB of CHR RAM beside the CHR ROM; a CHR bank with bit 6 set
//     selects the RAM (its low 3 bits the 1 KiB page).
//
// The chip powers up with unknown register contents. Here the bank registers
// start as an identity layout and the PRG RAM starts disabled, as a dump
// script must count on neither.
#include "model/famicom/nintendo/mmc3.h"

#include "model/famicom/board_rows.h"

namespace devsim {
namespace {

bool is_mmc6(const CartridgeMemory& m) { return m.submapper == 1; }

}  // namespace

std::vector<MapperInfo> mmc3_boards() {
    return {
        board<Mmc3, Mmc3Variant::mmc6>(4, "MMC6", is_mmc6).prg_ram_always(k1K),
        board<Mmc3, Mmc3Variant::mmc3>(4, "MMC3"),
        board<Mmc3, Mmc3Variant::txsrom>(118, "TxSROM"),
        board<Mmc3, Mmc3Variant::tqrom>(119, "TQROM").chr_ram_even_with_rom(k8K),
    };
}

}  // namespace devsim
