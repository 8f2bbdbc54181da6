// Boards of smaller unlicensed makers: Death Race (144), Rumble Station (46),
// Action 52 (228), Caltron (41), RacerMate (168), BMC-NTD-03 (290), HES
// NTD-8 (113), Pegasus 5-in-1 (104), mapper 189. Writes at table_address(v)
// land where the ROM itself holds v, so boards with bus conflicts take v.

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

// Checks how the registers of each unlicensed board move the PRG and CHR windows. run_steps takes
// a list of named steps, each holding (address, value) writes and the windows expected after them.
// Steps run in order on one cartridge, so each step starts from the registers the previous step
// left. A step whose expected window stays the same shows that its write was ignored. The
// nametable checks between runs depend on which register write came last.
TEST(FamicomUnlicensed, DeathRaceLetsTheRomsBit0Win) {
    auto c = cart(144, 128, 128);
    // The latch splits like Color Dreams: 0x52 gives PRG 2 from bits 0-1 and CHR 5 from bits 4-7.
    // In the second step, 0x00 meets a ROM 0x33 and latches 0x01, because the ROM supplies bit 0,
    // so PRG is 1 and CHR is 0. In the third step, 0xFF meets 0x31 and the AND leaves 0x31, so PRG
    // is 1 and CHR is 3.
    run_steps(*c, {{"no conflict", {{table_address(0x52), 0x52}}, {prg(0x8000, k32K, 2 * k32K), chr(0, k8K, 5 * k8K)}},
                   {"bit 0 from the ROM", {{table_address(0x33), 0x00}}, {prg(0x8000, k32K, k32K), chr(0, k8K, 0)}},
                   {"other bits ANDed", {{table_address(0x31), 0xFF}}, {prg(0x8000, k32K, k32K), chr(0, k8K, 3 * k8K)}}});
}

TEST(FamicomUnlicensed, RumbleStationOuterAndInnerBanks) {
    auto c = cart(46, 1024, 1024);
    // The low nibble of the outer register picks a 64 KiB PRG block and its high nibble a 64 KiB
    // CHR block, so 0x21 gives PRG 1 × 2 = 2 and CHR 2 × 8 = 16. The inner 0x51 latches whole,
    // though the ROM holds 0 there. Its bit 0 adds to PRG (3) and its bits 4-6 add to CHR (16 + 5
    // = 21). With both registers at their top values, PRG is 15 × 2 + 1 = 31 and CHR is 15 × 8 + 7
    // = 127.
    run_steps(*c, {{"outer at 0x6000", {{0x7FFF, 0x21}}, {prg(0x8000, k32K, 2 * k32K), chr(0, k8K, 16 * k8K)}},
                   {"inner at 0x8000, no bus conflicts", {{table_address(0x00), 0x51}},
                    {prg(0x8000, k32K, 3 * k32K), chr(0, k8K, 21 * k8K)}},
                   {"the top blocks", {{0x6000, 0xFF}, {0x8000, 0x71}},
                    {prg(0x8000, k32K, 31 * k32K), chr(0, k8K, 127 * k8K)}}});
}

