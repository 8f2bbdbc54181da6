// AVE's boards: NINA-001 (34, told from BNROM by the image), NINA-03/06
// (79) and the Maxi 15 multicart (234).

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

// The registers latch the ROM's byte whether it is read or written; the test
// image holds v at 0xFFv0-0xFFvF only for v >= 0x80 there, so the bytes that
// need bit 6 are patched in.
TEST(FamicomAve, Maxi15LatchesOnReadsAndLocksItsOuterRegister) {
    std::vector<uint8_t> image = make_ines(234, 1024, 1024);
    image[16 + 0x7F81] = 0x43;  // NINA-03 mode, block 3
    image[16 + 0x7F82] = 0x20;  // ROMs 3+4
    image[16 + 0x7F83] = 0x30;  // ROMs 3+4, disabled
    auto c = cart_from(image);
    // Reading the registers would latch them: the windows are read below.
    constexpr uint32_t kBelowRegisters = 0x7F80;
    run_steps(*c, {{"power-on", {}, {prg(0x8000, kBelowRegisters, 0), chr(0, k8K, 0)}}});
    EXPECT_EQ(peek(*c, 0xFF80), 0x80) << "a read returns the ROM's byte";
    EXPECT_EQ(nametables(*c), kVerticalArrangement) << "and latched it";
    (void)peek(*c, 0xFF85);
    (void)peek(*c, 0xFFF0);
    run_steps(*c, {{"inner bits 4-5 in CNROM mode", {}, {prg(0x8000, kBelowRegisters, 5 * k32K), chr(0, k8K, 23 * k8K)}}});
    (void)peek(*c, 0xFF86);
    expect_prg(*c, 0x8000, 5 * k32K, kBelowRegisters);  // locked
    c->write(0xFFE8, 0x00);
    expect_chr(*c, 0, 20 * k8K, k8K);  // the inner register takes writes (ANDed with the ROM's 0xE8)

    c->power_on(0);
    (void)peek(*c, 0xFF81);
    (void)peek(*c, 0xFFF0);
    run_steps(*c, {{"NINA-03 mode", {}, {prg(0x8000, kBelowRegisters, 2 * k32K), chr(0, k8K, 15 * k8K)}}});
    c->power_on(0);
    (void)peek(*c, 0xFF82);
    run_steps(*c, {{"ROMs 3+4", {}, {prg(0x8000, kBelowRegisters, 16 * k32K), chr(0, k8K, 64 * k8K)}}});
    c->power_on(0);
    (void)peek(*c, 0xFF83);
    run_steps(*c, {{"ROMs 3+4 disabled", {}, {open_bus(0x8000, 16), open_bus(0x0000, 16)}}});
}
