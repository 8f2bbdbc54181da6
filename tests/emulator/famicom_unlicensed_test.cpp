// The unlicensed boards: Sachen, NTDEC, TXC, AVE and the multicarts and
// single boards of smaller makers. Writes at table_address(v) land where the
// ROM itself holds v, so boards with bus conflicts take v.

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

namespace {
// Checks Sachen, NTDEC, TXC, AVE and other unlicensed boards by running named steps of writes or
// reads and comparing PRG and CHR windows, open bus, nametable arrangements or single bytes
// afterwards. Steps run in order on one cartridge, so each step starts from the state the previous
// step left. kHeader is the 16-byte iNES header that sits before PRG ROM in a make_ines image, so
// kHeader + offset patches PRG ROM byte offset.
constexpr uint32_t kHeader = 16;
}  // namespace

TEST(FamicomSachen, Sa008aLatchWithBusConflicts) {
    auto c = cart(148, 64, 64);
    // 0x0D gives PRG 1 from bit 3 and CHR 5 from bits 0-2. 0xFF against a ROM 0x0A gives PRG 1 and
    // CHR 2.
    run_steps(*c, {{"bit 3 PRG, bits 0-2 CHR", {{table_address(0x0D), 0x0D}},
                    {prg(0x8000, k32K, k32K), chr(0, k8K, 5 * k8K)}},
                   {"bus conflict", {{table_address(0x0A), 0xFF}}, {prg(0x8000, k32K, k32K), chr(0, k8K, 2 * k8K)}}});
}

TEST(FamicomSachen, Sa015RegistersReadBackBehindTheirIndex) {
    auto c = cart(150, 128, 64);
    // 0x4100 takes the register index and 0x4101 the data. R5 = 3 is the PRG bank. CHR puts bit 0
    // of R4 above the two bits of R6: (1 << 2) | 2 = 6. Index 5 at 0x7F00 and data 1 at 0x6101
    // reach the same pair, while 0x4200 and 0x4201 have A8 clear.
    run_steps(*c, {{"R5 PRG, R4 bit 0 and R6 CHR", {{0x4100, 5}, {0x4101, 3}, {0x4100, 4}, {0x4101, 1}, {0x4100, 6}, {0x4101, 2}},
                    {prg(0x8000, k32K, 3 * k32K), chr(0, k8K, 6 * k8K)}},
                   {"mirrors wherever A8 is set, up to 0x7FFF", {{0x7F00, 5}, {0x6101, 1}}, {prg(0x8000, k32K, k32K)}},
                   {"A8 clear: no register", {{0x4000 | 0x0200, 5}, {0x4201, 0}}, {prg(0x8000, k32K, k32K)}}});
    // The data port reads back the register that the index selects, both at 0x4101 and at its
    // mirror 0x7F01. The index port itself reads 0xFF.
    c->write(0x4100, 2);
    c->write(0x4101, 0xFD);
    EXPECT_EQ(peek(*c, 0x4101), 0xFD) << "3 bits kept, open bus above";
    EXPECT_EQ(peek(*c, 0x7F01), 0xFD);
    EXPECT_EQ(peek(*c, 0x4100), 0xFF);
    // R7 values 0, 2, 4 and 6 give these four arrangements in turn.
    const std::pair<uint8_t, Nametables> arrangements[] = {
        {0, {0, 0, 0, 1}}, {2, kVerticalArrangement}, {4, kHorizontalArrangement}, {6, kSingleScreen1}};
    c->write(0x4100, 7);
    for (const auto& a : arrangements) {
        c->write(0x4101, a.first);
        EXPECT_EQ(nametables(*c), a.second) << "R7 " << int(a.first);
    }
}

