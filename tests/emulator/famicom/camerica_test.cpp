// Camerica's BF909x boards (71, 232), without bus conflicts.

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

TEST(FamicomCamerica, BanksWithoutBusConflicts) {
    auto c = cart(71, 256, 0);
    // Kept so the check below can show that 0x8000 leaves the header's arrangement alone.
    const Nametables soldered = nametables(*c);
    run_steps(*c, {
                      {"power-on", {}, {prg(0x8000, k16K, 0), prg(0xC000, k16K, 15 * k16K)}},
                      {"latched as written where the ROM holds 0", {{table_address(0), 5}}, {prg(0x8000, k16K, 5 * k16K)}},
                      {"0xE000-0xFFFF too", {{0xE123, 0x0A}}, {prg(0x8000, k16K, 10 * k16K)}},
                  });
    c->write(0x8000, 0x10);
    EXPECT_EQ(nametables(*c), soldered) << "0x8000-0x8FFF leaves the mirroring without the submapper";
    // At 0x9000-0x9FFF, bit 4 picks the single-screen page.
    c->write(0x9000, 0x10);
    EXPECT_EQ(nametables(*c), kSingleScreen1);
    c->write(0x9FFF, 0x00);
    EXPECT_EQ(nametables(*c), kSingleScreen0);

    // Submapper 1 lets 0x8000 set the page as well.
    auto fire_hawk = cart_from(make_nes2(71, 128, 0, {1}));
    fire_hawk->write(0x8000, 0x10);
    EXPECT_EQ(nametables(*fire_hawk), kSingleScreen1);

    auto quattro = cart(232, 256, 0);
    // Bits 3-4 of 0x8000-0xBFFF pick a 64 KiB block of four 16 KiB banks, and the latch picks the
    // page within it. For example, block 1 page 2 is 4 + 2 = 6 with 4 + 3 = 7 fixed; block 3 gives
    // 14 and 15; block 2 gives 10 and 11.
    run_steps(*quattro, {
                            {"block 1, page 2 (written where the ROM holds 0)", {{0xBF00, 0x08}, {table_address(0), 2}},
                             {prg(0x8000, k16K, 6 * k16K), prg(0xC000, k16K, 7 * k16K)}},
                            {"block 3", {{0x8000, 0x18}}, {prg(0x8000, k16K, 14 * k16K), prg(0xC000, k16K, 15 * k16K)}},
                            {"0xA000-0xBFFF is the block register too", {{0xBFFF, 0x10}},
                             {prg(0x8000, k16K, 10 * k16K), prg(0xC000, k16K, 11 * k16K)}},
                        });
}
