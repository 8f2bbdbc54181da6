// Nintendo's mapper chips as the dumper sees them: MMC1 and MMC3 board
// variants, MMC6, the MMC2/MMC4 latches and the MMC5.

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

namespace {


// Selects register reg through 0x8000, with mode_bits ORed into the same byte, then loads value
// through 0x8001. The select must come first, because 0x8001 loads whichever register is selected.
void mmc3_set(CartridgeModel& c, uint8_t reg, uint8_t value, uint8_t mode_bits = 0) {
    c.write(0x8000, static_cast<uint8_t>(reg | mode_bits));
    c.write(0x8001, value);
}

}  // namespace

TEST(FamicomMmc1, PrgRamBanksThroughTheChrRegisters) {
    struct Board {
        const char* name;
        std::vector<uint8_t> image;
        uint8_t bank_bits[4];  // CHR bank 0 value selecting RAM bank 0-3
        int banks;
    } boards[] = {
        {"SOROM", make_nes2(1, 256, 0, {0, k8K, k8K}), {0x00, 0x08}, 2},
        {"SXROM", make_nes2(1, 512, 0, {0, 0, k32K}), {0x00, 0x04, 0x08, 0x0C}, 4},
    };
    for (const Board& b : boards) {
        SCOPED_TRACE(b.name);
        auto c = cart_from(b.image);
        // Every bank is written at both ends before any bank is read, so banks that shared storage
        // would show the later value. SOROM has two 8 KiB banks chosen by bit 3 of CHR bank 0.
        // SXROM has four, chosen by bits 2-3.
        for (int bank = 0; bank < b.banks; ++bank) {
            mmc1_load(*c, 0xA000, b.bank_bits[bank]);
            c->write(0x6000, static_cast<uint8_t>(0x40 + bank));
            c->write(0x7FFF, static_cast<uint8_t>(0x50 + bank));
        }
        for (int bank = 0; bank < b.banks; ++bank) {
            mmc1_load(*c, 0xA000, b.bank_bits[bank]);
            EXPECT_EQ(peek(*c, 0x6000), 0x40 + bank) << "bank " << bank;
            EXPECT_EQ(peek(*c, 0x7FFF), 0x50 + bank) << "bank " << bank;
        }
    }
}

TEST(FamicomMmc1, InFourKiBModeThePatternTableLastTouchedPicksTheRegister) {
    auto c = cart_from(make_nes2(1, 512, 0, {0, 0, k32K}));
    mmc1_load(*c, 0x8000, 0x1C);  // 4 KiB CHR
    mmc1_load(*c, 0xA000, 0x00);  // RAM bank 0, PRG outer bank 0
    mmc1_load(*c, 0xC000, 0x1C);  // RAM bank 3, PRG outer bank 1
    c->write(0x6000, 0x30);
    peek(*c, 0x1000);  // the PPU now looks at the right pattern table
    // With the upper pattern table touched last, the RAM bank comes from the 0xC000 register,
    // which holds 3. So bank 0's 0x30 is not seen, and the 0x33 below goes to bank 3.
    EXPECT_NE(peek(*c, 0x6000), 0x30);
    c->write(0x6000, 0x33);
    // 512 KiB is thirty-two 16 KiB banks. Outer bank 1 is the upper 256 KiB, whose last bank, 31,
    // is fixed at 0xC000. Touching 0x0000 later brings back outer bank 0 and its last bank, 15.
    expect_prg(*c, 0xC000, 31 * k16K, k16K);  // the outer bank follows CHR bank 1 too
    peek(*c, 0x0000);
    EXPECT_EQ(peek(*c, 0x6000), 0x30);
    expect_prg(*c, 0xC000, 15 * k16K, k16K);
}