TEST(FamicomSachen, Sa8259aPicksFourKiBBanksHalvedByPpuA11) {
    auto c = cart(141, 128, 256);
    // R4 = 3 is the CHR outer bank and R0 = 5 the inner one, so the 4 KiB bank at 0x0000 is 3 × 8
    // + 5 = 29. R1-R3 are still 0 and give 24. PPU A11 splits each 4 KiB bank, so the 0x0800 and
    // 0x1800 windows show its upper 2 KiB. R5 = 2 is the 32 KiB PRG bank. In simple mode, bit 0 of
    // R7 makes R0 serve all four windows.
    run_steps(*c, {{"outer 3, R0 5, R5 PRG", {{0x4100, 4}, {0x4101, 3}, {0x4100, 0}, {0x4101, 5}, {0x4100, 5}, {0x4101, 2}},
                    {prg(0x8000, k32K, 2 * k32K), chr(0x0000, k2K, 29 * k4K), chr(0x0800, k2K, 24 * k4K + k2K),
                     chr(0x1000, k2K, 24 * k4K), chr(0x1800, k2K, 24 * k4K + k2K)}},
                   {"simple mode: R0 for all", {{0x4100, 7}, {0x4101, 1}},
                    {chr(0x0800, k2K, 29 * k4K + k2K), chr(0x1000, k2K, 29 * k4K), chr(0x1800, k2K, 29 * k4K + k2K)}}});
    // R7 = 1 gives the horizontal arrangement, and R7 = 4 gives {0, 1, 1, 1}.
    EXPECT_EQ(nametables(*c), kHorizontalArrangement);
    c->write(0x4101, 4);
    EXPECT_EQ(nametables(*c), Nametables({0, 1, 1, 1}));

    auto q_boy = cart(141, 128, 0);
    EXPECT_TRUE(ram_keeps(*q_boy, 0x1FFF, 0x42)) << "8 KiB of CHR RAM";
}

TEST(FamicomNtdec, Tc112RegistersAt0x6000) {
    auto c = cart(193, 128, 128);
    // Power-on shows 8 KiB bank 0 at 0x8000 and banks 13-15, the last three of 16, above it. The
    // CHR registers count 1 KiB units. 0x6000 = 0x14 is 20 / 4 = 4 KiB bank 5. 0x6001 = 0x0B drops
    // its low bit to 2 KiB bank 5, and 0x6002 = 0x21 drops to 0x10. 0x7FFB reaches register 3, the
    // PRG bank at 0x8000. The registers read as open bus.
    run_steps(*c, {{"power-on", {}, {prg(0x8000, k8K, 0), prg(0xA000, 3 * k8K, 13 * k8K)}},
                   {"CHR in 1 KiB units, PRG at 0x8000",
                    {{0x6000, 0x14}, {0x6001, 0x0B}, {0x6002, 0x21}, {0x7FFB, 3}},
                    {chr(0x0000, k4K, 5 * k4K), chr(0x1000, k2K, 5 * k2K), chr(0x1800, k2K, 0x10 * k2K),
                     prg(0x8000, k8K, 3 * k8K), prg(0xA000, 3 * k8K, 13 * k8K), open_bus(0x6000, 16)}}});
    c->write(0x6004, 1);
    EXPECT_EQ(nametables(*c), kVerticalArrangement);
}

TEST(FamicomNtdec, AsderIndexAndData) {
    auto c = cart(112, 128, 128);
    // 0x8000 takes the index and 0xA000 the data. Power-on shows the first 16 KiB of the image and
    // 8 KiB banks 14-15 at 0xC000. R2 = 0x0B and R3 = 0x20 count 1 KiB units, halved to 2 KiB
    // banks 5 and 0x10. R7 = 0x7F is the 1 KiB bank at 0x1C00.
    run_steps(*c, {{"power-on in image order", {}, {prg(0x8000, 2 * k8K, 0), chr(0, k8K, 0)}},
                   {"R0, R1 PRG; R2, R3 2 KiB CHR; R4-R7 1 KiB CHR",
                    {{0x8000, 0}, {0xA000, 5}, {0x8000, 1}, {0xA000, 9}, {0x8000, 2}, {0xA000, 0x0B},
                     {0x8000, 3}, {0xA000, 0x20}, {0x8000, 7}, {0xA000, 0x7F}},
                    {prg(0x8000, k8K, 5 * k8K), prg(0xA000, k8K, 9 * k8K), prg(0xC000, 2 * k8K, 14 * k8K),
                     chr(0x0000, k2K, 5 * k2K), chr(0x0800, k2K, 0x10 * k2K), chr(0x1C00, k1K, 0x7F * k1K)}},
                   {"odd addresses are no register", {{0x8001, 0}, {0xA001, 1}}, {prg(0x8000, k8K, 5 * k8K)}}});
    c->write(0xE000, 1);
    EXPECT_EQ(nametables(*c), kVerticalArrangement);
}

