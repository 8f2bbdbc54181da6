// Sunsoft's chips: FME-7/5A/5B (69), Sunsoft-1 (184), Sunsoft-2 (89, 93),
// Sunsoft-3 (67) and Sunsoft-4 (68).

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

namespace {


// Returns the write pair for one command: its number goes to 0x8000 first, then its parameter goes
// to 0xA000.
std::vector<std::pair<uint16_t, uint8_t>> command(uint8_t number, uint8_t parameter) {
    return {{0x8000, number}, {0xA000, parameter}};
}

}  // namespace

TEST(FamicomFme7, CommandsBankPrgChrAndRam) {
    // The third field is the RAM size: 0x2000 here, against 0x8000 for the 32 KiB case below.
    auto c = cart_from(make_nes2(69, 256, 256, {0, 0, 0x2000}));
    // 0x9FFF and 0xBFFF act as the two ports. 0x3E asks for bank 62 of 32, which wraps to 30.
    // Command 8 maps ROM at 0x6000 unless bit 6 selects RAM, and that RAM reads open bus while bit
    // 7 is clear.
    run_steps(*c, {
                      {"power-on: ROM bank 0 at 0x6000", {}, {prg(0x6000, k8K, 0), prg(0xE000, k8K, 31 * k8K)}},
                      {"commands 9-B and 0-7",
                       {{0x8000, 9}, {0xA000, 3}, {0x9FFF, 0x0A}, {0xBFFF, 0x1F}, {0x8000, 0x0B}, {0xA000, 0x3E},
                        {0x8000, 7}, {0xA000, 0xFE}, {0x8000, 0}, {0xA000, 0x81}},
                       {prg(0x8000, k8K, 3 * k8K), prg(0xA000, k8K, 31 * k8K), prg(0xC000, k8K, 30 * k8K),
                        chr(0x1C00, k1K, 0xFE * k1K), chr(0x0000, k1K, 0x81 * k1K)}},
                      {"command 8: a ROM bank at 0x6000", command(8, 0x05), {prg(0x6000, k8K, 5 * k8K)}},
                      {"RAM selected, not enabled: open bus", command(8, 0x40), {open_bus(0x6000, 16)}},
                      {"the parameter port alone repeats the last command", {{0xA000, 0x07}},
                       {prg(0x6000, k8K, 7 * k8K)}},
                  });
    // Bank 7 of ROM is still at 0x6000, so the write does not stick. 0xC0 then selects RAM and
    // enables it.
    EXPECT_FALSE(ram_keeps(*c, 0x6000, 0x12));
    for (const auto& w : command(8, 0xC0)) c->write(w.first, w.second);
    EXPECT_TRUE(ram_keeps(*c, 0x6000, 0x12));
    EXPECT_TRUE(ram_keeps(*c, 0x7FFF, 0x34));
    // Command 0x0C's parameter picks the arrangement: 1 gives vertical, 3 gives single screen 1.
    for (const auto& w : command(0x0C, 1)) c->write(w.first, w.second);
    EXPECT_EQ(nametables(*c), kVerticalArrangement);
    for (const auto& w : command(0x0C, 3)) c->write(w.first, w.second);
    EXPECT_EQ(nametables(*c), kSingleScreen1);

    // 32 KiB: a RAM without second enable, banked by the bank number.
    auto big = cart_from(make_nes2(69, 128, 128, {0, 0, 0x8000}));
    for (const auto& w : command(8, 0x41)) big->write(w.first, w.second);
    EXPECT_TRUE(ram_keeps(*big, 0x6000, 0x56)) << "no enable on a 32 KiB RAM";
    for (const auto& w : command(8, 0xC0)) big->write(w.first, w.second);
    EXPECT_NE(peek(*big, 0x6000), 0x56) << "bank 0 is another page";
}

