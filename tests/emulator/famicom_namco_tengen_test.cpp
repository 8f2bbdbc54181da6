// The Namco 108 family (206 and its rewirings 76, 88, 95, 154) and Tengen's
// RAMBO-1 boards (64, 158).

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

namespace {


// Checks the Namco 108 board and its rewirings, and the RAMBO-1 boards, through MMC3-style
// register pairs. bank() builds the two writes that select a register, ORed with select bits, at
// 0x8000 and store its value at 0x8001. banks() joins several such pairs into one write list for
// run_steps or for a plain write loop. Each run_steps list runs in order on one cartridge, so
// later steps see the registers that earlier steps left, including select bits such as the RAMBO-1
// modes.
std::vector<std::pair<uint16_t, uint8_t>> bank(uint8_t reg, uint8_t value, uint8_t select_bits = 0) {
    return {{0x8000, static_cast<uint8_t>(reg | select_bits)}, {0x8001, value}};
}

// Takes the first list by value and appends each further list in argument order.
template <class... More>
std::vector<std::pair<uint16_t, uint8_t>> banks(std::vector<std::pair<uint16_t, uint8_t>> first, More... more) {
    for (const auto& m : {more...}) first.insert(first.end(), m.begin(), m.end());
    return first;
}

}  // namespace

TEST(FamicomNamco108, BanksLikeAnMmc3WithoutModes) {
    auto c = cart(206, 128, 64);
    // 128 KiB is 16 banks of 8 KiB, so R6 = 0x13 shows as 3, and 0xC000-0xFFFF stays on the last
    // 16 KiB. R0 = 0x05 drops its low bit and gives a 2 KiB bank at 4 KiB. Select 0xC6 still
    // reaches R6 and changes no layout.
    run_steps(*c, {
                      {"R0-R7", banks(bank(0, 0x05), bank(1, 0x0A), bank(2, 0x10), bank(5, 0x3F), bank(6, 0x13), bank(7, 5)),
                       {chr(0, k2K, 4 * k1K), chr(0x0800, k2K, 10 * k1K), chr(0x1000, k1K, 16 * k1K),
                        chr(0x1C00, k1K, 63 * k1K), prg(0x8000, k8K, 3 * k8K), prg(0xA000, k8K, 5 * k8K),
                        prg(0xC000, k16K, 7 * k16K)}},
                      {"bits 6-7 of the select are no modes", bank(6, 2, 0xC0),
                       {prg(0x8000, k8K, 2 * k8K), prg(0xC000, k16K, 7 * k16K), chr(0, k2K, 4 * k1K)}},
                      {"nothing at 0xA000-0xFFFF", {{0xA000, 7}, {0xC001, 9}, {0xE001, 1}},
                       {prg(0x8000, k8K, 2 * k8K), prg(0xA000, k8K, 5 * k8K)}},
                  });
    // Submapper 1 ignores R6 and R7 and keeps the first 32 KiB.
    auto unbanked = cart_from(make_nes2(206, 32, 32, {1}));
    run_steps(*unbanked, {{"submapper 1: 32 KiB unbanked", banks(bank(6, 3), bank(7, 2)), {prg(0x8000, k32K, 0)}}});
}

TEST(FamicomNamco108, Rewirings) {
    auto n3446 = cart(76, 128, 128);
    // R0 and R1 no longer reach CHR. R2-R5 each fill a 2 KiB quarter, from R2 = 10 at 0x0000 to R5
    // = 63 at 0x1800.
    run_steps(*n3446, {{"76: R2-R5 are 2 KiB banks over the whole pattern space",
                        banks(bank(0, 9), bank(2, 10), bank(3, 11), bank(4, 12), bank(5, 63)),
                        {chr(0, k2K, 10 * k2K), chr(0x0800, k2K, 11 * k2K), chr(0x1000, k2K, 12 * k2K),
                         chr(0x1800, k2K, 63 * k2K)}}});

    for (int mapper : {88, 154}) {
        auto split = cart(mapper, 128, 128);
        SCOPED_TRACE(mapper);
        // Bit 6 of the CHR bank follows the window. R0 = 0x42 at 0x0000 loses bit 6 and its low
        // bit, so it shows at 2 × 1 KiB, while R2 = 0x03 at 0x1000 shows as 0x43.
        run_steps(*split, {{"PPU A12 is CHR A16", banks(bank(0, 0x42), bank(2, 0x03), bank(3, 0x43)),
                            {chr(0, k2K, 2 * k1K), chr(0x1000, k1K, 0x43 * k1K), chr(0x1400, k1K, 0x43 * k1K)}}});
    }

    auto n3425 = cart(95, 128, 32);
    // R0 = 0x20 has bit 5 set, which puts nametables 0 and 1 on page 1; R1 = 0x02 leaves 2 and 3
    // on page 0.
    for (const auto& w : banks(bank(0, 0x20), bank(1, 0x02))) n3425->write(w.first, w.second);
    EXPECT_EQ(nametables(*n3425), (Nametables{1, 1, 0, 0})) << "95: bit 5 of R0/R1 is CIRAM A10";

    auto n3453 = cart(154, 128, 128);
    n3453->write(0xC000, 0x40);
    EXPECT_EQ(nametables(*n3453), kSingleScreen1) << "154: bit 6 anywhere in 0x8000-0xFFFF";
    // A bank data write counts too: 0x8001 with 0x00 goes back to page 0.
    n3453->write(0x8001, 0x00);
    EXPECT_EQ(nametables(*n3453), kSingleScreen0);
}

TEST(FamicomRambo1, BanksModesAndMirroring) {
    auto c = cart(64, 256, 256);
    // Power-on maps the first 24 KiB up to 0xDFFF and 8 KiB bank 31, the last of 256 KiB, at
    // 0xE000. In 2 KiB mode R0 = 0x11 drops its low bit to 0x10. Select bit 0x20 makes R0 and R1 1
    // KiB banks, with R8 and R9 between them. Bit 0x80 swaps the CHR halves, and bit 0x40 swaps R6
    // and RF between 0x8000 and 0xC000.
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
    // Bit 0 at 0xA000 picks the arrangement: 1 gives vertical, 0 gives horizontal.
    c->write(0xA000, 1);
    EXPECT_EQ(nametables(*c), kVerticalArrangement);
    c->write(0xA000, 0);
    EXPECT_EQ(nametables(*c), kHorizontalArrangement);
}

TEST(FamicomRambo1, Tengen800037TakesCiramA10FromChrBit7) {
    auto c = cart(158, 128, 128);
    // Bit 7 of each CHR bank sets the CIRAM page of a nametable. R0 = 0x80 puts nametables 0 and 1
    // on page 1, and R1 = 0x02 leaves 2 and 3 on page 0.
    for (const auto& w : banks(bank(0, 0x80), bank(1, 0x02))) c->write(w.first, w.second);
    EXPECT_EQ(nametables(*c), (Nametables{1, 1, 0, 0}));
    // R8 = 0x02 puts nametable 1 on page 0 and R9 = 0x80 puts nametable 3 on page 1.
    for (const auto& w : banks(bank(8, 0x02, 0x20), bank(9, 0x80, 0x20))) c->write(w.first, w.second);
    EXPECT_EQ(nametables(*c), (Nametables{1, 0, 0, 1})) << "with K set, R8 and R9 serve nametables 1 and 3";
    c->write(0xA000, 1);
    EXPECT_EQ(nametables(*c), (Nametables{1, 0, 0, 1})) << "0xA000 does nothing";
}