TEST(FamicomTxc, Board0122000CopiesItsRegisterToPrgOnAWrite) {
    auto c = cart(36, 128, 128);
    // 0x5200 falls inside the 0xE200 mask and latches CHR 7. 0x4102 stores 0x20 in PP and 0x4100
    // copies it into RR, but PRG changes only on the next write to 0x8000-0xFFFF: bits 4-5 give
    // bank 2. In invert mode 0x20 ^ 0x30 = 0x10 gives bank 1. In increment mode three copies take
    // RR from 1 to 2, 3 and then 0.
    run_steps(*c, {{"CHR latch (mask 0xE200)", {{0x5200, 0x07}}, {chr(0, k8K, 7 * k8K)}},
                   {"PP to RR: not yet the bank", {{0x4102, 0x20}, {0x4100, 0}}, {prg(0x8000, k32K, 0)}},
                   {"a write to 0x8000-0xFFFF puts RR out", {{0xFFFF, 0}}, {prg(0x8000, k32K, 2 * k32K)}},
                   {"invert mode", {{0x4101, 0x10}, {0x4100, 0}, {0x8000, 0}}, {prg(0x8000, k32K, k32K)}},
                   {"increment mode wraps at 4", {{0x4103, 0x10}, {0x4100, 0}, {0x4100, 0}, {0x4100, 0}, {0x8000, 0}},
                    {prg(0x8000, k32K, 0)}}});
    EXPECT_EQ(peek(*c, 0x4100), 0xCF) << "RR on bits 4-5";
    // One more 0x4100 in increment mode makes RR 1, seen at the mirror 0x5FFF as 0x10 in bits 4-5.
    c->write(0x4100, 0);
    EXPECT_EQ(peek(*c, 0x5FFF) & 0x30, 0x10);
    EXPECT_EQ(peek(*c, 0x4000 | 0x0200), 0xFF) << "A8 clear";
}

// The registers latch the ROM's byte whether it is read or written; the test
// image holds v at 0xFFv0-0xFFvF only for v >= 0x80 there, so the bytes that
// need bit 6 are patched in.
TEST(FamicomAve, Maxi15LatchesOnReadsAndLocksItsOuterRegister) {
    std::vector<uint8_t> image = make_ines(234, 1024, 1024);
    image[kHeader + 0x7F81] = 0x43;  // NINA-03 mode, block 3
    image[kHeader + 0x7F82] = 0x20;  // ROMs 3+4
    image[kHeader + 0x7F83] = 0x30;  // ROMs 3+4, disabled
    auto c = cart_from(image);
    // Reading the registers would latch them: the windows are read below.
    constexpr uint32_t kBelowRegisters = 0x7F80;
    run_steps(*c, {{"power-on", {}, {prg(0x8000, kBelowRegisters, 0), chr(0, k8K, 0)}}});
    EXPECT_EQ(peek(*c, 0xFF80), 0x80) << "a read returns the ROM's byte";
    EXPECT_EQ(nametables(*c), kVerticalArrangement) << "and latched it";
    (void)peek(*c, 0xFF85);
    (void)peek(*c, 0xFFF0);
    // The reads at 0xFF85 and 0xFFF0 latched both registers: 32 KiB PRG bank 5, and CHR 5 × 4 + 3
    // = 23.
    run_steps(*c, {{"inner bits 4-5 in CNROM mode", {}, {prg(0x8000, kBelowRegisters, 5 * k32K), chr(0, k8K, 23 * k8K)}}});
    (void)peek(*c, 0xFF86);
    expect_prg(*c, 0x8000, 5 * k32K, kBelowRegisters);  // locked
    // A write latches the ROM byte ANDed with the data, so 0x00 & 0xE8 = 0 and CHR drops to 5 × 4
    // = 20.
    c->write(0xFFE8, 0x00);
    expect_chr(*c, 0, 20 * k8K, k8K);  // the inner register takes writes (ANDed with the ROM's 0xE8)

    // power_on clears the lock, so the outer register takes a read again.
    c->power_on(0);
    (void)peek(*c, 0xFF81);
    (void)peek(*c, 0xFFF0);
    run_steps(*c, {{"NINA-03 mode", {}, {prg(0x8000, kBelowRegisters, 2 * k32K), chr(0, k8K, 15 * k8K)}}});
    c->power_on(0);
    (void)peek(*c, 0xFF82);
    // 0x20 selects ROMs 3+4, which begin 512 KiB into both PRG and CHR: 16 × 32 KiB and 64 × 8
    // KiB.
    run_steps(*c, {{"ROMs 3+4", {}, {prg(0x8000, kBelowRegisters, 16 * k32K), chr(0, k8K, 64 * k8K)}}});
    c->power_on(0);
    (void)peek(*c, 0xFF83);
    // 0x30 disables those ROMs, so both buses read as open.
    run_steps(*c, {{"ROMs 3+4 disabled", {}, {open_bus(0x8000, 16), open_bus(0x0000, 16)}}});
}

