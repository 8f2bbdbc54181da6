// Homebrew boards still sold: Action 53 (28) and UNROM 512 (30).

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

TEST(FamicomHomebrew, Action53OuterAndInnerBanks) {
    auto c = cart(28, 512, 0);
    EXPECT_NE(c->describe().find("CHR RAM 32 KiB"), std::string::npos);
    auto reg = [](uint8_t r, uint8_t v) {
        return std::vector<std::pair<uint16_t, uint8_t>>{{0x5000, r}, {0x8000, v}};
    };
    auto join = [](std::vector<std::pair<uint16_t, uint8_t>> a, const std::vector<std::pair<uint16_t, uint8_t>>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Outer 0x0B in 128 KiB blocks rounds down to the block starting at bank 16, so inner 5 gives
    // 21 and the block's last bank is 23. In 64 KiB blocks, 0x0B becomes 10, and inner bit 1 gives
    // 32 KiB bank 11.
    run_steps(*c, {
                      {"power-on: the last 32 KiB", {}, {prg(0x8000, k32K, 15 * k32K)}},
                      {"UNROM (#2) in a 128 KiB outer bank", join(join(reg(0x80, 0x2E), reg(0x81, 0x0B)), reg(0x01, 0x05)),
                       {prg(0x8000, k16K, (16 + 5) * k16K), prg(0xC000, k16K, 23 * k16K)}},
                      {"UNROM (#180): first half fixed", reg(0x80, 0x2A),
                       {prg(0x8000, k16K, 22 * k16K), prg(0xC000, k16K, 21 * k16K)}},
                      {"BNROM in 64 KiB: the inner bit picks the 32 KiB half", join(reg(0x80, 0x10), reg(0x01, 0x01)),
                       {prg(0x8000, k32K, 11 * k32K)}},
                      {"CHR RAM bank", reg(0x00, 0x02), {}},
                  });
    c->write(0x0000, 0x5A);
    // Register 0 set to 0 selects a different CHR RAM bank, so the byte written under bank 2 is
    // not visible until 2 is restored.
    c->write(0x5000, 0x00);
    c->write(0x8000, 0x00);
    EXPECT_NE(peek(*c, 0x0000), 0x5A) << "another CHR RAM bank";
    c->write(0x8000, 0x02);
    EXPECT_EQ(peek(*c, 0x0000), 0x5A);

    c->write(0x5000, 0x80);
    // Mode register value 0 selects one-screen mirroring.
    c->write(0x8000, 0x00);  // one-screen: bit 4 of writes to 0x00/0x01 picks the page
    c->write(0x5000, 0x01);
    c->write(0x8000, 0x10);
    EXPECT_EQ(nametables(*c), kSingleScreen1);
}

TEST(FamicomHomebrew, Unrom512LatchAndFlash) {
    auto plain = cart(30, 512, 0);
    // 0xFF over a ROM 0x13 latches 19; bank 31 is the last of 512 KiB.
    run_steps(*plain, {
                          {"PRG bits 0-4, bus conflicts", {{table_address(0x13), 0xFF}},
                           {prg(0x8000, k16K, 0x13 * k16K), prg(0xC000, k16K, 31 * k16K)}},
                      });
    EXPECT_NE(plain->describe().find("CHR RAM 32 KiB, no PRG RAM, bus conflicts"), std::string::npos);

    // Flashable (battery bit): the latch at 0xC000-0xFFFF, no bus conflicts,
    // the flash's commands at 0x8000-0xBFFF.
    auto flash = cart(30, 512, 0, true);
    EXPECT_NE(flash->describe().find("CHR RAM 32 KiB, no PRG RAM"), std::string::npos) << "no RAM for the battery bit";
    // Each flash cycle first selects the bank through 0xC000, so 0x9555 and 0xAAAA land in banks 1
    // and 0.
    auto command = [&](uint8_t bank, uint16_t address, uint8_t value) {
        flash->write(0xC000, bank);
        flash->write(address, value);
    };
    command(2, 0x8000, 0x77);
    expect_prg(*flash, 0x8000, 2 * k16K, 0x100);  // a lone write programs nothing
    // These three cycles unlock a byte program, and the fourth writes 0x00 to bank 2 offset 0x10.
    command(1, 0x9555, 0xAA);
    command(0, 0xAAAA, 0x55);
    command(1, 0x9555, 0xA0);
    command(2, 0x8010, 0x00);
    EXPECT_EQ(peek(*flash, 0x8010), 0x00) << "byte program";
    EXPECT_EQ(peek(*flash, 0x8011), prg_byte(2 * k16K + 0x11));
    // Five unlock and erase-setup cycles, alternating banks 1 and 0.
    for (uint8_t v : {0xAA, 0x55, 0x80, 0xAA, 0x55}) command(v == 0x55 ? 0 : 1, v == 0x55 ? 0xAAAA : 0x9555, v);
    command(2, 0x9000, 0x30);
    EXPECT_EQ(read(*flash, 0x9000, 0x1000), std::vector<uint8_t>(0x1000, 0xFF)) << "4 KiB sector erased";
    // Bytes outside the erased 0x9000-0x9FFF keep their ROM contents.
    expect_prg(*flash, 0x8020, 2 * k16K + 0x20, 0x10);
    command(1, 0x9555, 0xAA);
    command(0, 0xAAAA, 0x55);
    command(1, 0x9555, 0x90);
    EXPECT_EQ(read(*flash, 0x8000, 2), (std::vector<uint8_t>{0xBF, 0xB7})) << "chip ID";
    // 0xF0 leaves ID mode, so the ROM reads back.
    flash->write(0x8000, 0xF0);
    flash->write(0xC000, 0);
    expect_prg(*flash, 0x8000, 0, 0x100);

    auto one_screen = make_ines(30, 256, 0);
    one_screen[6] |= 0x08;  // four-screen bit alone: mapper-controlled one-screen
    auto c = cart_from(one_screen);
    // Bit 7 of the latch picks page 1.
    c->write(table_address(0x80), 0x80);
    EXPECT_EQ(nametables(*c), kSingleScreen1);
}
