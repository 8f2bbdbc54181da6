// Irem's boards: G-101 (32), H3001 (65), 77 and TAM-S1 (97).

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

TEST(FamicomIrem, G101AndH3001) {
    struct Case {
        int mapper;
        uint16_t mode_at;
        uint8_t swap;
    } cases[] = {{32, 0x9000, 0x02}, {65, 0x9000, 0x80}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mapper);
        auto c = cart(k.mapper, 256, 256);
        // Mode 0 keeps 0xC000 and 0xE000 on the last two of the thirty-two 8 KiB banks, 30 and 31.
        // Mode 1 (bit 1 of 0x9000 on 32, bit 7 on 65) swaps 0x8000 and 0xC000, so bank 30 moves to
        // 0x8000 and bank 3 to 0xC000, while 0xA000 keeps bank 4.
        run_steps(*c, {{"banks", {{0x8000, 0x03}, {0xA007, 0x04}, {0xB000, 0x80}, {0xBFF7, 0xFF}},
                        {prg(0x8000, k8K, 3 * k8K), prg(0xA000, k8K, 4 * k8K), prg(0xC000, k8K, 30 * k8K),
                         prg(0xE000, k8K, 31 * k8K), chr(0x0000, k1K, 0x80 * k1K), chr(0x1C00, k1K, 0xFF * k1K)}},
                       {"PRG mode 1", {{k.mode_at, k.swap}},
                        {prg(0x8000, k8K, 30 * k8K), prg(0xC000, k8K, 3 * k8K), prg(0xA000, k8K, 4 * k8K)}}});
    }
    // With 128 KiB there are sixteen 8 KiB banks, so the fixed 0xC000 bank is the second to last,
    // 14.
    auto h3001 = cart(65, 128, 128);
    run_steps(*h3001, {{"H3001 powers on with banks 0 and 1", {},
                        {prg(0x8000, k8K, 0), prg(0xA000, k8K, k8K), prg(0xC000, k8K, 14 * k8K)}}});
    expect_nametables(*h3001, 0x9001,
                      {{0x00, kHorizontalArrangement}, {0x80, kVerticalArrangement}, {0x40, kSingleScreen0},
                       {0xC0, kSingleScreen0}});

    auto g101 = cart(32, 128, 128);
    g101->write(0x9000, 0x01);
    EXPECT_EQ(nametables(*g101), kVerticalArrangement);
    // Submapper 1 holds one-screen page 1. The write of 0x03 to 0x9000 would set the swap bit of a
    // plain G-101, yet 0xC000 stays on bank 14 and the mirroring does not change.
    auto major_league = cart_from(make_nes2(32, 128, 128, {1}));
    EXPECT_EQ(nametables(*major_league), kSingleScreen1);
    run_steps(*major_league, {{"submapper 1: 0x9000 does nothing", {{0x8000, 5}, {0x9000, 0x03}},
                               {prg(0x8000, k8K, 5 * k8K), prg(0xC000, k8K, 14 * k8K)}}});
    EXPECT_EQ(nametables(*major_league), kSingleScreen1);
}

TEST(FamicomIrem, NapoleonSenkiAndTamS1) {
    auto c = cart(77, 128, 32);
    run_steps(*c, {{"PRG bits 0-3, 2 KiB CHR ROM bits 4-7", {{0x8000, 0x00}},
                    {prg(0x8000, k32K, 0), chr(0x0000, k2K, 0)}}});
    c->write(0x1000, 0x42);
    c->write(0x0800, 0x43);
    EXPECT_EQ(peek(*c, 0x1000), 0x42) << "CHR RAM at 0x0800-0x1FFF";
    EXPECT_EQ(peek(*c, 0x0800), 0x43);
    c->write(0xBFF3, 0xF3);  // where bank 0 holds 0xF3: no bus conflict
    // 0xF3 splits into PRG bank 3 (bits 0-3) and CHR bank 15 (bits 4-7). Bank 15 is the last of
    // the sixteen 2 KiB banks in 32 KiB.
    expect_prg(*c, 0x8000, 3 * k32K, k32K);
    expect_chr(*c, 0x0000, 15 * k2K, k2K);
    EXPECT_EQ(peek(*c, 0x1000), 0x42);
    EXPECT_EQ(nametables(*c), (Nametables{2, 3, 0, 1}));

    auto tam = cart(97, 256, 0);
    // The low five bits of 0x85 put bank 5 at 0xC000, and 0x8000 holds bank 15, the last of
    // sixteen 16 KiB banks. Bit 7 of the same write gives the horizontal arrangement checked
    // below, and 0x05 written at 0xBFFF, where the register repeats, clears it.
    run_steps(*tam, {{"bits 0-4 at 0xC000, the last bank at 0x8000", {{0x8000, 0x85}},
                      {prg(0x8000, k16K, 15 * k16K), prg(0xC000, k16K, 5 * k16K)}},
                     {"0xC000-0xFFFF is no register", {{0xC000, 0x01}}, {prg(0xC000, k16K, 5 * k16K)}}});
    EXPECT_EQ(nametables(*tam), kHorizontalArrangement);
    tam->write(0xBFFF, 0x05);
    EXPECT_EQ(nametables(*tam), kVerticalArrangement);
}
