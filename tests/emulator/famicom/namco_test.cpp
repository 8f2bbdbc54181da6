// Namco's boards: the Namco 108 family (206 and its rewirings 76, 88, 95,
// 154), 129/163 (19) and 175/340 (210).

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

TEST(FamicomNamco108, BanksLikeAnMmc3WithoutModes) {
    auto c = cart(206, 128, 64);
    // R0 and R1 are 2 KiB banks that drop their low bit (5 gives 4), and R2-R5 are 1 KiB banks
    // over 0x1000-0x1FFF. R6's 0x13 lands on bank 3 of sixteen, and 0xC000-0xFFFF stay on the last
    // 16 KiB, 7.
    run_steps(*c, {
                      {"R0-R7", banks(bank(0, 0x05), bank(1, 0x0A), bank(2, 0x10), bank(5, 0x3F), bank(6, 0x13), bank(7, 5)),
                       {chr(0, k2K, 4 * k1K), chr(0x0800, k2K, 10 * k1K), chr(0x1000, k1K, 16 * k1K),
                        chr(0x1C00, k1K, 63 * k1K), prg(0x8000, k8K, 3 * k8K), prg(0xA000, k8K, 5 * k8K),
                        prg(0xC000, k16K, 7 * k16K)}},
                      {"bits 6-7 of the select are no modes", bank(6, 2, 0xC0),
                       {prg(0x8000, k8K, 2 * k8K), prg(0xC000, k16K, 7 * k16K), chr(0, k2K, 4 * k1K)}},
                      {"nothing at 0xA000-0xFFFF", {{0xA000, 7}, {0xC001, 9}, {0xE001, 1}},
                       {prg(0x8000, k8K, 2 * k8K), prg(0xA000, k8K, 5 * k8K)}},
                  });
    auto unbanked = cart_from(make_nes2(206, 32, 32, {1}));
    run_steps(*unbanked, {{"submapper 1: 32 KiB unbanked", banks(bank(6, 3), bank(7, 2)), {prg(0x8000, k32K, 0)}}});
}

TEST(FamicomNamco108, Rewirings) {
    auto n3446 = cart(76, 128, 128);
    // R0's 9 shows up nowhere. Each of R2-R5 names a 2 KiB bank, and 63 is the last of the
    // sixty-four in 128 KiB.
    run_steps(*n3446, {{"76: R2-R5 are 2 KiB banks over the whole pattern space",
                        banks(bank(0, 9), bank(2, 10), bank(3, 11), bank(4, 12), bank(5, 63)),
                        {chr(0, k2K, 10 * k2K), chr(0x0800, k2K, 11 * k2K), chr(0x1000, k2K, 12 * k2K),
                         chr(0x1800, k2K, 63 * k2K)}}});

    for (int mapper : {88, 154}) {
        auto split = cart(mapper, 128, 128);
        SCOPED_TRACE(mapper);
        // The lower pattern table reads with CHR A16 low and the upper with it high, whatever bit
        // 6 of the register says. R0 = 0x42 gives page 2, R2 = 0x03 gives page 0x43, and R3 = 0x43
        // stays 0x43.
        run_steps(*split, {{"PPU A12 is CHR A16", banks(bank(0, 0x42), bank(2, 0x03), bank(3, 0x43)),
                            {chr(0, k2K, 2 * k1K), chr(0x1000, k1K, 0x43 * k1K), chr(0x1400, k1K, 0x43 * k1K)}}});
    }

    auto n3425 = cart(95, 128, 32);
    // R0 = 0x20 sets bit 5, so the first two nametables use page 1. R1 = 0x02 leaves it clear for
    // the other two.
    for (const auto& w : banks(bank(0, 0x20), bank(1, 0x02))) n3425->write(w.first, w.second);
    EXPECT_EQ(nametables(*n3425), (Nametables{1, 1, 0, 0})) << "95: bit 5 of R0/R1 is CIRAM A10";

    auto n3453 = cart(154, 128, 128);
    n3453->write(0xC000, 0x40);
    EXPECT_EQ(nametables(*n3453), kSingleScreen1) << "154: bit 6 anywhere in 0x8000-0xFFFF";
    n3453->write(0x8001, 0x00);
    EXPECT_EQ(nametables(*n3453), kSingleScreen0);
}

