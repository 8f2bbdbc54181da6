// Konami's chips: VRC1 (75), VRC2/VRC4 (21, 22, 23, 25) under every board
// wiring, VRC3 (73), VRC6 (24, 26) and VRC7 (85).

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

namespace {


// Describes one VRC2/VRC4 board: the mapper and submapper it loads as, the CPU lines wired to the
// chip's two register selects, and which chip it carries. The chip decides CHR bank width, swap
// mode and one-screen mirroring in the tests below.
struct Vrc24Board {
    int mapper;
    int submapper;
    uint16_t a0, a1;  // the CPU lines on the chip's select inputs
    enum { vrc4, vrc2, vrc2a } chip;
};

// A register address as the board decodes it: page plus select r.
uint16_t reg(const Vrc24Board& b, uint16_t page, int r) {
    // Each select bit set in r ORs in its wired CPU line. On 25/1 (a0 0x02, a1 0x01), reg(b,
    // 0xC000, 3) is 0xC003. On 21/2 (a0 0x40), reg(b, 0xB000, 1) is 0xB040.
    return static_cast<uint16_t>(page | ((r & 1) ? b.a0 : 0) | ((r & 2) ? b.a1 : 0));
}

}  // namespace

TEST(FamicomVrc2Vrc4, EveryWiringSwitchesBanks) {
    // Submapper 0 is listed once for each wiring its mapper number covers, so every one of those
    // wirings must decode without a submapper.
    const Vrc24Board boards[] = {
        {21, 1, 0x02, 0x04, Vrc24Board::vrc4},  {21, 2, 0x40, 0x80, Vrc24Board::vrc4},
        {21, 0, 0x02, 0x04, Vrc24Board::vrc4},  {21, 0, 0x40, 0x80, Vrc24Board::vrc4},
        {22, 0, 0x02, 0x01, Vrc24Board::vrc2a}, {23, 1, 0x01, 0x02, Vrc24Board::vrc4},
        {23, 2, 0x04, 0x08, Vrc24Board::vrc4},  {23, 3, 0x01, 0x02, Vrc24Board::vrc2},
        {23, 0, 0x01, 0x02, Vrc24Board::vrc4},  {23, 0, 0x04, 0x08, Vrc24Board::vrc4},
        {25, 1, 0x02, 0x01, Vrc24Board::vrc4},  {25, 2, 0x08, 0x04, Vrc24Board::vrc4},
        {25, 3, 0x02, 0x01, Vrc24Board::vrc2},  {25, 0, 0x02, 0x01, Vrc24Board::vrc4},
        {25, 0, 0x08, 0x04, Vrc24Board::vrc4},
    };
    for (const Vrc24Board& b : boards) {
        SCOPED_TRACE("mapper " + std::to_string(b.mapper) + " submapper " + std::to_string(b.submapper) +
                     " A0 line 0x" + std::to_string(b.a0));
        auto c = cart_from(make_nes2(b.mapper, 256, 512, {b.submapper}));
        // CHR slot 3 (0xC000 r=2, 3) gets low 0xA, high 0x1F; slot 0 low 3, high 1.
        const uint32_t slot3 = b.chip == Vrc24Board::vrc4 ? 0x1FA : b.chip == Vrc24Board::vrc2 ? 0xFA : 0x7D;
        const uint32_t slot0 = b.chip == Vrc24Board::vrc2a ? 0x09 : 0x13;
        // 256 KiB is thirty-two 8 KiB banks, so the fixed 0xE000 bank is 31. The 0xA000 PRG
        // register answers to r=3 as well.
        run_steps(*c, {{"PRG and CHR banks",
                        {{reg(b, 0x8000, 0), 5}, {reg(b, 0xA000, 3), 7}, {reg(b, 0xC000, 2), 0x0A},
                         {reg(b, 0xC000, 3), 0x1F}, {reg(b, 0xB000, 0), 0x03}, {reg(b, 0xB000, 1), 0x01}},
                        {prg(0x8000, k8K, 5 * k8K), prg(0xA000, k8K, 7 * k8K), prg(0xE000, k8K, 31 * k8K),
                         chr(0x0C00, k1K, slot3 * k1K), chr(0x0000, k1K, slot0 * k1K)}}});
        // VRC4 reads 0x03 at 0x9000 r=0 as one-screen page 1. VRC2 follows only bit 0 here,
        // showing vertical for 0x03 and horizontal for the 0x02 below.
        c->write(reg(b, 0x9000, 0), 0x03);
        if (b.chip == Vrc24Board::vrc4) {
            EXPECT_EQ(nametables(*c), kSingleScreen1);
            // On VRC4, r=2 turns on swap mode. 0x8000 takes the second-to-last bank, 30, and bank
            // 5 moves to 0xC000.
            run_steps(*c, {{"swap mode", {{reg(b, 0x9000, 2), 0x02}},
                            {prg(0x8000, k8K, 30 * k8K), prg(0xC000, k8K, 5 * k8K), prg(0xE000, k8K, 31 * k8K)}}});
        } else {
            EXPECT_EQ(nametables(*c), kVerticalArrangement) << "VRC2 has no one-screen mirroring";
            run_steps(*c, {{"no swap mode; the last 16 KiB fixed", {{reg(b, 0x9000, 2), 0x02}},
                            {prg(0x8000, k8K, 5 * k8K), prg(0xC000, k16K, 15 * k16K)}}});
            EXPECT_EQ(nametables(*c), kHorizontalArrangement) << "every 0x9000 register is mirroring on VRC2";
        }
    }
}