TEST(FamicomSunsoft, Sunsoft1And2) {
    auto s1 = cart(184, 32, 32);
    // 0x13 gives 3 for the lower bank and 1 for the upper one, which is forced into 4-7 as 5. 0x70
    // then gives 0 and 7. The write at 0x8000 leaves PRG as in the image.
    run_steps(*s1, {{"0x6000: CHR 4 KiB banks, the upper one from 4-7", {{0x6000, 0x13}, {0x8000, 0x00}},
                     {chr(0x0000, k4K, 3 * k4K), chr(0x1000, k4K, 5 * k4K), prg(0x8000, 2 * k16K, 0)}},
                    {"0x7FFF too", {{0x7FFF, 0x70}}, {chr(0x0000, k4K, 0), chr(0x1000, k4K, 7 * k4K)}}});

    auto s89 = cart(89, 128, 128);
    // For 0xDA, bits 4-6 give PRG 5, and bits 0-2 give 2 with bit 7 adding 8, so CHR bank 10.
    // 0xC000 stays on the last of 8 banks. The 0xFF written at 0x8000 is ANDed with the ROM byte
    // there, so the next PRG bank comes from bank 5's first byte.
    run_steps(*s89, {{"PRG bits 4-6, CHR bits 0-2 and 7", {{table_address(0xDA), 0xDA}},
                      {prg(0x8000, k16K, 5 * k16K), prg(0xC000, k16K, 7 * k16K), chr(0, k8K, 10 * k8K)}},
                     {"bus conflicts", {{0x8000, 0xFF}}, {prg(0x8000, k16K, (prg_byte(5 * k16K) >> 4 & 7) * k16K)}}});
    // Bit 3 picks the single screen: set gives screen 1, clear gives screen 0.
    s89->write(table_address(0x08), 0x08);
    EXPECT_EQ(nametables(*s89), kSingleScreen1);
    s89->write(table_address(0x00), 0x00);
    EXPECT_EQ(nametables(*s89), kSingleScreen0);

    auto s93 = cart(93, 128, 0);
    EXPECT_FALSE(ram_keeps(*s93, 0x0000, 0x42)) << "CHR RAM disabled while bit 0 is clear";
    // 0x31 sets bit 0, which enables CHR RAM, and gives PRG bank 3 from bits 4-6.
    run_steps(*s93, {{"PRG bits 4-6", {{table_address(0x31), 0x31}}, {prg(0x8000, k16K, 3 * k16K)}}});
    EXPECT_TRUE(ram_keeps(*s93, 0x1FFF, 0x42));
}

TEST(FamicomSunsoft, Sunsoft3) {
    auto c = cart(67, 256, 128);
    // 0x9FFF masks to 0x9800. 0xF800 takes 0x1E, which is 30 and wraps to 14 of 16 banks, while
    // 0xC000 stays on 15.
    run_steps(*c, {{"registers by address & 0xF800",
                    {{0x8800, 1}, {0x9FFF, 2}, {0xA800, 0x3F}, {0xB800, 4}, {0xF800, 0x1E}},
                    {chr(0x0000, k2K, 1 * k2K), chr(0x0800, k2K, 2 * k2K), chr(0x1000, k2K, 63 * k2K),
                     chr(0x1800, k2K, 4 * k2K), prg(0x8000, k16K, 14 * k16K), prg(0xC000, k16K, 15 * k16K)}},
                   {"0x8000, 0xC800, 0xD800 are the IRQ", {{0x8000, 5}, {0xC800, 5}, {0xD800, 5}},
                    {chr(0x0000, k2K, 1 * k2K), prg(0x8000, k16K, 14 * k16K)}}});
    c->write(0xE800, 2);
    EXPECT_EQ(nametables(*c), kSingleScreen0);
    c->write(0xEFFF, 1);
    EXPECT_EQ(nametables(*c), kVerticalArrangement);
}

TEST(FamicomSunsoft, Sunsoft4) {
    auto c = cart(68, 256, 256, true);
    // 0x80 is one past the last of 128 banks and wraps to 0. 0xF000 gives PRG 11 and leaves RAM
    // off, since bit 4 is clear.
    run_steps(*c, {{"CHR 2 KiB banks, PRG 16 KiB",
                    {{0x8000, 0x10}, {0x9FFF, 0x11}, {0xA000, 0x7F}, {0xB000, 0x80}, {0xF000, 0x0B}},
                    {chr(0x0000, k2K, 0x10 * k2K), chr(0x0800, k2K, 0x11 * k2K), chr(0x1000, k2K, 0x7F * k2K),
                     chr(0x1800, k2K, 0 * k2K), prg(0x8000, k16K, 11 * k16K), prg(0xC000, k16K, 15 * k16K)}},
                   {"RAM disabled", {}, {open_bus(0x6000, 8)}}});
    c->write(0xF000, 0x1B);
    EXPECT_TRUE(ram_keeps(*c, 0x6000, 0x77));
    expect_prg(*c, 0x8000, 11 * k16K, k16K);
    c->write(0xE000, 0x11);
    EXPECT_EQ(nametables(*c), kVerticalArrangement) << "ROM nametables keep the arrangement";

    // With bit 3 set, the board's own ROM serves 0x8000. Without it, the missing option cartridge
    // reads open bus, and 0xC000 keeps the last bank.
    auto dual = cart_from(make_nes2(68, 128, 128, {1}));
    run_steps(*dual, {{"own ROM with bit 3", {{0xF000, 0x0A}}, {prg(0x8000, k16K, 2 * k16K)}},
                      {"no option cartridge: open bus", {{0xF000, 0x02}},
                       {open_bus(0x8000, 16), prg(0xC000, k16K, 7 * k16K)}}});
}