TEST(FamicomNamco163, BanksChrSourcesAndNametables) {
    auto c = cart(19, 256, 256);
    // 0xEFFF decodes as the 0xE800 register. 0x45 gives bank 5 and 0xC7 gives 7. 0x3E is 62, which
    // wraps to 30 of the thirty-two banks, and 0xE000 stays on 31. CHR registers repeat every
    // 0x800, so 0x8FFF is the 0x0400 register.
    run_steps(*c, {
                      {"PRG at 0xE000, 0xE800, 0xF000 (bits 0-5)", {{0xE000, 0x45}, {0xEFFF, 0xC7}, {0xF000, 0x3E}},
                       {prg(0x8000, k8K, 5 * k8K), prg(0xA000, k8K, 7 * k8K), prg(0xC000, k8K, 30 * k8K),
                        prg(0xE000, k8K, 31 * k8K)}},
                      {"CHR per 0x800; 0xE0-0xFF are ROM while 0xE800 bits 6-7 are set",
                       {{0x8000, 0x10}, {0x8FFF, 0x11}, {0x9800, 0xE4}, {0xB800, 0xFF}},
                       {chr(0x0000, k1K, 0x10 * k1K), chr(0x0400, k1K, 0x11 * k1K), chr(0x0C00, k1K, 0xE4 * k1K),
                        chr(0x1C00, k1K, 0xFF * k1K)}},
                      {"bit 7 clear: 0x1000-0x1FFF take the console's nametable RAM, absent on a dumper",
                       {{0xE800, 0x47}}, {chr(0x0C00, k1K, 0xE4 * k1K), open_bus(0x1C00, k1K)}},
                      {"bit 6 clear too", {{0xE800, 0x07}}, {open_bus(0x0C00, k1K), chr(0x0400, k1K, 0x11 * k1K)}},
                  });
    // At 0xE0 and above, bit 0 picks the console page: 0xE1 and 0xFF give 1, and 0xE0 gives 0.
    c->write(0xC000, 0xE1);
    c->write(0xC800, 0xE0);
    c->write(0xD000, 0x10);
    c->write(0xD800, 0xFF);
    EXPECT_EQ(nametables(*c), (Nametables{1, 0, 2, 1})) << "below 0xE0 a CHR ROM page";

    auto beside = cart_from(make_nes2(19, 128, 128, {0, 0, 0, 0x2000}));
    // With CHR RAM in the header, 0xE3 maps a RAM page at 0x0000. The 0x5A written there is hidden
    // under 0xE2 and comes back under 0xE3.
    beside->write(0x8000, 0xE3);
    beside->write(0x0000, 0x5A);
    beside->write(0x8000, 0xE2);
    EXPECT_NE(peek(*beside, 0x0000), 0x5A);
    beside->write(0x8000, 0xE3);
    EXPECT_EQ(peek(*beside, 0x0000), 0x5A) << "CHR RAM beside the ROM answers for 0xE0-0xFF";
}

TEST(FamicomNamco163, ChipRamBehindTheSoundPorts) {
    auto c = cart(19, 128, 128, true);
    c->write(0xF800, 0x80);  // address 0, auto-increment
    for (uint8_t v : {0x11, 0x22, 0x33}) c->write(0x4800, v);
    // 0x01 selects address 1 without bit 7, so both reads return 0x22. 0x4FFF reaches the same
    // data port.
    c->write(0xF800, 0x01);
    EXPECT_EQ(peek(*c, 0x4FFF), 0x22);
    EXPECT_EQ(peek(*c, 0x4800), 0x22) << "without bit 7 the address stays";
    c->write(0xF800, 0xFF);  // address 0x7F, auto-increment wraps to 0
    c->write(0x4800, 0x7F);
    // Reads of the data port advance the address too, so starting from 0 they return the three
    // bytes written first.
    EXPECT_EQ(read(*c, 0x4800, 3), (std::vector<uint8_t>{0x11, 0x22, 0x33}));
    c->power_on(0);
    c->write(0xF800, 0x7F);
    EXPECT_EQ(peek(*c, 0x4800), 0x7F) << "the chip RAM keeps its contents over an init";

    // The 0x5000 and 0x5800 registers read back what was written to them, and 0x5FFF reaches the
    // 0x5800 one.
    c->write(0x5000, 0x12);
    c->write(0x5FFF, 0x81);
    EXPECT_EQ(read(*c, 0x5000, 1)[0], 0x12);
    EXPECT_EQ(read(*c, 0x5800, 1)[0], 0x81);
}