TEST(FamicomVrc2Vrc4, OneWiringIgnoresTheOtherBoardsLines) {
    // 21/1 (VRC4a: A1, A2) does not see A6/A7: 0xB0C0 is 0xB000 for it.
    auto c = cart_from(make_nes2(21, 256, 512, {1}));
    // On 21/1, both 0xB0C0 and 0xB040 decode as 0xB000 r=0, the low nibble of slot 0. So the
    // second write wins with 6, and slot 1 at 0x0400 is never written.
    c->write(0xB0C0, 0x05);
    c->write(0xB040, 0x06);
    expect_chr(*c, 0x0000, 6 * k1K, k1K);
    expect_chr(*c, 0x0400, 0, k1K);
}

TEST(FamicomVrc2Vrc4, PrgRamAndTheVrc2Latch) {
    auto full = cart_from(make_nes2(25, 128, 128, {1, 0, 0x2000}));
    EXPECT_EQ(read(*full, 0x6000, 4), std::vector<uint8_t>(4, 0xFF)) << "disabled at power-on";
    EXPECT_FALSE(ram_keeps(*full, 0x6000, 0x12));
    full->write(0x9001, 0x01);  // 25/1: 0x9001 is r=2
    EXPECT_TRUE(ram_keeps(*full, 0x6000, 0x12));
    EXPECT_TRUE(ram_keeps(*full, 0x7FFF, 0x34));
    EXPECT_EQ(peek(*full, 0x6000), 0x12);

    auto small = cart_from(make_nes2(21, 128, 128, {0, 0x800}));
    // On the A1/A2 wiring of 21, 0x9004 is r=2, the same register that 25/1 reached at 0x9001. Bit
    // 0 of it enables the RAM.
    small->write(0x9004, 0x01);
    EXPECT_TRUE(ram_keeps(*small, 0x6000, 0x56));
    EXPECT_EQ(peek(*small, 0x6800), 0x56) << "2 KiB mirrored through 0x6000-0x6FFF";
    EXPECT_FALSE(ram_keeps(*small, 0x7000, 0x78)) << "the chip decodes only 0x6000-0x6FFF";

    auto latch = cart_from(make_nes2(23, 128, 128, {3}));
    // Submapper 3 of 23 is a VRC2 with a one-bit latch in 0x6000-0x6FFF where RAM would be. 0xFF
    // sets the latch, so 0x6100 reads all ones, and 0x02 then clears it.
    latch->write(0x6000, 0xFF);
    EXPECT_EQ(peek(*latch, 0x6100), 0xFF);
    latch->write(0x6FFF, 0x02);
    EXPECT_EQ(peek(*latch, 0x6000), 0xFE) << "bit 0 is the latch, the rest open bus";
    EXPECT_EQ(peek(*latch, 0x7000), 0xFF);

    auto vrc2a = cart_from(make_nes2(22, 128, 128, {}));
    vrc2a->write(0x6000, 0x01);
    EXPECT_EQ(peek(*vrc2a, 0x6000), 0xFE) << "VRC2a's board grounds the port's input";

    auto vrc2c = cart_from(make_nes2(25, 128, 128, {3, 0, 0x2000}));
    EXPECT_TRUE(ram_keeps(*vrc2c, 0x7ABC, 0x9A)) << "VRC2c's RAM has no enable";
}

