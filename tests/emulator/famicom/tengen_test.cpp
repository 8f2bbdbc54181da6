// Tengen's RAMBO-1 boards (64, 158).

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

TEST(FamicomRambo1, BanksModesAndMirroring) {
    auto c = cart(64, 256, 256);
    // In 2 KiB mode, R0 = 0x11 drops its low bit and gives 0x10 KiB. Once R8 and R9 are written
    // with 0x20 alongside, R0 counts whole 1 KiB banks and R8 and R9 fill the odd windows. 0xA0
    // keeps that mode and adds the inversion, which swaps the halves. 0x40 alone swaps R6 and RF
    // in PRG.
    run_steps(*c, {
                      {"power-on in image order", {},
                       {prg(0x8000, 3 * k8K, 0), prg(0xE000, k8K, 31 * k8K), chr(0, k8K, 0)}},
                      {"2 KiB mode: R0/R1 pairs, R2-R5", banks(bank(0, 0x11), bank(1, 0x20), bank(2, 0x80), bank(5, 0xFF)),
                       {chr(0, k2K, 0x10 * k1K), chr(0x0800, k2K, 0x20 * k1K), chr(0x1000, k1K, 0x80 * k1K),
                        chr(0x1C00, k1K, 0xFF * k1K)}},
                      {"K: R8 and R9 take 0x0400 and 0x0C00", banks(bank(8, 0x33, 0x20), bank(9, 0x44, 0x20)),
                       {chr(0, k1K, 0x11 * k1K), chr(0x0400, k1K, 0x33 * k1K), chr(0x0800, k1K, 0x20 * k1K),
                        chr(0x0C00, k1K, 0x44 * k1K)}},
                      {"inversion", {{0x8000, 0xA0}},
                       {chr(0, k1K, 0x80 * k1K), chr(0x1000, k1K, 0x11 * k1K), chr(0x1400, k1K, 0x33 * k1K)}},
                      {"PRG mode 0: R6, R7, RF", banks(bank(6, 3), bank(7, 4), bank(15, 5)),
                       {prg(0x8000, k8K, 3 * k8K), prg(0xA000, k8K, 4 * k8K), prg(0xC000, k8K, 5 * k8K),
                        prg(0xE000, k8K, 31 * k8K)}},
                      {"PRG mode 1: RF, R7, R6", {{0x8000, 0x40}},
                       {prg(0x8000, k8K, 5 * k8K), prg(0xA000, k8K, 4 * k8K), prg(0xC000, k8K, 3 * k8K)}},
                  });
    c->write(0xA000, 1);
    EXPECT_EQ(nametables(*c), kVerticalArrangement);
    c->write(0xA000, 0);
    EXPECT_EQ(nametables(*c), kHorizontalArrangement);
}

TEST(FamicomRambo1, Tengen800037TakesCiramA10FromChrBit7) {
    auto c = cart(158, 128, 128);
    // CHR bit 7 becomes CIRAM A10. In 2 KiB mode, R0 = 0x80 gives 1 to nametables 0 and 1, and R1
    // = 0x02 gives 0 to nametables 2 and 3.
    for (const auto& w : banks(bank(0, 0x80), bank(1, 0x02))) c->write(w.first, w.second);
    EXPECT_EQ(nametables(*c), (Nametables{1, 1, 0, 0}));
    // Nametables 0 to 3 take bit 7 of R0, R8, R1 and R9, which here are 1, 0, 0 and 1.
    for (const auto& w : banks(bank(8, 0x02, 0x20), bank(9, 0x80, 0x20))) c->write(w.first, w.second);
    EXPECT_EQ(nametables(*c), (Nametables{1, 0, 0, 1})) << "with K set, R8 and R9 serve nametables 1 and 3";
    c->write(0xA000, 1);
    EXPECT_EQ(nametables(*c), (Nametables{1, 0, 0, 1})) << "0xA000 does nothing";
}