TEST(FamicomUnlicensed, DeathRaceLetsTheRomsBit0Win) {
    auto c = cart(144, 128, 128);
    // 0x52 gives PRG 2 and CHR 5. 0x00 against a ROM 0x33 latches 0x01, bit 0 coming from the ROM.
    // 0xFF against 0x31 keeps 0x31, so PRG is 1 and CHR is 3.
    run_steps(*c, {{"no conflict", {{table_address(0x52), 0x52}}, {prg(0x8000, k32K, 2 * k32K), chr(0, k8K, 5 * k8K)}},
                   {"bit 0 from the ROM", {{table_address(0x33), 0x00}}, {prg(0x8000, k32K, k32K), chr(0, k8K, 0)}},
                   {"other bits ANDed", {{table_address(0x31), 0xFF}}, {prg(0x8000, k32K, k32K), chr(0, k8K, 3 * k8K)}}});
}

TEST(FamicomUnlicensed, RumbleStationOuterAndInnerBanks) {
    auto c = cart(46, 1024, 1024);
    // Outer 0x21 gives PRG 1 × 2 and CHR 2 × 8. The inner 0x51 adds 1 and 5, latched whole over a
    // ROM 0. The top values give 15 × 2 + 1 = 31 and 15 × 8 + 7 = 127.
    run_steps(*c, {{"outer at 0x6000", {{0x7FFF, 0x21}}, {prg(0x8000, k32K, 2 * k32K), chr(0, k8K, 16 * k8K)}},
                   {"inner at 0x8000, no bus conflicts", {{table_address(0x00), 0x51}},
                    {prg(0x8000, k32K, 3 * k32K), chr(0, k8K, 21 * k8K)}},
                   {"the top blocks", {{0x6000, 0xFF}, {0x8000, 0x71}},
                    {prg(0x8000, k32K, 31 * k32K), chr(0, k8K, 127 * k8K)}}});
}

TEST(FamicomUnlicensed, Action52BanksFromTheAddress) {
    auto c = cart(228, 1536, 512);
    const uint16_t chip3_bank5 = 0x8000 | (3 << 11) | (5 << 6);
    // Chip 3 starts at 2 × 512 KiB because chip 2 is absent. A5 clear shows banks 4-5, and A5 set
    // shows bank 5 twice. CHR is (0x0F << 2) | 2 = 0x3E.
    run_steps(*c, {{"32 KiB: chip 3 is the image's third", {{chip3_bank5, 0}},
                    {prg(0x8000, k16K, 2 * 0x80000 + 4 * k16K), prg(0xC000, k16K, 2 * 0x80000 + 5 * k16K)}},
                   {"16 KiB twice", {{static_cast<uint16_t>(chip3_bank5 | 0x20), 0}},
                    {prg(0x8000, k16K, 2 * 0x80000 + 5 * k16K), prg(0xC000, k16K, 2 * 0x80000 + 5 * k16K)}},
                   {"CHR from A3-A0 and D1-D0", {{0x8000 | 0x0F, 0x02}}, {chr(0, k8K, 0x3E * k8K), prg(0x8000, k32K, 0)}},
                   {"chip 2 is missing", {{0x8000 | (2 << 11), 0}}, {open_bus(0x8000, 16), open_bus(0xFFF0, 16)}}});
    // Only the address counts for mirroring: 0xA000 with data 0 gives vertical.
    c->write(0xA000, 0);
    EXPECT_EQ(nametables(*c), kVerticalArrangement);

    auto cheetahmen = cart(228, 256, 128);
    // Chip 1 wraps onto the single 256 KiB chip. Bank 3 without its low bit lands at offset k32K.
    run_steps(*cheetahmen, {{"one chip: the others wrap", {{0x8000 | (1 << 11) | (3 << 6), 0}},
                             {prg(0x8000, k32K, k32K)}}});
}