TEST(FamicomVrc1, BanksAndMirroring) {
    auto c = cart(75, 128, 128);
    // The 0xC000 register answers at 0xC123, and with sixteen 8 KiB banks 0x1E lands on 14. 0xE000
    // is fixed on 15. 0x9000 = 0x05 sets mirroring bit 0 and bit 2, which is the high bit of the
    // 0x1000 CHR bank, so 0x0F becomes 0x1F there. Bit 1 is clear, so the 0x0000 bank stays 5.
    run_steps(*c, {{"power-on", {}, {prg(0x8000, k8K, 0), prg(0xE000, k8K, 15 * k8K), chr(0, k4K, 0)}},
                   {"three PRG banks, CHR high bits in 0x9000",
                    {{0x8FFF, 3}, {0xA000, 4}, {0xC123, 0x1E}, {0xE000, 0x05}, {0xF000, 0x0F}, {0x9000, 0x05}},
                    {prg(0x8000, k8K, 3 * k8K), prg(0xA000, k8K, 4 * k8K), prg(0xC000, k8K, 14 * k8K),
                     prg(0xE000, k8K, 15 * k8K), chr(0x0000, k4K, 5 * k4K), chr(0x1000, k4K, 0x1F * k4K)}},
                   {"0xB000 and 0xD000 are nothing", {{0xB000, 1}, {0xD000, 1}},
                    {prg(0xA000, k8K, 4 * k8K), chr(0x1000, k4K, 0x1F * k4K)}}});
    EXPECT_EQ(nametables(*c), kVerticalArrangement);
    c->write(0x9000, 0x00);
    EXPECT_EQ(nametables(*c), kHorizontalArrangement);
}

TEST(FamicomVrc3, SixteenKiBBankAndRam) {
    // 0x8000 and 0xE000 reach no bank register. 0x0D written at 0xF000 lands on bank 5 of the
    // eight 16 KiB banks, and 0xC000 stays on the last one, 7.
    auto c = cart(73, 128, 0, true);
    run_steps(*c, {{"0x8000-0xEFFF is the IRQ", {{0x8000, 3}, {0xE000, 3}}, {prg(0x8000, k16K, 0)}},
                   {"0xF000", {{0xF000, 0x0D}}, {prg(0x8000, k16K, 5 * k16K), prg(0xC000, k16K, 7 * k16K)}}});
    EXPECT_TRUE(ram_keeps(*c, 0x7FFF, 0x42));
    EXPECT_TRUE(ram_keeps(*c, 0x0123, 0x42)) << "CHR RAM";
}