TEST(FamicomUnlicensed, Action52BanksFromTheAddress) {
    auto c = cart(228, 1536, 512);
    // A11-A14 pick the chip and A6-A10 pick the 16 KiB bank inside it: here chip 3, bank 5.
    const uint16_t chip3_bank5 = 0x8000 | (3 << 11) | (5 << 6);
    // With A5 clear, the low bit of bank 5 is dropped, so 16 KiB banks 4 and 5 of the chip fill
    // 0x8000-0xFFFF. Chip 3 starts at 2 × 512 KiB because the 1536 KiB image has no chip 2. With
    // A5 set, bank 5 shows in both halves. CHR is A3-A0 above D1-D0: (0x0F << 2) | 2 = 0x3E, while
    // the address of that same write picks chip 0, bank 0.
    run_steps(*c, {{"32 KiB: chip 3 is the image's third", {{chip3_bank5, 0}},
                    {prg(0x8000, k16K, 2 * 0x80000 + 4 * k16K), prg(0xC000, k16K, 2 * 0x80000 + 5 * k16K)}},
                   {"16 KiB twice", {{static_cast<uint16_t>(chip3_bank5 | 0x20), 0}},
                    {prg(0x8000, k16K, 2 * 0x80000 + 5 * k16K), prg(0xC000, k16K, 2 * 0x80000 + 5 * k16K)}},
                   {"CHR from A3-A0 and D1-D0", {{0x8000 | 0x0F, 0x02}}, {chr(0, k8K, 0x3E * k8K), prg(0x8000, k32K, 0)}},
                   {"chip 2 is missing", {{0x8000 | (2 << 11), 0}}, {open_bus(0x8000, 16), open_bus(0xFFF0, 16)}}});
    // The mirroring follows the address of the write, not its data: 0xA000 with data 0 still gives
    // kVerticalArrangement.
    c->write(0xA000, 0);
    EXPECT_EQ(nametables(*c), kVerticalArrangement);

    // With a single 256 KiB chip, chip 1 wraps onto chip 0. Bank 3 with its low bit dropped is 16
    // KiB bank 2, so the 32 KiB window starts at offset k32K.
    auto cheetahmen = cart(228, 256, 128);
    run_steps(*cheetahmen, {{"one chip: the others wrap", {{0x8000 | (1 << 11) | (3 << 6), 0}},
                             {prg(0x8000, k32K, k32K)}}});
}

TEST(FamicomUnlicensed, CaltronInnerLatchOnlyFromTheUpperBanks) {
    auto c = cart(41, 256, 128);
    // The outer register takes A0-A5 of the write: 0x2D gives PRG 5 from bits 0-2 and CHR outer 1
    // from bits 3-4, so CHR is 1 × 4 = 4. The inner 0xFF against a ROM 2 adds 2, giving 6. After
    // 0x6001 selects PRG 1 (bit 2 clear), the inner write of 3 is ignored, and CHR becomes outer 0
    // plus the held inner 2, which is 2.
    run_steps(*c, {{"outer through the address", {{0x6000 | 0x2D, 0}},
                    {prg(0x8000, k32K, 5 * k32K), chr(0, k8K, 4 * k8K)}},
                   {"inner, with bus conflicts", {{table_address(2), 0xFF}}, {chr(0, k8K, 6 * k8K)}},
                   {"from a lower bank the inner latch holds", {{0x6001, 0}, {table_address(3), 3}},
                    {prg(0x8000, k32K, k32K), chr(0, k8K, 2 * k8K)}},
                   {"0x6800 is no register", {{0x6800 | 0x07, 0}}, {prg(0x8000, k32K, k32K)}}});
    // The last outer write, 0x6001, had A5 clear, which gives the horizontal arrangement; 0x6020
    // sets A5.
    EXPECT_EQ(nametables(*c), kHorizontalArrangement);
    c->write(0x6020, 0);
    EXPECT_EQ(nametables(*c), kVerticalArrangement);
}