TEST(FamicomMmc1, SnromDisablesRamThroughChrBit4AndSeromIsUnbanked) {
    auto sn = cart(1, 256, 0, true);
    // On SNROM, bit 4 of CHR bank 0 disables the RAM. Reads then give 0xFF and writes are dropped,
    // so 0x12 survives the write of 0x34.
    EXPECT_TRUE(ram_keeps(*sn, 0x6000, 0x12));
    mmc1_load(*sn, 0xA000, 0x10);
    EXPECT_EQ(peek(*sn, 0x6000), 0xFF);
    sn->write(0x6000, 0x34);
    mmc1_load(*sn, 0xA000, 0x00);
    EXPECT_EQ(peek(*sn, 0x6000), 0x12) << "a write while disabled must be lost";

    auto se = cart_from(make_nes2(1, 32, 32, {5}));
    // 0x0C selects PRG mode 3. There an ordinary MMC1 switches 16 KiB at 0x8000, and 0xE000 = 1
    // shows bank 1. Submapper 5 ignores this and keeps 32 KiB from offset 0.
    mmc1_load(*se, 0x8000, 0x0C);
    mmc1_load(*se, 0xE000, 0x01);
    expect_prg(*se, 0x8000, 0, k32K);
    auto ines = cart(1, 32, 32);  // without the submapper: an ordinary MMC1
    mmc1_load(*ines, 0x8000, 0x0C);
    mmc1_load(*ines, 0xE000, 0x01);
    expect_prg(*ines, 0x8000, k16K, k16K);
}

TEST(FamicomMmc1, ControlPicksTheNametables) {
    auto c = cart(1, 128, 128);
    // The two low control bits choose the arrangement, and the 0x0C in the upper bits keeps PRG
    // mode 3.
    const Nametables expected[4] = {kSingleScreen0, kSingleScreen1, kHorizontalArrangement, kVerticalArrangement};
    for (uint8_t m = 0; m < 4; ++m) {
        mmc1_load(*c, 0x8000, static_cast<uint8_t>(0x0C | m));
        EXPECT_EQ(nametables(*c), expected[m]) << "control bits " << int(m);
    }
}

TEST(FamicomMmc3, MirroringRegisterAndBatteryRam) {
    auto c = cart(4, 128, 128, true);
    c->write(0xA000, 0);
    EXPECT_EQ(nametables(*c), kHorizontalArrangement);
    c->write(0xA000, 1);
    EXPECT_EQ(nametables(*c), kVerticalArrangement);
    EXPECT_NE(c->describe().find("PRG RAM 8 KiB (battery)"), std::string::npos);
}

TEST(FamicomMmc3, Mmc6RamAt0x7000WithItsOwnEnables) {
    auto c = cart_from(make_nes2(4, 256, 256, {1, 0, k1K}));
    EXPECT_NE(c->describe().find("(MMC6)"), std::string::npos);
    EXPECT_EQ(peek(*c, 0x7000), 0xFF) << "disabled at power-on";
    c->write(0xA001, 0xF0);
    EXPECT_EQ(peek(*c, 0x7000), 0xFF) << "0xA001 is ignored while 0x8000 bit 5 is clear";

    // 0x20 sets bit 5 of 0x8000. After that, 0xA001 = 0xF0 sets all four enable bits, so both
    // halves can be read and written.
    c->write(0x8000, 0x20);
    c->write(0xA001, 0xF0);
    c->write(0x7000, 0x11);
    // 0x7000 and 0x7200 start the two 512-byte halves that 0xA001 controls separately. Each half
    // repeats every 1 KiB.
    c->write(0x7200, 0x22);
    EXPECT_EQ(read(*c, 0x7000, 1)[0], 0x11);
    EXPECT_EQ(peek(*c, 0x7C00), 0x11) << "1 KiB mirrored through 0x7000-0x7FFF";
    EXPECT_EQ(peek(*c, 0x7E00), 0x22);
    EXPECT_EQ(read(*c, 0x6000, 0x1000), std::vector<uint8_t>(0x1000, 0xFF)) << "0x6000-0x6FFF is open bus";

    struct Case {
        uint8_t protect;
        uint8_t low, high;  // what 0x7000 and 0x7200 read after trying to write 0x33 to both
    } cases[] = {
        {0xA0, 0x11, 0x22},  // both readable, neither writable
        {0x20, 0x11, 0x00},  // only the low half readable: the high half reads 0
        {0x70, 0x33, 0x00},  // high half write-enabled but not readable: not writable
        {0x00, 0xFF, 0xFF},  // nothing readable: open bus
    };
    // Bits 7 and 6 let the high half be read and written, and bits 5 and 4 do the same for the low
    // half. As 0x70 shows, a write also needs the read bit. After each case 0xF0 and the rewrites
    // put back 0x11 and 0x22, so every case starts alike.
    for (const Case& k : cases) {
        c->write(0xA001, k.protect);
        c->write(0x7000, 0x33);
        c->write(0x7200, 0x33);
        EXPECT_EQ(peek(*c, 0x7000), k.low) << "0xA001 = " << std::hex << int(k.protect);
        EXPECT_EQ(peek(*c, 0x7200), k.high) << "0xA001 = " << std::hex << int(k.protect);
        c->write(0xA001, 0xF0);
        c->write(0x7000, 0x11);
        c->write(0x7200, 0x22);
    }

    c->write(0x8000, 0x00);  // RAM disabled: the chip clears 0xA001
    c->write(0x8000, 0x20);
    EXPECT_EQ(peek(*c, 0x7000), 0xFF);

    mmc3_set(*c, 6, 9, 0x20);  // bit 5 leaves the banking alone
    expect_prg(*c, 0x8000, 9 * k8K, k8K);
}

