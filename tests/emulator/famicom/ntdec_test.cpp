// NTDEC's boards: TC-112 (193), Asder (112).

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

TEST(FamicomNtdec, Tc112RegistersAt0x6000) {
    auto c = cart(193, 128, 128);
    // Register 0 counts 1 KiB units for a 4 KiB window: 0x14 is 20 KiB, which is 5 × 4 KiB.
    // Registers 1 and 2 drop their low bit for 2 KiB windows, so 0x0B gives 10 KiB and 0x21 gives
    // 32 KiB. 0x7FFB reaches register 3, which sets the PRG bank at 0x8000.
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
    // The index goes to even 0x8000 and the data to even 0xA000. R2 = 0x0B loses its low bit,
    // giving 10 KiB, which is 5 × 2 KiB. 0xC000 stays on the last 16 KiB, banks 14 and 15.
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