TEST(FamicomUnlicensed, RacerMateProtectsItsBatteryPages) {
    auto c = cart(168, 64, 0);
    EXPECT_NE(c->describe().find("CHR RAM 64 KiB"), std::string::npos);
    // Bits 6-7 of 0x83 put 16 KiB bank 2 at 0x8000, and 0xC000 stays on bank 3, the last of 64
    // KiB. The low nibble 3 is the CHR RAM page that ram_keeps sees at 0x1000, while 0x0000 stays
    // on page 0.
    run_steps(*c, {{"PRG bits 6-7", {{0x8000, 0x83}}, {prg(0x8000, k16K, 2 * k16K), prg(0xC000, k16K, 3 * k16K)}}});
    EXPECT_TRUE(ram_keeps(*c, 0x1000, 0x33)) << "page 3";
    EXPECT_TRUE(ram_keeps(*c, 0x0000, 0x44)) << "page 0";
    // Page 9 starts write-protected: its write is dropped and it reads 0xFF.
    c->write(0x8000, 0x09);
    EXPECT_FALSE(ram_keeps(*c, 0x1000, 0x55)) << "page 9 protected from power-on";
    EXPECT_EQ(peek(*c, 0x1000), 0xFF);
    // Bit 2 set at 0xF080 and then cleared at 0xF000 lifts the protection.
    c->write(0xF080, 0xFF);
    c->write(0xF000, 0x00);
    EXPECT_TRUE(ram_keeps(*c, 0x1000, 0x66)) << "unprotected by bit 2 going from 1 to 0";
    c->write(0x8000, 0x03);
    EXPECT_EQ(peek(*c, 0x1000), 0x33);
    // power_on protects page 9 again but does not clear it: after bit 2 goes from 1 to 0 through
    // 0xC000, the page still reads the 0x66 stored before.
    c->power_on(0);
    c->write(0x8000, 0x09);
    EXPECT_EQ(peek(*c, 0x1000), 0xFF) << "protected again";
    c->write(0xC000, 0x04);
    c->write(0xC000, 0x00);
    EXPECT_EQ(peek(*c, 0x1000), 0x66) << "kept its byte";
}

TEST(FamicomUnlicensed, Ntd03BanksFromTheAddress) {
    auto c = cart_from(make_nes2(290, 512, 256, {}));
    // The banks come from the address. A11-A14 = 5 is the 32 KiB PRG bank, and CHR is 2 × 8 + 3 =
    // 19 from A8-A9 and the low address bits. In the second write, A6 and A7 are set and 16 KiB
    // bank 5 × 2 + 1 = 11 fills both halves.
    run_steps(*c, {{"32 KiB", {{0x8000 | (5 << 11) | (1 << 10) | (2 << 8) | 3, 0}},
                    {prg(0x8000, k32K, 5 * k32K), chr(0, k8K, 19 * k8K)}},
                   {"16 KiB twice", {{0x8000 | (5 << 11) | 0xC0, 0}},
                    {prg(0x8000, k16K, 11 * k16K), prg(0xC000, k16K, 11 * k16K)}}});
    // The last write had A10 clear, which gives the horizontal arrangement.
    EXPECT_EQ(nametables(*c), kHorizontalArrangement);
}

TEST(FamicomUnlicensed, HesNtd8ExtendsNina03) {
    auto c = cart(113, 256, 128);
    // Tracing 0xE5: bits 3-5 give PRG 4, and bits 0-2 give CHR 5 plus 8 from bit 6, so CHR is 13.
    // 0x4200 has A8 clear and changes nothing. 0x08 at 0x5FFF gives PRG 1 and CHR 0.
    run_steps(*c, {{"0x4100", {{0x4100, 0xE5}}, {prg(0x8000, k32K, 4 * k32K), chr(0, k8K, 13 * k8K)}},
                   {"A8 clear: no register", {{0x4200, 0}}, {prg(0x8000, k32K, 4 * k32K)}},
                   {"0x5FFF", {{0x5FFF, 0x08}}, {prg(0x8000, k32K, k32K), chr(0, k8K, 0)}}});
    // Bit 7 of the last write, 0x08, is clear and gives the vertical arrangement; 0x80 sets it.
    EXPECT_EQ(nametables(*c), kVerticalArrangement);
    c->write(0x4100, 0x80);
    EXPECT_EQ(nametables(*c), kHorizontalArrangement);
}