TEST(FamicomMmc3, TxsromNametablesFollowChrBit7) {
    auto c = cart(118, 128, 128);
    // R0's bit 7 sends nametables 0 and 1 to page 1. R1 = 0x02 has bit 7 clear, which sends
    // nametables 2 and 3 to page 0.
    mmc3_set(*c, 0, 0x80);
    mmc3_set(*c, 1, 0x02);
    EXPECT_EQ(nametables(*c), (Nametables{1, 1, 0, 0}));
    expect_chr(*c, 0, 0, k2K);  // bit 7 is no CHR line on a 128 KiB board
    c->write(0xA000, 1);
    EXPECT_EQ(nametables(*c), (Nametables{1, 1, 0, 0})) << "0xA000 does nothing";

    // With 0x80 (CHR inversion), the 1 KiB registers R2-R5 cover 0x0000-0x0FFF, one per nametable.
    // 0x84 and 0x86 give page 1, and 0x05 and 0x07 give page 0.
    mmc3_set(*c, 2, 0x84, 0x80);
    mmc3_set(*c, 3, 0x05, 0x80);
    mmc3_set(*c, 4, 0x86, 0x80);
    mmc3_set(*c, 5, 0x07, 0x80);
    EXPECT_EQ(nametables(*c), (Nametables{1, 0, 1, 0})) << "inverted: R2-R5 serve 0x0000-0x0FFF";
}

TEST(FamicomMmc3, TqromMixesChrRomAndRam) {
    auto c = cart(119, 128, 64);
    EXPECT_NE(c->describe().find("CHR ROM 64 KiB, CHR RAM 8 KiB"), std::string::npos);
    // Bit 6 of a CHR value selects RAM. R2 = 0x40 and R3 = 0x41 map RAM pages 0 and 1 at 0x1000
    // and 0x1400, while R4 = 0x05 stays ROM bank 5.
    mmc3_set(*c, 2, 0x40);
    mmc3_set(*c, 3, 0x41);
    mmc3_set(*c, 4, 0x05);
    c->write(0x1000, 0x55);
    c->write(0x1400, 0x66);
    EXPECT_EQ(peek(*c, 0x1000), 0x55);
    EXPECT_EQ(peek(*c, 0x1400), 0x66);
    expect_chr(*c, 0x1800, 5 * k1K, k1K);
    mmc3_set(*c, 2, 0x01);
    expect_chr(*c, 0x1000, 1 * k1K, k1K);
    c->write(0x1000, 0x77);  // ROM: lost
    mmc3_set(*c, 2, 0x40);
    EXPECT_EQ(peek(*c, 0x1000), 0x55);
    mmc3_set(*c, 5, 0x48);  // RAM pages wrap in 8 KiB: 0x48 is page 0
    EXPECT_EQ(peek(*c, 0x1C00), 0x55);
}

