/*
 * Declares one factory per board model, each turning the cartridge's memory and the setup taken
 * from the header into an owning Mapper. All of them share the BoardFactory signature, so a table
 * row can hold a plain function pointer. make_board turns any board whose constructor takes just
 * those two arguments into such a factory. FamicomCartridge calls power_on on each new Mapper
 * right after creating it, and again on each later power-on, so a board's start-up layout is set
 * in power_on.
 */
#pragma once
// The board models, one factory per board; mapper_table.cpp lists them with
// their mapper numbers.

#include "model/famicom/mapper.h"

namespace devsim {

using BoardFactory = std::unique_ptr<Mapper> (*)(CartridgeMemory& memory, const BoardSetup& setup);

// Board must derive from Mapper, since unique_ptr<Board> has to convert to unique_ptr<Mapper>, and
// it must have a constructor taking exactly (memory, setup). Unlike the make_board in
// board_rows.h, this one passes no further constructor arguments.
template <class Board>
std::unique_ptr<Mapper> make_board(CartridgeMemory& memory, const BoardSetup& setup) {
    // FamicomCartridge's constructor reaches every factory with its own memory_ member, and
    // size_memories has already set the RAM sizes by then, so a board constructor sees the final
    // PRG and CHR RAM vectors.
    return std::make_unique<Board>(memory, setup);
}

// nrom.cpp
std::unique_ptr<Mapper> make_nrom(CartridgeMemory& memory, const BoardSetup& setup);
// uxrom.cpp: 2 UxROM, 94 UN1ROM, 180 UNROM with the first bank fixed
std::unique_ptr<Mapper> make_uxrom(CartridgeMemory& memory, const BoardSetup& setup);
// In uxrom.cpp's UN1ROM the bank comes from latch bits 2-4: a write of 0x14 selects bank 5, and at
// most eight 16 KiB banks can be reached.
std::unique_ptr<Mapper> make_un1rom(CartridgeMemory& memory, const BoardSetup& setup);
// Bank 0 stays at 0x8000 and the latch's low three bits pick the bank at 0xC000, so writing 0x0D
// gives bank 5, just as 0x05 does.
std::unique_ptr<Mapper> make_unrom_180(CartridgeMemory& memory, const BoardSetup& setup);
// cnrom.cpp: 3 CNROM, 185 CNROM with CHR enabled by one value, 13 CPROM
std::unique_ptr<Mapper> make_cnrom(CartridgeMemory& memory, const BoardSetup& setup);
// A 185 board keeps one 8 KiB CHR bank and shows it only while latch bits 0-1 equal the value its
// submapper names (submapper 6 wants 2). An image without submapper 4-7 hits a not_emulated row
// instead, and kNeedsSubmapper185 is its error text, read on after "mapper 185 ".
std::unique_ptr<Mapper> make_cnrom_185(CartridgeMemory& memory, const BoardSetup& setup);
// CPROM's CHR is 16 KiB of RAM: 0x0000 always shows page 0, and 0x1000 shows the page in latch
// bits 0-1.
std::unique_ptr<Mapper> make_cprom(CartridgeMemory& memory, const BoardSetup& setup);
// axrom.cpp
std::unique_ptr<Mapper> make_axrom(CartridgeMemory& memory, const BoardSetup& setup);
// gnrom.cpp: 11 Color Dreams, 34 BNROM, 66 GxROM, 79 NINA-03/06
std::unique_ptr<Mapper> make_color_dreams(CartridgeMemory& memory, const BoardSetup& setup);
// BNROM uses the whole latch as the 32 KiB bank number, with CHR unbanked.
std::unique_ptr<Mapper> make_bnrom(CartridgeMemory& memory, const BoardSetup& setup);
// On GxROM a latch of 0x21 gives PRG bank 2 (bits 4-5) and CHR bank 1 (bits 0-1).
std::unique_ptr<Mapper> make_gxrom(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_nina03(CartridgeMemory& memory, const BoardSetup& setup);
// nina001.cpp: 34 NINA-001/002
std::unique_ptr<Mapper> make_nina001(CartridgeMemory& memory, const BoardSetup& setup);
// camerica.cpp: 71 BF909x, 232 Quattro
std::unique_ptr<Mapper> make_camerica(CartridgeMemory& memory, const BoardSetup& setup);
// Quattro banks in 64 KiB blocks: writes to 0x8000-0xBFFF set the block from bits 3-4, and writes
// to 0xC000-0xFFFF set the page. Block 2 with page 1 maps bank 9 at 0x8000 and bank 11, the
// block's last, at 0xC000.
std::unique_ptr<Mapper> make_quattro(CartridgeMemory& memory, const BoardSetup& setup);
// mmc1.cpp
std::unique_ptr<Mapper> make_mmc1(CartridgeMemory& memory, const BoardSetup& setup);
// mmc3.cpp: 4 MMC3 and MMC6, 118 TxSROM, 119 TQROM
std::unique_ptr<Mapper> make_mmc3(CartridgeMemory& memory, const BoardSetup& setup);
// MMC6 shares mapper number 4 with MMC3, so its row tells the two apart with a test of the image,
// and board_rows.h puts such testing rows first.
std::unique_ptr<Mapper> make_mmc6(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_txsrom(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_tqrom(CartridgeMemory& memory, const BoardSetup& setup);
// namco108.cpp: 206 and its rewirings 76, 88, 95, 154
std::unique_ptr<Mapper> make_namco108(CartridgeMemory& memory, const BoardSetup& setup);
// One factory each for the rewirings numbered 76, 88, 95 and 154.
std::unique_ptr<Mapper> make_namcot3446(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_namcot3443(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_namcot3425(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_namcot3453(CartridgeMemory& memory, const BoardSetup& setup);
// mmc2.cpp: 9 MMC2, 10 MMC4
std::unique_ptr<Mapper> make_mmc2(CartridgeMemory& memory, const BoardSetup& setup);
// In board_rows.h's scheme MMC4 is the MMC2 class built with one extra true argument.
std::unique_ptr<Mapper> make_mmc4(CartridgeMemory& memory, const BoardSetup& setup);
// rambo1.cpp: 64 RAMBO-1, 158 Tengen 800037
std::unique_ptr<Mapper> make_rambo1(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_tengen800037(CartridgeMemory& memory, const BoardSetup& setup);
// What an image of mapper 185 without its submapper lacks.
extern const char* const kNeedsSubmapper185;

// mmc5.cpp
std::unique_ptr<Mapper> make_mmc5(CartridgeMemory& memory, const BoardSetup& setup);
// homebrew.cpp: 28 Action 53, 30 UNROM 512
std::unique_ptr<Mapper> make_action53(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_unrom512(CartridgeMemory& memory, const BoardSetup& setup);

// vrc2_vrc4.cpp: 21, 22, 23, 25 (the board's wiring from mapper and submapper)
BoardFactory make_vrc2_vrc4(uint16_t mapper);
// vrc1_vrc3.cpp: 75 VRC1, 73 VRC3
std::unique_ptr<Mapper> make_vrc1(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_vrc3(CartridgeMemory& memory, const BoardSetup& setup);
// vrc6.cpp: 24 VRC6a, 26 VRC6b
std::unique_ptr<Mapper> make_vrc6a(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_vrc6b(CartridgeMemory& memory, const BoardSetup& setup);
// vrc7.cpp: 85
std::unique_ptr<Mapper> make_vrc7(CartridgeMemory& memory, const BoardSetup& setup);
// fme7.cpp: 69 FME-7, 5A, 5B
std::unique_ptr<Mapper> make_fme7(CartridgeMemory& memory, const BoardSetup& setup);
// sunsoft.cpp: 184 Sunsoft-1, 89 and 93 Sunsoft-2, 67 Sunsoft-3, 68 Sunsoft-4
std::unique_ptr<Mapper> make_sunsoft1(CartridgeMemory& memory, const BoardSetup& setup);
// Sunsoft-2 has two factories because it appears under two mapper numbers.
std::unique_ptr<Mapper> make_sunsoft2_89(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_sunsoft2_93(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_sunsoft3(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_sunsoft4(CartridgeMemory& memory, const BoardSetup& setup);
// namco163.cpp: 19 Namco 129/163
std::unique_ptr<Mapper> make_namco163(CartridgeMemory& memory, const BoardSetup& setup);
// namco175_340.cpp: 210 Namco 175 and 340
std::unique_ptr<Mapper> make_namco175_340(CartridgeMemory& memory, const BoardSetup& setup);
// bandai_fcg.cpp: 16 FCG-1/2 and LZ93D50, 153 with RAM, 159 with a 24C01
std::unique_ptr<Mapper> make_bandai_fcg(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_bandai_lz93d50_ram(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_bandai_lz93d50_24c01(CartridgeMemory& memory, const BoardSetup& setup);
// unrom_cnrom.cpp: 70, 152 (Bandai), 78 (Jaleco JF-16, Irem)
std::unique_ptr<Mapper> make_bandai_70(CartridgeMemory& memory, const BoardSetup& setup);
// A latch of 0xA3 on 152 gives PRG bank 2 (bits 4-6), CHR bank 3 and CIRAM page 1 (bit 7). On 70,
// which keeps soldered nametables, the same value reads bits 4-7 as PRG bank 10.
std::unique_ptr<Mapper> make_bandai_152(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_mapper78(CartridgeMemory& memory, const BoardSetup& setup);
// jaleco_ss88006.cpp: 18
std::unique_ptr<Mapper> make_ss88006(CartridgeMemory& memory, const BoardSetup& setup);
// jaleco.cpp: 72 JF-17, 92 JF-19, 86 JF-13, 87 J87, 101, 140 JF-11/JF-14
std::unique_ptr<Mapper> make_jf17(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_jf19(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_jf13(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_j87(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_j87_in_order(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_jf11(CartridgeMemory& memory, const BoardSetup& setup);
// taito_tc0190.cpp: 33 TC0190/TC0350, 48 TC0690
std::unique_ptr<Mapper> make_taito_tc0190(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_taito_tc0690(CartridgeMemory& memory, const BoardSetup& setup);
// taito_x1.cpp: 80 X1-005, 207 X1-005 with CIRAM A10 from CHR, 82 X1-017
std::unique_ptr<Mapper> make_taito_x1_005(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_taito_x1_005_ciram(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_taito_x1_017(CartridgeMemory& memory, const BoardSetup& setup);
// irem.cpp: 32 G-101, 65 H3001, 77 Napoleon Senki, 97 TAM-S1
std::unique_ptr<Mapper> make_irem_g101(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_irem_h3001(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_irem_77(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_irem_tam_s1(CartridgeMemory& memory, const BoardSetup& setup);

// bandai/karaoke_studio.cpp: 188; bandai/oeka_kids.cpp: 96
std::unique_ptr<Mapper> make_karaoke_studio(CartridgeMemory& memory, const BoardSetup& setup);
// Oeka Kids splits 32 KiB of CHR RAM into two 16 KiB halves: with latch bit 2 set, 4 KiB page 4
// sits at 0x0000 and page 7 at 0x1000.
std::unique_ptr<Mapper> make_oeka_kids(CartridgeMemory& memory, const BoardSetup& setup);
// konami/vrc5.cpp: 547
std::unique_ptr<Mapper> make_vrc5(CartridgeMemory& memory, const BoardSetup& setup);
// sachen/: 148 SA-008-A, 150 SA-015, 141 8259A
std::unique_ptr<Mapper> make_sachen_sa008a(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_sachen_sa015(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_sachen_8259a(CartridgeMemory& memory, const BoardSetup& setup);
// ntdec/: 193 TC-112, 112 Asder
std::unique_ptr<Mapper> make_ntdec_tc112(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_ntdec_asder(CartridgeMemory& memory, const BoardSetup& setup);
// txc/txc_01_22000.cpp: 36
std::unique_ptr<Mapper> make_txc_01_22000(CartridgeMemory& memory, const BoardSetup& setup);
// ave/maxi15.cpp: 234
std::unique_ptr<Mapper> make_ave_maxi15(CartridgeMemory& memory, const BoardSetup& setup);
// unlicensed/: 144, 46, 228, 41, 168, 290, 113, 104
std::unique_ptr<Mapper> make_death_race(CartridgeMemory& memory, const BoardSetup& setup);
// These factories follow the numbers above in order, from 144 for Death Race through 104 for
// Golden Five.
std::unique_ptr<Mapper> make_rumble_station(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_action52(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_caltron(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_racermate(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_ntd03(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_hes_ntd8(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_golden_five(CartridgeMemory& memory, const BoardSetup& setup);

}  // namespace devsim