TEST(FamicomUnlicensed, GoldenFiveOuterBankLocks) {
    auto c = cart(104, 1280, 0);
    // The 1280 KiB image is 80 banks of 16 KiB, in blocks of 16. Outer 2 with inner 5 gives 2 × 16
    // + 5 = 37 at 0x8000, and 0xC000 holds the last bank of the block, 2 × 16 + 15 = 47. Writing
    // 0x0B at 0xBFFF sets outer 3 and bit 3 locks it, so the later outer 1 is ignored: 3 × 16 + 5
    // = 53.
    run_steps(*c, {{"outer 2, inner 5", {{0x8000, 2}, {0xC000, 5}},
                    {prg(0x8000, k16K, 37 * k16K), prg(0xC000, k16K, 47 * k16K)}},
                   {"bit 3 locks", {{0xBFFF, 0x0B}, {0x8000, 1}}, {prg(0x8000, k16K, 53 * k16K)}}});
    c->power_on(0);
    // After power_on, outer 4 and inner 15 give 4 × 16 + 15 = 79. Outer 5 would start at bank 80,
    // past the end of the image, so it wraps to block 0, and that block's bank 15 shows at 0xC000.
    run_steps(*c, {{"power-on clears the lock", {{0x8000, 4}, {0xC000, 15}}, {prg(0x8000, k16K, 79 * k16K)}},
                   {"outer 5 wraps to the first game", {{0x8000, 5}}, {prg(0xC000, k16K, 15 * k16K)}}});
}

TEST(FamicomUnlicensed, ThunderWarriorTakesPrgFromItsOwnRegister) {
    auto c = cart(189, 128, 128);
    // 0x30 at 0x4120 gives 32 KiB bank 3 from the high nibble, and 0x02 at 0x7FFF gives bank 2
    // from the low nibble. MMC3 R6 leaves PRG alone, while R2 still maps 1 KiB bank 0x45 at
    // 0x1000.
    run_steps(*c, {{"either nibble", {{0x4120, 0x30}}, {prg(0x8000, k32K, 3 * k32K)}},
                   {"MMC3 PRG registers do nothing", {{0x8000, 6}, {0x8001, 0}}, {prg(0x8000, k32K, 3 * k32K)}},
                   {"the low nibble, at 0x7FFF", {{0x7FFF, 0x02}}, {prg(0x8000, k32K, 2 * k32K)}},
                   {"below 0x4120: no register", {{0x411F, 0x01}}, {prg(0x8000, k32K, 2 * k32K)}},
                   {"CHR as MMC3", {{0x8000, 2}, {0x8001, 0x45}}, {chr(0x1000, k1K, 0x45 * k1K)}}});
}

TEST(FamicomUnlicensed, Fk23cOuterBanksOverTheMmc3) {
    auto c = cart(176, 512, 512);
    run_steps(*c, {{"power-on: MMC3 in the first 512 KiB", {}, {prg(0x8000, k8K, 0), prg(0xE000, k8K, 63 * k8K)}},
                   {"256 KiB outer bank", {{0x5010, 1}, {0x5011, 0x10}},
                    {prg(0x8000, k8K, 32 * k8K), prg(0xE000, k8K, 63 * k8K)}},
                   {"NROM-256", {{0x5FF0, 4}, {0x5011, 0x06}}, {prg(0x8000, k32K, 96 * 1024)}},
                   {"NROM-128", {{0x5010, 3}, {0x5011, 0x05}},
                    {prg(0x8000, k16K, 10 * k8K), prg(0xC000, k16K, 10 * k8K)}},
                   {"UNROM: the latch at 0x8000, inner bank 7 at 0xC000", {{0x5010, 5}, {0x5011, 0x08}, {0x8000, 3}},
                    {prg(0x8000, k16K, 22 * k8K), prg(0xC000, k16K, 30 * k8K)}},
                   {"A4 clear: no register", {{0x5000, 0}}, {prg(0xC000, k16K, 30 * k8K)}},
                   {"MMC3 CHR in a 256 KiB outer bank", {{0x5010, 0}, {0x5012, 0x20}, {0x8000, 2}, {0x8001, 0x45}},
                    {chr(0x1000, k1K, (256 + 0x45) * k1K)}},
                   {"the MMC3 ignores A1 set", {{0x8002, 2}, {0x8003, 0x46}}, {chr(0x1000, k1K, (256 + 0x45) * k1K)}},
                   {"8 KiB CHR from the outer register", {{0x5010, 0x40}}, {chr(0x0000, k8K, 0x20 * k8K)}}});

    auto fk = cart_from(make_nes2(176, 2048, 256, {1}));
    run_steps(*fk, {{"submapper 1: all 8 MMC3 bits", {{0x8000, 6}, {0x8001, 0x85}},
                     {prg(0x8000, k8K, 0x85 * k8K), prg(0xE000, k8K, 255 * k8K)}},
                    {"CNROM latch picks the inner 8 KiB", {{0x5010, 0x40}, {0x5012, 0x08}, {0xC000, 0x02}},
                     {chr(0x0000, k8K, 10 * k8K)}},
                    {"bit 5 turns the latch off", {{0x5010, 0x60}}, {chr(0x0000, k8K, 8 * k8K)}}});

    auto ext = cart_from(make_nes2(176, 2048, 256, {1}));
    run_steps(*ext, {{"extended mode: R8, R9 at 0xC000, 0xE000; R0, RA, R1, RB 1 KiB",
                      {{0x5013, 0x02}, {0x8000, 0x08}, {0x8001, 0x20}, {0x8000, 0x09}, {0x8001, 0x21},
                       {0x8000, 0x00}, {0x8001, 0x11}, {0x8000, 0x0A}, {0x8001, 0x33}},
                      {prg(0xC000, k8K, 0x20 * k8K), prg(0xE000, k8K, 0x21 * k8K), chr(0x0000, k1K, 0x11 * k1K),
                       chr(0x0400, k1K, 0x33 * k1K), chr(0x0800, k1K, 2 * k1K)}},
                     {"PRG A14 inverted: R8 at 0x8000", {{0x8000, 0x40}}, {prg(0x8000, k8K, 0x20 * k8K)}},
                     {"back to plain MMC3: R0 a 2 KiB bank again", {{0x5013, 0x00}},
                      {prg(0x8000, k8K, 254 * k8K), chr(0x0000, k2K, 0x10 * k1K)}}});
}