// Reading a whole pattern table passes tiles FD and FE and so moves the
// latches; these tables look at the first 256 bytes of a bank instead.
TEST(FamicomMmc2, LatchesSwitchOnTilesFdAndFe) {
    constexpr uint32_t n = 0x100;
    // With 128 KiB, 0xA000-0xFFFF hold the last three 8 KiB banks, 13 to 15. 0xB000 and 0xC000
    // hold the FD and FE banks for 0x0000 (1 and 2). 0xD000 and 0xE000 hold them for 0x1000 (3 and
    // 4). The latches hold FE at power-on, so banks 2 and 4 are mapped.
    auto c = cart(9, 128, 128);
    // Latch 0 switches at 0x0FD8 and 0x0FE8 but not at 0x0FE9. So the single read from 0x0FD0
    // takes 9 bytes up to 0x0FD8 from bank 2, then 15 bytes plus 0x0FE8 from bank 1, and from
    // 0x0FE9 on returns to bank 2.
    run_steps(*c, {
                      {"registers; latches hold FE", {{0xA000, 5}, {0xB000, 1}, {0xC000, 2}, {0xD000, 3}, {0xE000, 4}},
                       {prg(0x8000, k8K, 5 * k8K), prg(0xA000, 3 * k8K, 13 * k8K), chr(0, n, 2 * k4K),
                        chr(0x1000, n, 4 * k4K)}},
                      // A read that triggers a latch still comes from the old bank.
                      {"0x0FD8 sets latch 0 to FD", {}, {chr(0x0FD8, 1, 2 * k4K + 0xFD8), chr(0, n, 1 * k4K)}},
                      {"MMC2 latch 0 only on the tile's first row", {}, {chr(0x0FE9, 1, k4K + 0xFE9), chr(0, n, k4K)}},
                      {"0x0FE8 sets it back", {}, {chr(0x0FE8, 1, k4K + 0xFE8), chr(0, n, 2 * k4K)}},
                      {"latch 1 on every row of FD", {}, {chr(0x1FDB, 1, 4 * k4K + 0xFDB), chr(0x1000, n, 3 * k4K)}},
                      {"and of FE", {}, {chr(0x1FEF, 1, 3 * k4K + 0xFEF), chr(0x1000, n, 4 * k4K)}},
                      {"one read of 0x0FD0-0x0FEF switches twice on the way",
                       {},
                       {chr(0x0FD0, 0x09, 2 * k4K + 0xFD0), chr(0x0FD9, 0x0F, 1 * k4K + 0xFD9),
                        chr(0x0FE8, 0x01, 1 * k4K + 0xFE8), chr(0x0FE9, 0x07, 2 * k4K + 0xFE9)}},
                      {"both registers of a latch alike: one read gives the pattern space",
                       {{0xB000, 6}, {0xC000, 6}, {0xD000, 7}, {0xE000, 7}},
                       {chr(0, k4K, 6 * k4K), chr(0x1000, k4K, 7 * k4K)}},
                  });
    c->write(0xF000, 1);
    EXPECT_EQ(nametables(*c), kVerticalArrangement);
    c->write(0xF000, 0);
    EXPECT_EQ(nametables(*c), kHorizontalArrangement);
}

TEST(FamicomMmc2, Mmc4Has16KiBBanksRamAndWholeTileLatches) {
    constexpr uint32_t n = 0x100;
    // The MMC4 with 256 KiB: 0xA000 picks 16 KiB bank 3, and 0xC000 stays on 15, the last of
    // sixteen.
    auto c = cart(10, 256, 128, true);
    EXPECT_TRUE(ram_keeps(*c, 0x6000, 0x42));
    run_steps(*c, {
                      {"16 KiB PRG", {{0xA000, 3}, {0xB000, 1}, {0xC000, 2}},
                       {prg(0x8000, k16K, 3 * k16K), prg(0xC000, k16K, 15 * k16K), chr(0, n, 2 * k4K)}},
                      {"latch 0 on any row of FD", {}, {chr(0x0FDD, 1, 2 * k4K + 0xFDD), chr(0, n, 1 * k4K)}},
                      {"and of FE", {}, {chr(0x0FEA, 1, 1 * k4K + 0xFEA), chr(0, n, 2 * k4K)}},
                  });
}

TEST(FamicomMmc5, PrgModes) {
    auto c = cart(5, 512, 256);
    // 512 KiB is sixty-four 8 KiB banks, so 0xFF lands on 63. Wider banks clear low bits of the
    // value: mode 2's 0x85 gives 16 KiB from bank 4, mode 1's 0x8B gives 10, and mode 0's 0x8B
    // gives 8. In mode 2, 0xE000 keeps 0x84 written to 0x5117 in mode 3.
    run_steps(*c, {
                      {"power-on: mode 3, every bank register 0xFF", {},
                       {prg(0x8000, k8K, 63 * k8K), prg(0xA000, k8K, 63 * k8K), prg(0xC000, k8K, 63 * k8K),
                        prg(0xE000, k8K, 63 * k8K)}},
                      {"mode 3: four 8 KiB banks", {{0x5114, 0x81}, {0x5115, 0x82}, {0x5116, 0x83}, {0x5117, 0x84}},
                       {prg(0x8000, k8K, 1 * k8K), prg(0xA000, k8K, 2 * k8K), prg(0xC000, k8K, 3 * k8K),
                        prg(0xE000, k8K, 4 * k8K)}},
                      {"mode 2: 0x5115 16 KiB (bit 0 ignored), 0x5116 and 0x5117 8 KiB",
                       {{0x5100, 2}, {0x5115, 0x85}, {0x5116, 0x87}},
                       {prg(0x8000, k16K, 4 * k8K), prg(0xC000, k8K, 7 * k8K), prg(0xE000, k8K, 4 * k8K)}},
                      {"mode 1: 0x5115 and 0x5117 16 KiB", {{0x5100, 1}, {0x5117, 0x8B}},
                       {prg(0x8000, k16K, 4 * k8K), prg(0xC000, k16K, 10 * k8K)}},
                      {"mode 0: 0x5117 32 KiB (bits 0-1 ignored)", {{0x5100, 0}, {0x5117, 0x8B}},
                       {prg(0x8000, k32K, 8 * k8K)}},
                      {"0x5117 is ROM even without bit 7", {{0x5117, 0x04}}, {prg(0x8000, k32K, 4 * k8K)}},
                  });
}

