// The discrete-logic boards: which bank shows where after each latch write,
// with the bus conflicts of the boards that have them. Writes at
// table_address(v) land where the ROM itself holds v (no conflict); a write
// of 0xFF there latches v all the same.

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

TEST(FamicomDiscrete, ColorDreamsAndGxromPickPrgAndChrFromOneLatch) {
    auto cd = cart(11, 128, 128);
    // From 0x52: PRG bits give 2 and CHR bits give 5; 0xFF over a ROM 0x31 latches 0x31, giving
    // PRG 1 and CHR 3.
    run_steps(*cd, {
                       {"power-on", {}, {prg(0x8000, k32K, 0), chr(0, k8K, 0)}},
                       {"PRG bits 0-1, CHR bits 4-7", {{table_address(0x52), 0x52}},
                        {prg(0x8000, k32K, 2 * k32K), chr(0, k8K, 5 * k8K)}},
                       {"bus conflict", {{table_address(0x31), 0xFF}},
                        {prg(0x8000, k32K, 1 * k32K), chr(0, k8K, 3 * k8K)}},
                   });
    auto gx = cart(66, 128, 32);
    // From 0x21: PRG bits 4-5 give 2 and CHR bits 0-1 give 1; 0x13 gives PRG 1 and CHR 3.
    run_steps(*gx, {
                       {"PRG bits 4-5, CHR bits 0-1", {{table_address(0x21), 0x21}},
                        {prg(0x8000, k32K, 2 * k32K), chr(0, k8K, 1 * k8K)}},
                       {"bus conflict", {{table_address(0x13), 0xFF}},
                        {prg(0x8000, k32K, 1 * k32K), chr(0, k8K, 3 * k8K)}},
                   });
}

TEST(FamicomDiscrete, UnromRelatives) {
    auto un1 = cart(94, 128, 0);
    // 0x14 shifted right by two is 5; 0x0C is 3.
    run_steps(*un1, {
                        {"bank in bits 2-4", {{table_address(0x14), 0x14}},
                         {prg(0x8000, k16K, 5 * k16K), prg(0xC000, k16K, 7 * k16K)}},
                        {"bus conflict", {{table_address(0x0C), 0xFF}}, {prg(0x8000, k16K, 3 * k16K)}},
                    });
    auto first_fixed = cart(180, 128, 0);
    // Here the first bank is fixed and the latch moves 0xC000, so both windows show bank 0 at
    // power-on.
    run_steps(*first_fixed, {
                                {"power-on", {}, {prg(0x8000, k16K, 0), prg(0xC000, k16K, 0)}},
                                {"switches 0xC000", {{table_address(6), 6}},
                                 {prg(0x8000, k16K, 0), prg(0xC000, k16K, 6 * k16K)}},
                                {"bus conflict", {{table_address(3), 0xFF}}, {prg(0xC000, k16K, 3 * k16K)}},
                            });
}

TEST(FamicomDiscrete, Cnrom185EnablesChrOnlyForItsValue) {
    for (int submapper = 4; submapper <= 7; ++submapper) {
        auto c = cart_from(make_nes2(185, 32, 8, {submapper}));
        for (uint8_t value = 0; value < 4; ++value) {
            c->write(table_address(value), value);
            // CHR reads only when the latched value equals the submapper minus 4; every other
            // value reads 0xFF.
            const bool enabled = value == submapper - 4;
            EXPECT_EQ(read(*c, 0, k8K), enabled ? chr_bytes(0, k8K) : std::vector<uint8_t>(k8K, 0xFF))
                << "submapper " << submapper << " value " << int(value);
        }
        expect_prg(*c, 0x8000, 0, k32K);
    }
    auto c = cart_from(make_nes2(185, 32, 8, {6}));
    // With submapper 6, 0x22 & 3 = 2 matches, so the latched 0x22 enables CHR.
    run_steps(*c, {
                      {"power-on latch 0: disabled", {}, {open_bus(0, 16)}},
                      {"bus conflict: 0xFF at a ROM 0x22 latches 0x22", {{table_address(0x22), 0xFF}},
                       {chr(0, k8K, 0)}},
                  });
}

TEST(FamicomDiscrete, CpromBanksItsChrRamAt0x1000) {
    auto c = cart(13, 32, 0);
    EXPECT_NE(c->describe().find("CHR RAM 16 KiB"), std::string::npos);
    for (uint8_t page = 0; page < 4; ++page) {
        c->write(table_address(page), page);
        // Each 4 KiB page at 0x1000 gets its own byte, from 0xA0 to 0xA3.
        c->write(0x1000, static_cast<uint8_t>(0xA0 + page));
    }
    for (uint8_t page = 0; page < 4; ++page) {
        c->write(table_address(page), page);
        EXPECT_EQ(peek(*c, 0x1000), 0xA0 + page) << "page " << int(page);
        // Page 0, written first, stays at 0x0000 whatever the latch selects.
        EXPECT_EQ(peek(*c, 0x0000), 0xA0) << "0x0000 keeps the first page";
    }
    c->write(table_address(2), 0xFF);
    EXPECT_EQ(peek(*c, 0x1000), 0xA2) << "bus conflict";
}

TEST(FamicomDiscrete, CnromSubmapper1HasNoBusConflicts) {
    auto c = cart_from(make_nes2(3, 32, 32, {1}));
    EXPECT_EQ(c->describe().find("bus conflicts"), std::string::npos);
    // Without bus conflicts, 3 is latched although the ROM holds 0.
    c->write(table_address(0), 3);  // the ROM holds 0 there
    expect_chr(*c, 0, 3 * k8K, k8K);

    auto axrom = cart(7, 128, 0);
    axrom->write(table_address(0x10), 0x10);
    EXPECT_EQ(nametables(*axrom), kSingleScreen1) << "AxROM bit 4 picks the CIRAM page";
}