TEST(FamicomUnlicensed, CaltronInnerLatchOnlyFromTheUpperBanks) {
    auto c = cart(41, 256, 128);
    // 0x2D gives PRG 5 and CHR outer 1 (× 4). The inner 2 brings CHR to 6. Once PRG 1 clears bit
    // 2, the inner write of 3 is ignored and CHR becomes 0 + 2.
    run_steps(*c, {{"outer through the address", {{0x6000 | 0x2D, 0}},
                    {prg(0x8000, k32K, 5 * k32K), chr(0, k8K, 4 * k8K)}},
                   {"inner, with bus conflicts", {{table_address(2), 0xFF}}, {chr(0, k8K, 6 * k8K)}},
                   {"from a lower bank the inner latch holds", {{0x6001, 0}, {table_address(3), 3}},
                    {prg(0x8000, k32K, k32K), chr(0, k8K, 2 * k8K)}},
                   {"0x6800 is no register", {{0x6800 | 0x07, 0}}, {prg(0x8000, k32K, k32K)}}});
    // 0x6001 had A5 clear, so the arrangement is horizontal.
    EXPECT_EQ(nametables(*c), kHorizontalArrangement);
    c->write(0x6020, 0);
    EXPECT_EQ(nametables(*c), kVerticalArrangement);
}

TEST(FamicomUnlicensed, RacerMateProtectsItsBatteryPages) {
    auto c = cart(168, 64, 0);
    EXPECT_NE(c->describe().find("CHR RAM 64 KiB"), std::string::npos);
    // 0x83: bits 6-7 give 16 KiB bank 2, and the low nibble gives CHR RAM page 3 at 0x1000.
    run_steps(*c, {{"PRG bits 6-7", {{0x8000, 0x83}}, {prg(0x8000, k16K, 2 * k16K), prg(0xC000, k16K, 3 * k16K)}}});
    EXPECT_TRUE(ram_keeps(*c, 0x1000, 0x33)) << "page 3";
    EXPECT_TRUE(ram_keeps(*c, 0x0000, 0x44)) << "page 0";
    c->write(0x8000, 0x09);
    EXPECT_FALSE(ram_keeps(*c, 0x1000, 0x55)) << "page 9 protected from power-on";
    EXPECT_EQ(peek(*c, 0x1000), 0xFF);
    // Bit 2 going from 1 to 0 lifts the write protection of page 9.
    c->write(0xF080, 0xFF);
    c->write(0xF000, 0x00);
    EXPECT_TRUE(ram_keeps(*c, 0x1000, 0x66)) << "unprotected by bit 2 going from 1 to 0";
    c->write(0x8000, 0x03);
    EXPECT_EQ(peek(*c, 0x1000), 0x33);
    // power_on protects page 9 again, but its contents survive.
    c->power_on(0);
    c->write(0x8000, 0x09);
    EXPECT_EQ(peek(*c, 0x1000), 0xFF) << "protected again";
    c->write(0xC000, 0x04);
    c->write(0xC000, 0x00);
    EXPECT_EQ(peek(*c, 0x1000), 0x66) << "kept its byte";
}