TEST(FamicomNamco163, PrgRamWriteProtect) {
    auto c = cart_from(make_nes2(19, 128, 128, {2, 0, 0x2000}));
    struct Case {
        uint8_t f800;
        bool writable[4];  // 0x6000, 0x6800, 0x7000, 0x7800
    } cases[] = {
        {0x00, {false, false, false, false}}, {0x40, {true, true, true, true}},
        {0x42, {true, false, true, true}},    {0x49, {false, true, true, false}},
        {0x50, {false, false, false, false}}, {0xC0, {false, false, false, false}},
    };
    // In these cases writes go through only when the high nibble is 4 and the quarter's bit is
    // clear. 0x42 protects 0x6800 (bit 1), and 0x49 protects 0x6000 and 0x7800 (bits 0 and 3).
    // 0x50 and 0xC0 refuse every quarter.
    uint8_t value = 1;
    for (const Case& k : cases) {
        c->write(0xF800, k.f800);
        for (int q = 0; q < 4; ++q) {
            // The test writes at offset 5 of each 2 KiB quarter. ++value makes every written value
            // differ, and a refused write leaves the byte read before.
            const uint16_t at = static_cast<uint16_t>(0x6000 + q * 0x800 + 5);
            const uint8_t before = peek(*c, at);
            c->write(at, ++value);
            EXPECT_EQ(peek(*c, at), k.writable[q] ? value : before) << std::hex << int(k.f800) << " quarter " << q;
        }
    }
}

TEST(FamicomNamco175, RamMirroringAndBoardsBySubmapper) {
    // The PRG registers at 0xE000, 0xE800 and 0xF000 (0xF7FF decodes there) keep the low bits, so
    // 0xC3 gives bank 3. 0xE000-0xFFFF stays on 15, the last of sixteen. Bit 0 of 0xC000 enables
    // the 2 KiB RAM.
    auto n175 = cart_from(make_nes2(210, 128, 128, {1, 0, 0x800, 0, true}));
    run_steps(*n175, {{"CHR 8 x 1 KiB, PRG 3 x 8 KiB",
                       {{0x8000, 0x21}, {0xB800, 0x7F}, {0xE000, 0xC3}, {0xE800, 4}, {0xF7FF, 0x0F}},
                       {chr(0x0000, k1K, 0x21 * k1K), chr(0x1C00, k1K, 0x7F * k1K), prg(0x8000, k8K, 3 * k8K),
                        prg(0xA000, k8K, 4 * k8K), prg(0xC000, k8K, 15 * k8K), prg(0xE000, k8K, 15 * k8K)}},
                      {"RAM disabled", {}, {open_bus(0x6000, 16)}}});
    EXPECT_EQ(nametables(*n175), kHorizontalArrangement) << "175: soldered";
    n175->write(0xC000, 0x01);
    EXPECT_TRUE(ram_keeps(*n175, 0x6001, 0x42));
    EXPECT_EQ(peek(*n175, 0x7801), 0x42) << "2 KiB mirrored over 0x6000-0x7FFF";

    auto n340 = cart_from(make_nes2(210, 128, 128, {2}));
    // On 340, bits 6-7 of 0xE000 pick the mirroring: 0 is one-screen page 0, 1 is horizontal, 2 is
    // one-screen page 1, and 3 is vertical.
    expect_nametables(*n340, 0xE000,
                      {{0xC3, kVerticalArrangement}, {0x03, kSingleScreen0}, {0x83, kSingleScreen1},
                       {0x43, kHorizontalArrangement}});
    // Without a submapper: soldered until bits 6-7 show a 340.
    auto either = cart(210, 128, 128);
    expect_nametables(*either, 0xE000, {{0x03, kVerticalArrangement}, {0x43, kHorizontalArrangement}});
}
