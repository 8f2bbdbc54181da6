// Jaleco's boards: SS 88006 (18) and the discrete JF boards 72, 86, 87, 92,
// 101 and 140.

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

TEST(FamicomSs88006, NibblePairsRamAndMirroring) {
    auto c = cart_from(make_nes2(18, 512, 256, {0, 0, 0x2000}));
    // Each 8 KiB PRG register is a pair of addresses, low nibble first. 0xF5 and 0x03 give 0x35,
    // and 0x0E and 0x01 give 0x1E. 0x9FFD decodes as 0x9001, the high half of the 0x9000 pair, so
    // 0x9000 gets 0x27. 0xE000 stays on bank 63, the last in 512 KiB. On the CHR side, 0xDFF2 and
    // 0xDFF3 decode as 0xD002 and 0xD003, so both nibbles of the 0x1C00 bank become 0xF.
    run_steps(*c, {{"PRG pairs, low nibble first",
                    {{0x8000, 0xF5}, {0x8001, 0x03}, {0x8002, 0x0E}, {0x8003, 0x01}, {0x9000, 0x07},
                     {0x9FFD, 0x02}},
                    {prg(0x8000, k8K, 0x35 * k8K), prg(0xA000, k8K, 0x1E * k8K), prg(0xC000, k8K, 0x27 * k8K),
                     prg(0xE000, k8K, 63 * k8K)}},
                   {"CHR pairs (mask 0xF003)",
                    {{0xA000, 0x0C}, {0xA001, 0x0A}, {0xDFF2, 0x0F}, {0xDFF3, 0x0F}, {0xB002, 1}},
                    {chr(0x0000, k1K, 0xAC * k1K), chr(0x1C00, k1K, 0xFF * k1K), chr(0x0C00, k1K, 1 * k1K)}}});
    EXPECT_EQ(peek(*c, 0x6000), 0xFF) << "RAM disabled";
    // Bit 1 of 0x9002 lets writes through. With bit 0 alone, written next, the stored 0x21 can
    // still be read.
    c->write(0x9002, 0x03);
    EXPECT_TRUE(ram_keeps(*c, 0x6000, 0x21));
    c->write(0x9002, 0x01);
    EXPECT_FALSE(ram_keeps(*c, 0x6000, 0x22)) << "bit 1 clear refuses writes";
    EXPECT_EQ(peek(*c, 0x6000), 0x21);
    expect_nametables(*c, 0xF002,
                      {{0, kVerticalArrangement}, {1, kHorizontalArrangement}, {2, kSingleScreen0}, {3, kSingleScreen1}});
}

TEST(FamicomJaleco, Jf17AndJf19LoadOnARisingCommandBit) {
    auto c = cart(72, 128, 128);
    // The chip loads only on a 0-to-1 edge. When bit 7 rises, PRG is loaded from the low bits
    // (0x85 gives 5). When bit 6 rises, CHR is loaded (0x4C gives 12). So 0x83 after 0x85 changes
    // nothing, and the 0x03 and 0x00 writes let the bits rise again. 0xC000 stays on bank 7, the
    // last 16 KiB bank.
    run_steps(*c, {{"bit 7 rises: PRG", {{table_address(0x85), 0x85}},
                    {prg(0x8000, k16K, 5 * k16K), prg(0xC000, k16K, 7 * k16K), chr(0, k8K, 0)}},
                   {"bit 7 held: nothing", {{table_address(0x83), 0x83}}, {prg(0x8000, k16K, 5 * k16K)}},
                   {"cleared, then bit 6 rises: CHR", {{table_address(0x03), 0x03}, {table_address(0x4C), 0x4C}},
                    {chr(0, k8K, 12 * k8K), prg(0x8000, k16K, 5 * k16K)}},
                   {"both rise", {{table_address(0x00), 0x00}, {table_address(0xC2), 0xC2}},
                    {chr(0, k8K, 2 * k8K), prg(0x8000, k16K, 2 * k16K)}}});
    auto j19 = cart(92, 256, 128);
    // On mapper 92 the low bits go to 0xC000 instead, so 0x8E gives bank 14 there and 0x8000 stays
    // on bank 0. The 0x00 written first is what lets bit 7 rise.
    run_steps(*j19, {{"92: bits 0-3 at 0xC000", {{0xFF00, 0x00}, {0xFF8E, 0x8E}},
                      {prg(0x8000, k16K, 0), prg(0xC000, k16K, 14 * k16K)}}});
}

TEST(FamicomJaleco, RegistersAt0x6000) {
    auto jf13 = cart(86, 128, 64);
    // 0x61 has PRG bits 4-5 equal to 2. For CHR, bits 0-1 give 1 and bit 6 adds 4, making 5.
    // Later, 0x13 written at 0xE123 gives PRG 1 and CHR 3.
    run_steps(*jf13, {{"86: PRG bits 4-5, CHR bits 0-1 and 6", {{0x6000, 0x61}},
                       {prg(0x8000, k32K, 2 * k32K), chr(0, k8K, 5 * k8K)}},
                      {"0x7000 is the sound chip", {{0x7000, 0x00}}, {prg(0x8000, k32K, 2 * k32K)}},
                      {"the decoder's copy at 0xE000", {{0xE123, 0x13}},
                       {prg(0x8000, k32K, 1 * k32K), chr(0, k8K, 3 * k8K)}}});

    auto j87 = cart(87, 32, 32);
    // Mapper 87 swaps the two CHR bits: 0x01 selects bank 2 and 0x02 selects bank 1.
    run_steps(*j87, {{"87: bit 0 high, bit 1 low", {{0x6000, 0x01}}, {chr(0, k8K, 2 * k8K), prg(0x8000, k32K, 0)}},
                     {"", {{0x7FFF, 0x02}}, {chr(0, k8K, 1 * k8K)}}});
    auto j101 = cart(101, 16, 32);
    run_steps(*j101, {{"101: in order", {{0x6000, 0x01}},
                       {chr(0, k8K, 1 * k8K), prg(0x8000, k16K, 0), prg(0xC000, k16K, 0)}}});
    auto jf11 = cart(140, 128, 128);
    // 0x3E gives PRG bank 3 from bits 4-5 and CHR bank 14 from bits 0-3. The 0x8000 write that
    // follows shows that a write at 0x8000 leaves the register alone.
    run_steps(*jf11, {{"140: PRG bits 4-5, CHR bits 0-3", {{0x7000, 0x3E}, {0x8000, 0x00}},
                       {prg(0x8000, k32K, 3 * k32K), chr(0, k8K, 14 * k8K)}}});
    EXPECT_FALSE(ram_keeps(*jf11, 0x6000, 0x3E)) << "no RAM under the register";
}