TEST(FamicomUnlicensed, Ntd03BanksFromTheAddress) {
    auto c = cart_from(make_nes2(290, 512, 256, {}));
    // A11-A14 = 5 is the PRG bank and CHR is 2 × 8 + 3 = 19. With A6 and A7 set, 16 KiB bank 5 × 2
    // + 1 = 11 fills both halves.
    run_steps(*c, {{"32 KiB", {{0x8000 | (5 << 11) | (1 << 10) | (2 << 8) | 3, 0}},
                    {prg(0x8000, k32K, 5 * k32K), chr(0, k8K, 19 * k8K)}},
                   {"16 KiB twice", {{0x8000 | (5 << 11) | 0xC0, 0}},
                    {prg(0x8000, k16K, 11 * k16K), prg(0xC000, k16K, 11 * k16K)}}});
    // The last write had A10 clear.
    EXPECT_EQ(nametables(*c), kHorizontalArrangement);
}

TEST(FamicomUnlicensed, HesNtd8ExtendsNina03) {
    auto c = cart(113, 256, 128);
    // 0xE5 gives PRG 4 from bits 3-5 and CHR 5 + 8 = 13 from bits 0-2 and bit 6.
    run_steps(*c, {{"0x4100", {{0x4100, 0xE5}}, {prg(0x8000, k32K, 4 * k32K), chr(0, k8K, 13 * k8K)}},
                   {"A8 clear: no register", {{0x4200, 0}}, {prg(0x8000, k32K, 4 * k32K)}},
                   {"0x5FFF", {{0x5FFF, 0x08}}, {prg(0x8000, k32K, k32K), chr(0, k8K, 0)}}});
    // Bit 7 of the last write, 0x08, is clear, which gives vertical; 0x80 gives horizontal.
    EXPECT_EQ(nametables(*c), kVerticalArrangement);
    c->write(0x4100, 0x80);
    EXPECT_EQ(nametables(*c), kHorizontalArrangement);
}

TEST(FamicomUnlicensed, GoldenFiveOuterBankLocks) {
    auto c = cart(104, 1280, 0);
    // Banks are 16 per block: 2 × 16 + 5 = 37 and 2 × 16 + 15 = 47. Bit 3 of 0x0B locks outer 3,
    // so the result is 3 × 16 + 5 = 53.
    run_steps(*c, {{"outer 2, inner 5", {{0x8000, 2}, {0xC000, 5}},
                    {prg(0x8000, k16K, 37 * k16K), prg(0xC000, k16K, 47 * k16K)}},
                   {"bit 3 locks", {{0xBFFF, 0x0B}, {0x8000, 1}}, {prg(0x8000, k16K, 53 * k16K)}}});
    c->power_on(0);
    // 4 × 16 + 15 = 79. Outer 5 would start at bank 80, past the 80-bank image, so it wraps to
    // block 0.
    run_steps(*c, {{"power-on clears the lock", {{0x8000, 4}, {0xC000, 15}}, {prg(0x8000, k16K, 79 * k16K)}},
                   {"outer 5 wraps to the first game", {{0x8000, 5}}, {prg(0xC000, k16K, 15 * k16K)}}});
}

TEST(FamicomUnlicensed, ThunderWarriorTakesPrgFromItsOwnRegister) {
    auto c = cart(189, 128, 128);
    // The high nibble of 0x30 gives bank 3 and the low nibble of 0x02 gives bank 2. R6 is ignored
    // while R2 still maps 1 KiB CHR.
    run_steps(*c, {{"either nibble", {{0x4120, 0x30}}, {prg(0x8000, k32K, 3 * k32K)}},
                   {"MMC3 PRG registers do nothing", {{0x8000, 6}, {0x8001, 0}}, {prg(0x8000, k32K, 3 * k32K)}},
                   {"the low nibble, at 0x7FFF", {{0x7FFF, 0x02}}, {prg(0x8000, k32K, 2 * k32K)}},
                   {"below 0x4120: no register", {{0x411F, 0x01}}, {prg(0x8000, k32K, 2 * k32K)}},
                   {"CHR as MMC3", {{0x8000, 2}, {0x8001, 0x45}}, {chr(0x1000, k1K, 0x45 * k1K)}}});
}
