// Taito's chips: TC0190/TC0350 (33), TC0690 (48), X1-005 (80, 207) and
// X1-017 (82, 552).

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

TEST(FamicomTaitoTc0190, BanksAndWhereMirroringLives) {
    for (int mapper : {33, 48}) {
        SCOPED_TRACE(mapper);
        auto c = cart(mapper, 256, 512);
        // Both 2 KiB registers count in 2 KiB units, so 0xFF reaches the last of 256 banks. 0x3F,
        // which is 63, wraps to 31 of 32 PRG banks, and 0xC000 stays on the last 16 KiB.
        run_steps(*c, {{"PRG and CHR (2 KiB banks count 2 KiB)",
                        {{0x8000, 0x05}, {0x8001, 0x3F}, {0x8002, 0xFF}, {0x8003, 0x01}, {0xA000, 0x10},
                         {0xA003, 0xFF}},
                        {prg(0x8000, k8K, 5 * k8K), prg(0xA000, k8K, 31 * k8K), prg(0xC000, k16K, 15 * k16K),
                         chr(0x0000, k2K, 0xFF * k2K), chr(0x0800, k2K, 1 * k2K), chr(0x1000, k1K, 0x10 * k1K),
                         chr(0x1C00, k1K, 0xFF * k1K)}}});
        // 0x45 keeps PRG bank 5 from its low bits. Bit 6 sets the arrangement on 33 only, while 48
        // leaves its arrangement horizontal.
        c->write(0x8000, 0x45);
        expect_prg(*c, 0x8000, 5 * k8K, k8K);
        EXPECT_EQ(nametables(*c), mapper == 33 ? kVerticalArrangement : kHorizontalArrangement)
            << "33: 0x8000 bit 6";
        c->write(0xE000, 0x40);
        EXPECT_EQ(nametables(*c), kVerticalArrangement) << "48: 0xE000 bit 6";
        c->write(0xE000, 0x00);
        EXPECT_EQ(nametables(*c), mapper == 33 ? kVerticalArrangement : kHorizontalArrangement);
        // 33 decodes only 0x8000-0xBFFF, 48 has its IRQ at 0xC000; both
        // take 0xB001 for 0xA001.
        c->write(0xC000, 0x07);
        expect_prg(*c, 0x8000, 5 * k8K, k8K);
        c->write(0xB001, 0x22);
        expect_chr(*c, 0x1400, 0x22 * k1K, k1K);
    }
}

TEST(FamicomTaitoX1, X1005BanksAndItsKeyedRam) {
    auto c = cart(80, 256, 256, true);
    // Each pair of ports writes the same register, so 0x7EFB sets 0x8000 as 0x7EFA would. 2 KiB
    // windows drop the low bit, so 0x11 gives 16 KiB. 0xE000 stays on the last bank.
    run_steps(*c, {{"registers, in pairs from 0x7EF8",
                    {{0x7EF0, 0x11}, {0x7EF1, 0x24}, {0x7EF5, 0xFF}, {0x7EFB, 0x05}, {0x7EFC, 0x06},
                     {0x7EFF, 0x1F}},
                    {chr(0x0000, k2K, 0x10 * k1K), chr(0x0800, k2K, 0x24 * k1K), chr(0x1C00, k1K, 0xFF * k1K),
                     prg(0x8000, k8K, 5 * k8K), prg(0xA000, k8K, 6 * k8K), prg(0xC000, k8K, 31 * k8K),
                     prg(0xE000, k8K, 31 * k8K)}},
                   {"A7 is not decoded", {{0x7E7A, 0x09}}, {prg(0x8000, k8K, 9 * k8K)}},
                   {"nothing else at 0x6000", {}, {open_bus(0x6000, 16), open_bus(0x7F00, 16)}}});
    // The RAM opens only with 0xA3 at 0x7EF9. Writing 0xA2 to 0x7EF8, its pair, locks it again.
    EXPECT_FALSE(ram_keeps(*c, 0x7F00, 0x42)) << "locked";
    c->write(0x7EF9, 0xA3);
    EXPECT_TRUE(ram_keeps(*c, 0x7F00, 0x42));
    EXPECT_EQ(peek(*c, 0x7F80), 0x42) << "128 bytes mirrored once";
    EXPECT_TRUE(ram_keeps(*c, 0x7FFF, 0x43));
    c->write(0x7EF8, 0xA2);
    EXPECT_EQ(peek(*c, 0x7F00), 0xFF);
    expect_nametables(*c, 0x7EF6, {{0x01, kHorizontalArrangement}, {0x00, kVerticalArrangement}});

    auto ciram = cart(207, 128, 256);
    // Bit 7 of each 2 KiB register picks the CIRAM page for two nametables: 1 for the first two
    // and 0 for the others. That bit is dropped from the bank, so 0x82 gives 2 KiB.
    ciram->write(0x7EF0, 0x82);
    ciram->write(0x7EF1, 0x04);
    ciram->write(0x7EF6, 0x01);
    EXPECT_EQ(nametables(*ciram), (Nametables{1, 1, 0, 0})) << "207: bit 7 of 0x7EF0/0x7EF1, 0x7EF6 ignored";
    expect_chr(*ciram, 0x0000, 2 * k1K, k2K);
}