TEST(FamicomMmc5, PrgRamBanksChipsAndProtect) {
    // Bank value v was written 0x10 + v; what each bank reads back afterwards
    // (banks sharing a page show the last write, banks without a chip open bus).
    struct Board {
        const char* name;
        Nes2Extras header;
        uint8_t reads[8];
    } boards[] = {
        {"EKROM 8 KiB", {0, 0, k8K}, {0x13, 0x13, 0x13, 0x13, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"ETROM 16 KiB, two chips", {0, k8K, k8K}, {0x13, 0x13, 0x13, 0x13, 0x17, 0x17, 0x17, 0x17}},
        {"EWROM 32 KiB", {0, 0, k32K}, {0x10, 0x11, 0x12, 0x13, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"64 KiB, two chips", {0, 0, 2 * k32K}, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}},
    };
    for (const Board& b : boards) {
        SCOPED_TRACE(b.name);
        auto c = cart_from(make_nes2(5, 128, 128, b.header));
        c->write(0x5113, 0);
        c->write(0x6000, 0x99);
        EXPECT_NE(peek(*c, 0x6000), 0x99) << "protected at power-on";
        // 0x5102 = 2 together with 0x5103 = 1 lifts the protection. Writing 0 to 0x5103 below
        // brings it back.
        c->write(0x5102, 0x02);
        c->write(0x5103, 0x01);
        for (uint8_t bank = 0; bank < 8; ++bank) {
            c->write(0x5113, bank);
            c->write(0x6000, static_cast<uint8_t>(0x10 + bank));
        }
        for (uint8_t bank = 0; bank < 8; ++bank) {
            c->write(0x5113, bank);
            EXPECT_EQ(peek(*c, 0x6000), b.reads[bank]) << "bank " << int(bank);
        }
        c->write(0x5103, 0x00);
        c->write(0x5113, 0);
        const uint8_t before = peek(*c, 0x6000);
        c->write(0x6000, static_cast<uint8_t>(before + 1));
        EXPECT_EQ(peek(*c, 0x6000), before) << "protected again";
    }

    // RAM in the ROM windows: bit 7 clear maps RAM, written through there.
    auto c = cart_from(make_nes2(5, 128, 128, {0, 0, k32K}));
    c->write(0x5102, 0x02);
    c->write(0x5103, 0x01);
    c->write(0x5113, 1);
    // RAM bank 1 gets 0xAB through 0x6000. 0x5114 = 0x01, with bit 7 clear, maps the same RAM bank
    // at 0x8000. The write at 0x8001 then shows at 0x6001, because 0x5113 still selects bank 1.
    c->write(0x6000, 0xAB);
    c->write(0x5114, 0x01);
    EXPECT_EQ(peek(*c, 0x8000), 0xAB);
    c->write(0x8001, 0xCD);
    EXPECT_EQ(peek(*c, 0x6001), 0xCD);
    c->write(0x5114, 0x81);
    expect_prg(*c, 0x8000, 1 * k8K, k8K);
}

TEST(FamicomMmc5, ChrModesAndTheLastWrittenSet) {
    auto c = cart(5, 512, 512);
    std::vector<std::pair<uint16_t, uint8_t>> set_a, set_b;
    for (uint8_t i = 0; i < 8; ++i) set_a.push_back({static_cast<uint16_t>(0x5120 + i), static_cast<uint8_t>(10 + i)});
    for (uint8_t i = 0; i < 4; ++i) set_b.push_back({static_cast<uint16_t>(0x5128 + i), static_cast<uint8_t>(20 + i)});
    // In 2, 4 and 8 KiB modes a value counts whole windows, so 11 in 0x5121 means 11 × 2 KiB.
    // 0x5130 = 1 supplies the upper bits of the later 0x5120 write: 1 × 0x100 + 5 = 0x105.
    run_steps(*c, {
                      {"1 KiB mode, set A", set_a,
                       {chr(0, k1K, 10 * k1K), chr(0x0400, k1K, 11 * k1K), chr(0x1C00, k1K, 17 * k1K)}},
                      {"set B written last: 0x5128-0x512B for both halves", set_b,
                       {chr(0, k1K, 20 * k1K), chr(0x0C00, k1K, 23 * k1K), chr(0x1000, k1K, 20 * k1K),
                        chr(0x1C00, k1K, 23 * k1K)}},
                      {"a set A write brings set A back", {{0x5127, 17}},
                       {chr(0, k1K, 10 * k1K), chr(0x1C00, k1K, 17 * k1K)}},
                      {"2 KiB mode: 0x5121, 0x5123, 0x5125, 0x5127 in 2 KiB units", {{0x5101, 2}},
                       {chr(0, k2K, 11 * k2K), chr(0x0800, k2K, 13 * k2K), chr(0x1800, k2K, 17 * k2K)}},
                      {"4 KiB mode: 0x5123 and 0x5127", {{0x5101, 1}},
                       {chr(0, k4K, 13 * k4K), chr(0x1000, k4K, 17 * k4K)}},
                      {"8 KiB mode: 0x5127", {{0x5101, 0}, {0x5127, 3}}, {chr(0, k8K, 3 * k8K)}},
                      {"0x5130 gives later writes their upper bits", {{0x5101, 3}, {0x5130, 1}, {0x5120, 5}},
                       {chr(0, k1K, 0x105 * k1K)}},
                  });
    // 0x5105 holds two bits per nametable, starting from the lowest pair. 0xE4 splits into 0, 1,
    // 2, 3, and 0x50 into 0, 0, 1, 1.
    c->write(0x5105, 0xE4);
    EXPECT_EQ(nametables(*c), (Nametables{0, 1, 2, 3}));
    c->write(0x5105, 0x50);
    EXPECT_EQ(nametables(*c), kVerticalArrangement);
}

TEST(FamicomMmc1, Mmc1aKeepsItsRamAndLetsBit3DriveA17) {
    struct Case {
        int mapper;
        uint8_t control, prg;
        uint32_t low, high;  // 16 KiB banks at 0x8000, 0xC000
        bool ram;
    } cases[] = {
        {155, 0x0C, 0x12, 2, 7, true},  {1, 0x0C, 0x12, 2, 15, false},
        {155, 0x08, 0x1A, 8, 10, true}, {1, 0x08, 0x1A, 0, 10, false},
        {155, 0x0C, 0x02, 2, 15, true},
    };
    // Mode 3 (0x0C) takes the 0x8000 bank from the low four bits, so 0x12 gives 2, and mapper 1
    // fixes 0xC000 to 15, the last of sixteen. Mode 2 (0x08) switches 0xC000 instead, so 0x1A
    // gives 10. On 155, 0x1A also moves the fixed 0x8000 bank to 8, the first of the upper 128
    // KiB. With bit 4 set, 155 keeps its RAM and mapper 1 loses it.
    for (const Case& k : cases) {
        SCOPED_TRACE("mapper " + std::to_string(k.mapper) + " PRG register " + std::to_string(k.prg));
        auto c = cart(k.mapper, 256, 128, true);
        mmc1_load(*c, 0x8000, k.control);
        mmc1_load(*c, 0xE000, k.prg);
        expect_prg(*c, 0x8000, k.low * k16K, k16K);
        expect_prg(*c, 0xC000, k.high * k16K, k16K);
        EXPECT_EQ(ram_keeps(*c, 0x6000, 0x5A), k.ram);
    }
}

TEST(FamicomMmc1, NesEventHoldsItsFirst32KiBUntilTheTimerBitGoesLowThenHigh) {
    auto c = cart(105, 256, 0);
    const auto locked = [&](const char* what) { run_steps(*c, {{what, {}, {prg(0x8000, k32K, 0)}}}); };
    locked("power-on");
    mmc1_load(*c, 0xA000, 0x14);
    locked("bit 4 high without a low first");
    mmc1_load(*c, 0xA000, 0x04);
    locked("bit 4 low");
    mmc1_load(*c, 0xA000, 0x14);
    // Once unlocked, bits 1-2 of 0x14 (here 2) pick the first chip's 32 KiB bank.
    run_steps(*c, {{"unlocked: the first chip's 32 KiB bank 2", {}, {prg(0x8000, k32K, 2 * k32K)}}});
    // 0x18 sets bit 3, which selects the second chip, banked in 16 KiB as on MMC1. 0xE000 = 3
    // gives bank 11, bank 3 of the upper 128 KiB, and 15 stays fixed at 0xC000.
    mmc1_load(*c, 0xA000, 0x18);
    mmc1_load(*c, 0xE000, 0x03);
    run_steps(*c, {{"bit 3: the second chip, banked as MMC1", {},
                    {prg(0x8000, k16K, 11 * k16K), prg(0xC000, k16K, 15 * k16K)}}});
    EXPECT_TRUE(ram_keeps(*c, 0x6000, 0x42)) << "8 KiB of PRG RAM, not switched by the CHR lines";
    EXPECT_TRUE(ram_keeps(*c, 0x1FFF, 0x43)) << "8 KiB of CHR RAM";
    mmc1_load(*c, 0xE000, 0x13);
    EXPECT_FALSE(ram_keeps(*c, 0x6000, 0x44)) << "PRG register bit 4 disables the RAM";
    // After power_on the lock is back, so bit 4 has to go low and then high again.
    c->power_on(0);
    locked("locked again after power-on");
}

TEST(FamicomMmc3, NesQjPicksA128KiBGameWhereTheRamWas) {
    auto c = cart(47, 256, 256);
    // 0x6000 = 1 is written before the RAM is enabled, so it is ignored and 0xE000 stays on 15,
    // the last bank of block 0.
    c->write(0x6000, 1);
    // 0xA001 = 0x80 enables the register, and 0x7FFF = 1 selects block 1. R6 = 0x12 keeps its low
    // four bits, putting 16 + 2 at 0x8000, while 0xE000 moves to 31 and CHR starts at 128 KiB.
    // 0xA001 = 0xC0 adds write protection, so the 0 at 0x6000 is dropped.
    run_steps(*c, {{"the register needs the RAM enabled", {}, {prg(0xE000, k8K, 15 * k8K)}},
                   {"block 1", {{0xA001, 0x80}, {0x7FFF, 1}, {0x8000, 6}, {0x8001, 0x12}},
                    {prg(0x8000, k8K, (16 + 2) * k8K), prg(0xE000, k8K, 31 * k8K), chr(0x0000, k1K, 128 * k1K)}},
                   {"write-protected: ignored", {{0xA001, 0xC0}, {0x6000, 0}}, {prg(0xE000, k8K, 31 * k8K)}},
                   {"no RAM", {{0xA001, 0x80}}, {open_bus(0x6000, 16)}}});
}

TEST(FamicomMmc3, PalZzOuterRegister) {
    struct Case {
        uint8_t q, r6;
        uint32_t at_8000, at_e000, chr_half;  // 8 KiB banks; CHR 128 KiB half
    } cases[] = {{0, 0x0B, 3, 7, 0}, {2, 0x0B, 3, 7, 0}, {3, 0x0B, 11, 15, 0},
                 {4, 0x0B, 27, 31, 1}, {4, 0x03, 19, 31, 1}, {7, 0x03, 27, 31, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE("Q " + std::to_string(k.q) + " R6 " + std::to_string(k.r6));
        // 0xA001 = 0x80 lets Q reach the 0x6000 register, and R6 then picks the 8 KiB bank at
        // 0x8000. Q 0 and Q 2 give the same banks, and Q 4 and 7 also move CHR to its second 128
        // KiB. No RAM answers at 0x6000 afterwards.
        auto c = cart(37, 256, 256);
        run_steps(*c, {{"", {{0xA001, 0x80}, {0x6000, k.q}, {0x8000, 6}, {0x8001, k.r6}},
                        {prg(0x8000, k8K, k.at_8000 * k8K), prg(0xE000, k8K, k.at_e000 * k8K),
                         chr(0x0000, k1K, k.chr_half * 128 * k1K), open_bus(0x6000, 4)}}});
    }
}