TEST(FamicomVrc6, RegistersOfBothWirings) {
    for (int mapper : {24, 26}) {
        SCOPED_TRACE(mapper);
        auto c = cart(mapper, 256, 256, true);
        // Mapper 26 swaps A0 and A1: its 0xx02 is mapper 24's 0xx01.
        auto at = [&](uint16_t page, int r) {
            // Swapping the two low bits maps r=1 to 2 and r=2 to 1. r=0 and r=3 stay as they are.
            if (mapper == 26) r = ((r & 1) << 1) | (r >> 1);
            return static_cast<uint16_t>(page | r);
        };
        // 0x8003 still reaches the 16 KiB register, and 0xC000 r=2 loads the 8 KiB bank at 0xC000.
        // In mode 1 with P set, a 2 KiB window drops its register's low bit for PPU A10, so R1 =
        // 0x33 covers pages 0x32 and 0x33. Without P, both 1 KiB halves show 0x33. Mode 2 does the
        // same to R4 (0x44) and R5 (0x51 gives 0x50).
        run_steps(*c, {
                          {"PRG 16 + 8 KiB", {{at(0x8003, 0), 5}, {at(0xC000, 2), 0x13}},
                           {prg(0x8000, k16K, 5 * k16K), prg(0xC000, k8K, 0x13 * k8K), prg(0xE000, k8K, 31 * k8K)}},
                          {"mode 0: eight 1 KiB banks",
                           {{at(0xB000, 3), 0x20}, {at(0xD000, 1), 0x11}, {at(0xE000, 3), 0xF7}},
                           {chr(0x0400, k1K, 0x11 * k1K), chr(0x1C00, k1K, 0xF7 * k1K)}},
                          {"mode 1: 2 KiB banks pass PPU A10",
                           {{at(0xB000, 3), 0x21}, {at(0xD000, 1), 0x33}},
                           {chr(0x0800, k2K, 0x32 * k1K)}},
                          {"mode 1 without P: the register's low bit is CHR A10", {{at(0xB000, 3), 0x01}},
                           {chr(0x0800, k1K, 0x33 * k1K), chr(0x0C00, k1K, 0x33 * k1K)}},
                          {"mode 2: 1 KiB R0-R3, then R4 and R5 2 KiB",
                           {{at(0xB000, 3), 0x22}, {at(0xE000, 0), 0x44}, {at(0xE000, 1), 0x51}},
                           {chr(0x0400, k1K, 0x33 * k1K), chr(0x1000, k2K, 0x44 * k1K), chr(0x1800, k2K, 0x50 * k1K)}},
                      });
        // The 0xB003 values 0x20 to 0x22 leave bit 7 clear, and then PRG RAM takes no writes. 0xA0
        // sets bit 7.
        EXPECT_FALSE(ram_keeps(*c, 0x6000, 0x5A)) << "W clear";
        c->write(at(0xB000, 3), 0xA0);
        EXPECT_TRUE(ram_keeps(*c, 0x6000, 0x5A));
        c->write(at(0xE000, 2), 0x01);  // R6 odd, R7 (0xF7) odd, R4 even, R5 odd
        // Layout 1 without P (0x81) takes one nametable page from the low bit of each of R4-R7.
        // R4's 0x44 gives 0, while R5's 0x51, R6's 0x01 and R7's 0xF7 each give 1.
        expect_nametables(*c, at(0xB000, 3),
                          {{0xA0, kHorizontalArrangement}, {0xA4, kVerticalArrangement}, {0xAC, kSingleScreen1},
                           {0xA8, kSingleScreen0},
                           {0xA3, kVerticalArrangement},        // layout 3: the same in another order
                           {0x81, Nametables{0, 1, 1, 1}}});  // layout 1 without P: R4-R7's low bits
    }
}

TEST(FamicomVrc7, SelectLinePerSubmapper) {
    struct Case {
        int submapper;
        uint16_t s;
    } cases[] = {{1, 0x08}, {2, 0x10}, {0, 0x08}, {0, 0x10}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.submapper);
        // 512 KiB is sixty-four 8 KiB banks, so 0xE000 is fixed on 63. The select line s splits
        // 0x8000 into the 0x8000 and 0xA000 registers, and 0xD000 into its two CHR registers.
        // Submapper 0 must accept either line.
        auto c = cart_from(make_nes2(85, 512, 256, {k.submapper, 0, 0x2000}));
        run_steps(*c, {{"PRG and CHR",
                        {{0x8000, 0x21}, {static_cast<uint16_t>(0x8000 | k.s), 0x3E}, {0x9000, 7},
                         {0xA000, 0x80}, {static_cast<uint16_t>(0xD000 | k.s), 0xFF}},
                        {prg(0x8000, k8K, 0x21 * k8K), prg(0xA000, k8K, 0x3E * k8K), prg(0xC000, k8K, 7 * k8K),
                         prg(0xE000, k8K, 63 * k8K), chr(0x0000, k1K, 0x80 * k1K), chr(0x1C00, k1K, 0xFF * k1K)}},
                       {"0x9000 with the line set is the sound chip", {{static_cast<uint16_t>(0x9000 | k.s), 1}},
                        {prg(0xC000, k8K, 7 * k8K)}}});
        EXPECT_FALSE(ram_keeps(*c, 0x6000, 0x11));
        c->write(0xE000, 0x82);
        EXPECT_TRUE(ram_keeps(*c, 0x6000, 0x11));
        EXPECT_EQ(nametables(*c), kSingleScreen0);
    }
    auto b = cart_from(make_nes2(85, 128, 128, {1}));
    b->write(0x8010, 4);
    expect_prg(*b, 0x8000, 4 * k8K, k8K);  // A4 is no select line on VRC7b
}

