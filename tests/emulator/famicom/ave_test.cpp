// AVE's NINA boards: NINA-001 (34, told from BNROM by the image) and
// NINA-03/06 (79).

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

TEST(FamicomAve, Mapper34IsBnromOrNina001) {
    auto bn = cart(34, 128, 0);
    EXPECT_NE(bn->describe().find("(BNROM)"), std::string::npos);
    run_steps(*bn, {
                       {"32 KiB bank", {{table_address(3), 3}}, {prg(0x8000, k32K, 3 * k32K)}},
                       {"bus conflict", {{table_address(2), 0xFF}}, {prg(0x8000, k32K, 2 * k32K)}},
                   });

    auto nina = cart(34, 64, 64);
    EXPECT_NE(nina->describe().find("(NINA-001), PRG ROM 64 KiB, CHR ROM 64 KiB, PRG RAM 8 KiB"), std::string::npos);
    run_steps(*nina, {
                         {"power-on", {}, {prg(0x8000, k32K, 0), chr(0, k4K, 0), chr(0x1000, k4K, 0)}},
                         {"registers on top of the RAM", {{0x7FFD, 1}, {0x7FFE, 5}, {0x7FFF, 0x0E}},
                          {prg(0x8000, k32K, k32K), chr(0, k4K, 5 * k4K), chr(0x1000, k4K, 14 * k4K)}},
                         {"0x8000 is no register", {{0x8000, 0}}, {prg(0x8000, k32K, k32K)}},
                     });
    EXPECT_EQ(peek(*nina, 0x7FFE), 5) << "the RAM under a register keeps the value";
    EXPECT_TRUE(ram_keeps(*nina, 0x6000, 0x5A));

    // The NES 2.0 submapper overrides the CHR size rule.
    EXPECT_NE(cart_from(make_nes2(34, 128, 16, {2}))->describe().find("(BNROM)"), std::string::npos);
    EXPECT_NE(cart_from(make_nes2(34, 64, 8, {1}))->describe().find("(NINA-001)"), std::string::npos);
}

TEST(FamicomAve, Nina03LatchIsDecodedOnA8Below0x6000) {
    auto c = cart(79, 64, 64);
    run_steps(*c, {
                      {"0x4100: PRG bit 3, CHR bits 0-2", {{0x4100, 0x0D}}, {prg(0x8000, k32K, k32K), chr(0, k8K, 5 * k8K)}},
                      {"A8 clear: no register", {{0x4200, 0x00}, {0x8000, 0x00}},
                       {prg(0x8000, k32K, k32K), chr(0, k8K, 5 * k8K)}},
                      {"0x5FFF has A8 set", {{0x5FFF, 0x02}}, {prg(0x8000, k32K, 0), chr(0, k8K, 2 * k8K)}},
                      {"the register reads as open bus", {}, {open_bus(0x4100, 1)}},
                  });
}