TEST(FamicomUnlicensed, CoolboyMasksAndOffsetsOverTheMmc3) {
    auto c = cart_from(make_nes2(268, 2048, 256, {0, 0x2000}));
    run_steps(*c, {{"power-on: a 256 KiB MMC3 window", {}, {prg(0x8000, k8K, 0), prg(0xE000, k8K, 63 * k8K)}},
                   {"A19 and A20 offsets", {{0x6000, 0x07}, {0x6001, 0x10}}, {prg(0xE000, k8K, 255 * k8K)}},
                   {"A17 from the offset (bit 6)", {{0x6000, 0x41}}, {prg(0x8000, k8K, (16 + 128) * k8K)}},
                   {"GNROM 16 KiB", {{0x6000, 0x40}, {0x6001, 0x80}, {0x6003, 0x1A}},
                    {prg(0x8000, k16K, 5 * k16K), prg(0xC000, k16K, 5 * k16K)}},
                   {"GNROM 32 KiB", {{0x6001, 0x82}}, {prg(0x8000, k32K, 2 * k32K)}},
                   {"GNROM CHR", {{0x6002, 0x05}}, {chr(0x0000, k8K, 5 * k8K)}},
                   {"lockout in MMC3 mode spares register 2", {{0x6003, 0x80}, {0x6000, 0x47}, {0x6002, 0x00}},
                    {prg(0xE000, k8K, 15 * k8K), chr(0x0000, k2K, 0)}}});
    c->power_on(0);
    run_steps(*c, {{"in GNROM mode the lock does nothing; CHR A17 from bit 3", {{0x6003, 0x90}, {0x6000, 0x88}},
                    {chr(0x0000, k8K, 128 * k1K)}}});
    c->write(0xA001, 0x80);
    EXPECT_TRUE(ram_keeps(*c, 0x6FF8, 0x42)) << "the RAM takes writes the registers see too";

    auto mindkids = cart_from(make_nes2(268, 1024, 0, {1}));
    run_steps(*mindkids, {{"submapper 1: at 0x5000", {{0x6000, 0x07}, {0x5000, 0x04}, {0x5001, 0x10}},
                           {prg(0xE000, k8K, (64 + 63) * k8K)}}});
}