TEST(FamicomVrc5, AdapterAndCartridgeRomAndRam) {
    // The cartridge's ROM starts at kAdapter, 128 KiB into the image. At power-on 0xE000 shows the
    // image's last 8 KiB, at 632 KiB.
    auto c = cart_from(make_nes2(547, 640, 128, {0, 0x2000, 0x2000, 0x2000}));
    constexpr uint32_t kAdapter = 0x20000;
    // 0x45 has bit 6 set, so 0x8000 takes cartridge bank 5. 0x7F gives cartridge bank 63 at
    // 0xC000, but only 0x1C00 bytes of it are expected, since 0xDC00 and above answer as the
    // translator's ports.
    run_steps(*c, {{"power-on", {}, {prg(0x8000, k8K, 0), prg(0xE000, k8K, 632 * 1024)}},
                   {"bit 6 picks the cartridge's ROM",
                    {{0xD200, 0x45}, {0xD3FF, 0x13}, {0xD400, 0x7F}},
                    {prg(0x8000, k8K, kAdapter + 5 * k8K), prg(0xA000, k8K, 3 * k8K),
                     prg(0xC000, 0x1C00, kAdapter + 63 * k8K)}}});

    // RAM pages: bit 3 the chip, bit 0 the 4 KiB half.
    c->write(0xD000, 0x08);
    c->write(0xD100, 0x01);
    // 0xD000 = 0x08 maps chip 1, half 0 at 0x6000, and 0xD100 = 0x01 maps chip 0, half 1 at
    // 0x7000. So 0x11 and 0x22 land in different chips, and the reads below find each one again
    // through the other window.
    c->write(0x6000, 0x11);
    c->write(0x7000, 0x22);
    c->write(0xD000, 0x00);
    EXPECT_EQ(peek(*c, 0x6000), 0x00);
    c->write(0xD000, 0x01);
    EXPECT_EQ(peek(*c, 0x6000), 0x22);
    c->write(0xD100, 0x08);
    EXPECT_EQ(peek(*c, 0x7000), 0x11);

    // CHR RAM: 0x1000 is page 1, 0x0000 page 0 or 1; the kanji ROM stays out.
    c->write(0x1000, 0x5A);
    EXPECT_EQ(peek(*c, 0x0000), 0x00);
    // 0xD500 = 0x01 puts CHR RAM page 1, already written through 0x1000, at 0x0000.
    c->write(0xD500, 0x01);
    EXPECT_EQ(peek(*c, 0x0000), 0x5A);
    c->write(0xDA00, 0x02);
    EXPECT_EQ(nametables(*c), kVerticalArrangement);

    // JIS row 0x35, column 0x42, top right quarter, alternate attribute.
    c->write(0xDB00, 0x05);
    c->write(0xDC00, 0x42);
    c->write(0xDD00, 0x35);
    EXPECT_EQ(peek(*c, 0xDC00), 0x05);
    EXPECT_EQ(peek(*c, 0xDCFF), 0x05);
    EXPECT_EQ(peek(*c, 0xDD80), 0xDA);
    // 0xDB00 takes writes as a register, yet reads return the ROM under it: bank 63 at offset
    // 0x1B00.
    EXPECT_EQ(read(*c, 0xDB00, 16), prg_bytes(kAdapter + 63 * k8K + 0x1B00, 16)) << "ROM beside the translator";
}
