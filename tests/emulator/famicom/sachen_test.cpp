// Sachen's boards: SA-008-A (148), SA-015 (150), 8259A (141).

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

TEST(FamicomSachen, Sa008aLatchWithBusConflicts) {
    auto c = cart(148, 64, 64);
    // Each value is written where ROM holds that same byte. 0x0D gives PRG bank 1 from bit 3 and
    // CHR bank 5 from bits 0-2. Then 0xFF lands on a stored 0x0A, and their AND, 0x0A, gives PRG 1
    // and CHR 2.
    run_steps(*c, {{"bit 3 PRG, bits 0-2 CHR", {{table_address(0x0D), 0x0D}},
                    {prg(0x8000, k32K, k32K), chr(0, k8K, 5 * k8K)}},
                   {"bus conflict", {{table_address(0x0A), 0xFF}}, {prg(0x8000, k32K, k32K), chr(0, k8K, 2 * k8K)}}});
}

TEST(FamicomSachen, Sa015RegistersReadBackBehindTheirIndex) {
    auto c = cart(150, 128, 64);
    // R4 bit 0 sits above R6 in the CHR bank, so 1 × 4 + 2 = 6. 0x7F00 and 0x6101 act as the index
    // and data ports, while 0x4200 and 0x4201 change nothing.
    run_steps(*c, {{"R5 PRG, R4 bit 0 and R6 CHR", {{0x4100, 5}, {0x4101, 3}, {0x4100, 4}, {0x4101, 1}, {0x4100, 6}, {0x4101, 2}},
                    {prg(0x8000, k32K, 3 * k32K), chr(0, k8K, 6 * k8K)}},
                   {"mirrors wherever A8 is set, up to 0x7FFF", {{0x7F00, 5}, {0x6101, 1}}, {prg(0x8000, k32K, k32K)}},
                   {"A8 clear: no register", {{0x4000 | 0x0200, 5}, {0x4201, 0}}, {prg(0x8000, k32K, k32K)}}});
    c->write(0x4100, 2);
    c->write(0x4101, 0xFD);
    EXPECT_EQ(peek(*c, 0x4101), 0xFD) << "3 bits kept, open bus above";
    EXPECT_EQ(peek(*c, 0x7F01), 0xFD);
    // The index port itself reads as 0xFF.
    EXPECT_EQ(peek(*c, 0x4100), 0xFF);
    const std::pair<uint8_t, Nametables> arrangements[] = {
        {0, {0, 0, 0, 1}}, {2, kVerticalArrangement}, {4, kHorizontalArrangement}, {6, kSingleScreen1}};
    c->write(0x4100, 7);
    for (const auto& a : arrangements) {
        c->write(0x4101, a.first);
        EXPECT_EQ(nametables(*c), a.second) << "R7 " << int(a.first);
    }
}

TEST(FamicomSachen, Sa8259aPicksFourKiBBanksHalvedByPpuA11) {
    auto c = cart(141, 128, 256);
    // The outer value 3 lands above R0's three bits, so (3 << 3) | 5 = 29. Each 4 KiB bank is
    // split in halves by PPU A11, so the 0x0800 and 0x1800 windows show the upper 2 KiB.
    run_steps(*c, {{"outer 3, R0 5, R5 PRG", {{0x4100, 4}, {0x4101, 3}, {0x4100, 0}, {0x4101, 5}, {0x4100, 5}, {0x4101, 2}},
                    {prg(0x8000, k32K, 2 * k32K), chr(0x0000, k2K, 29 * k4K), chr(0x0800, k2K, 24 * k4K + k2K),
                     chr(0x1000, k2K, 24 * k4K), chr(0x1800, k2K, 24 * k4K + k2K)}},
                   {"simple mode: R0 for all", {{0x4100, 7}, {0x4101, 1}},
                    {chr(0x0800, k2K, 29 * k4K + k2K), chr(0x1000, k2K, 29 * k4K), chr(0x1800, k2K, 29 * k4K + k2K)}}});
    EXPECT_EQ(nametables(*c), kHorizontalArrangement);
    c->write(0x4101, 4);
    EXPECT_EQ(nametables(*c), Nametables({0, 1, 1, 1}));

    // There is no CHR ROM, so writes reach CHR RAM.
    auto q_boy = cart(141, 128, 0);
    EXPECT_TRUE(ram_keeps(*q_boy, 0x1FFF, 0x42)) << "8 KiB of CHR RAM";
}
