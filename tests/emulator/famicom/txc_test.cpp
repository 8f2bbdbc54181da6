// TXC's 01-22000-400 board (36).

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

TEST(FamicomTxc, Board0122000CopiesItsRegisterToPrgOnAWrite) {
    auto c = cart(36, 128, 128);
    // 0x5200 & 0xE200 = 0x4200, the CHR latch. PP 0x20 holds 2 on bits 4-5, and inverted it gives
    // 1. In increment mode, starting from 1, three writes give 2, 3 and then 0.
    run_steps(*c, {{"CHR latch (mask 0xE200)", {{0x5200, 0x07}}, {chr(0, k8K, 7 * k8K)}},
                   {"PP to RR: not yet the bank", {{0x4102, 0x20}, {0x4100, 0}}, {prg(0x8000, k32K, 0)}},
                   {"a write to 0x8000-0xFFFF puts RR out", {{0xFFFF, 0}}, {prg(0x8000, k32K, 2 * k32K)}},
                   {"invert mode", {{0x4101, 0x10}, {0x4100, 0}, {0x8000, 0}}, {prg(0x8000, k32K, k32K)}},
                   {"increment mode wraps at 4", {{0x4103, 0x10}, {0x4100, 0}, {0x4100, 0}, {0x4100, 0}, {0x8000, 0}},
                    {prg(0x8000, k32K, 0)}}});
    EXPECT_EQ(peek(*c, 0x4100), 0xCF) << "RR on bits 4-5";
    // The write increments RR to 1, which reads back at 0x5FFF as 0x10.
    c->write(0x4100, 0);
    EXPECT_EQ(peek(*c, 0x5FFF) & 0x30, 0x10);
    EXPECT_EQ(peek(*c, 0x4000 | 0x0200), 0xFF) << "A8 clear";
}