TEST(FamicomTaitoX1, X1017ThreeKeysAndNoOpenBus) {
    auto c = cart(82, 128, 256, true);
    // PRG uses bits 2-5: 0x14 >> 2 = 5, 0x3C >> 2 = 15 and 0x08 >> 2 = 2. 0xE000 stays on bank 15.
    run_steps(*c, {{"PRG in bits 2-5", {{0x7EFA, 0x14}, {0x7EFB, 0x3C}, {0x7EFC, 0x08}},
                    {prg(0x8000, k8K, 5 * k8K), prg(0xA000, k8K, 15 * k8K), prg(0xC000, k8K, 2 * k8K),
                     prg(0xE000, k8K, 15 * k8K)}},
                   {"CHR", {{0x7EF0, 0x06}, {0x7EF2, 0x21}},
                    {chr(0x0000, k2K, 6 * k1K), chr(0x1000, k1K, 0x21 * k1K)}},
                   {"bit 1 of 0x7EF6 swaps the halves", {{0x7EF6, 0x02}},
                    {chr(0x1000, k2K, 6 * k1K), chr(0x0000, k1K, 0x21 * k1K)}}});
    EXPECT_EQ(read(*c, 0x6000, 4), std::vector<uint8_t>(4, 0x00)) << "pull-downs: locked RAM reads 0";
    // Wherever nothing answers, reads give 0 rather than open bus, and this includes the register
    // port 0x7EF0.
    EXPECT_EQ(peek(*c, 0x5000), 0x00);
    EXPECT_EQ(peek(*c, 0x7EF0), 0x00);

    struct Part {
        uint16_t key_at;
        uint8_t key;
        uint16_t first, last;
    } parts[] = {{0x7EF7, 0xCA, 0x6000, 0x67FF}, {0x7EF8, 0x69, 0x6800, 0x6FFF}, {0x7EF9, 0x84, 0x7000, 0x73FF}};
    for (const Part& p : parts) {
        SCOPED_TRACE(p.first);
        EXPECT_FALSE(ram_keeps(*c, p.first, 0x55));
        c->write(p.key_at, static_cast<uint8_t>(p.key ^ 1));
        EXPECT_FALSE(ram_keeps(*c, p.last, 0x55)) << "a wrong key";
        c->write(p.key_at, p.key);
        EXPECT_TRUE(ram_keeps(*c, p.first, 0x55));
        EXPECT_TRUE(ram_keeps(*c, p.last, 0x56));
    }
    EXPECT_FALSE(ram_keeps(*c, 0x7400, 0x57)) << "5 KiB end at 0x73FF";
    // Clearing 0x7EF7 locks the first part, which then reads 0, while 0x6800 keeps its data.
    c->write(0x7EF7, 0x00);
    EXPECT_EQ(peek(*c, 0x6000), 0x00);
    EXPECT_EQ(peek(*c, 0x6800), 0x55) << "each part has its own key";
}

// The chip drives PRG A13..A18 from bits 5..0. A 552 image is in that order;
// a 128 KiB 82 image holds bank k where the value k << 2 shows it, and is put
// in the chip's order on loading, so that both answer the same writes alike.
TEST(FamicomTaitoX1, X1017RealBankOrderAndThe82Image) {
    auto real = cart_from(make_nes2(552, 512, 256, {}));
    // 0x20 sets A13, giving bank 1. 0x01 sets A18, giving bank 32. 0x16 sets A14, A16 and A17,
    // giving 2 + 8 + 16 = 26.
    run_steps(*real, {{"bits 5..0 are A13..A18", {{0x7EFA, 0x20}, {0x7EFB, 0x01}, {0x7EFC, 0x16}},
                       {prg(0x8000, k8K, 1 * k8K), prg(0xA000, k8K, 32 * k8K), prg(0xC000, k8K, 26 * k8K),
                        prg(0xE000, k8K, 63 * k8K)}}});

    std::vector<uint8_t> image82 = make_ines(82, 128, 128);
    auto old = cart_from(image82);
    // Each value k << 2 must show image bank k, for all 16 banks of 128 KiB.
    for (uint8_t k = 0; k < 16; ++k) {
        old->write(0x7EFA, static_cast<uint8_t>(k << 2));
        expect_prg(*old, 0x8000, k * k8K, k8K);
    }
    // Bits 0-1 drive A18-A17, beyond 128 KiB.
    old->write(0x7EFB, 0x0B);
    // With bits 0-1 dropped, 0x0B leaves 0x08, which is 2 << 2, so bank 2.
    expect_prg(*old, 0xA000, 2 * k8K, k8K);
    expect_prg(*old, 0xE000, 15 * k8K, k8K);
}
