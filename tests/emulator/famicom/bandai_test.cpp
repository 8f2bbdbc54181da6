// Bandai's boards: FCG-1/2 and LZ93D50 (16, 153, 159) and the discrete 70
// and 152, with their relative 78.

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

namespace {

// The master's side of the EEPROM's two lines, through register 0xD (bit 5
// SCL, bit 6 SDA, bit 7 releases SDA) and bit 4 of 0x6000. On the Datach the
// clock is bit 3 of CHR registers 0-3 instead.
class I2c {
public:
    // Keeps a reference to the cartridge, so the cartridge must outlive this object; datach
    // chooses whether the clock goes through bit 5 of 0xD or through CHR registers 0-3.
    explicit I2c(CartridgeModel& c, bool datach = false) : c_(c), datach_(datach) {}
    // A start condition: with the clock high, data falls from 1 to 0, and the clock then drops so
    // the first bit can be set while it is low.
    void start() { lines(1, 1), lines(1, 0), lines(0, 0); }
    // A stop condition: the clock rises with data held at 0, then data rises while the clock is
    // high.
    void stop() { lines(0, 0), lines(1, 0), lines(1, 1); }
    // Sends a byte; true when the EEPROM acknowledged it.
    bool send(uint8_t byte) {
        // Most significant bit first, one clock pulse per bit.
        for (int bit = 7; bit >= 0; --bit) clock((byte >> bit) & 1);
        // A ninth pulse with the data line released lets the EEPROM drive it; it pulls the line to
        // 0 to acknowledge, which is why the result is negated.
        return !clock(1, true);
    }
    uint8_t receive(bool acknowledge) {
        uint8_t byte = 0;
        // Each bit is clocked with the line released so the EEPROM drives it, and bits are shifted
        // in most significant first; for example 1,0,1,0,0,1,0,1 gives 0xA5.
        for (int bit = 0; bit < 8; ++bit) byte = static_cast<uint8_t>((byte << 1) | clock(1, true));
        // The master's acknowledge pulse: driving 0 asks for another byte, and leaving the line at
        // 1 ends the read before a stop.
        clock(acknowledge ? 0 : 1);
        return byte;
    }

private:
    void lines(int scl, int sda, bool release = false) {
        // SDA goes in bit 6 and the release flag in bit 7; for example sda 1 released gives 0xC0,
        // and on the plain board a high clock adds bit 5 for 0xE0.
        const uint8_t d = static_cast<uint8_t>((sda << 6) | (release ? 0x80 : 0));
        if (!datach_) {
            c_.write(0x800D, static_cast<uint8_t>(d | (scl << 5)));
            return;
        }
        // The clock falls before the data changes and rises after it.
        if (!scl) datach_clock(scl);
        c_.write(0x800D, d);
        if (scl) datach_clock(scl);
    }
    void datach_clock(int scl) {
        // The same value goes to all four registers 0x8000-0x8003: 0x08 for a high clock and 0x00
        // for a low one.
        for (uint16_t r = 0x8000; r <= 0x8003; ++r) c_.write(r, static_cast<uint8_t>(scl << 3));
    }
    // One clock pulse with the data line set (or released); the line as read
    // while the clock is high.
    int clock(int sda, bool release = false) {
        lines(0, sda, release);
        lines(1, sda, release);
        // Sampled only while the clock is high, from bit 4 of 0x6000, where the EEPROM's data line
        // appears.
        const int seen = (peek(c_, 0x6000) >> 4) & 1;
        // The clock drops again so the next call can change data while it is low.
        lines(0, sda, release);
        return seen;
    }
    CartridgeModel& c_;
    bool datach_;
};

}  // namespace

TEST(FamicomBandaiFcg, RegistersWhereEachChipDecodesThem) {
    struct Case {
        int mapper, submapper;
        bool low, high;  // reaches registers at 0x6000 / 0x8000
    } cases[] = {{16, 4, true, false}, {16, 5, false, true}, {16, 0, true, true}, {159, 0, false, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE("mapper " + std::to_string(k.mapper) + " submapper " + std::to_string(k.submapper));
        for (uint16_t base : {0x6000, 0x8000}) {
            const bool decoded = base == 0x6000 ? k.low : k.high;
            // A fresh cartridge for each base, so writes through the other base cannot affect this
            // check.
            auto c = cart_from(make_nes2(k.mapper, 256, 256, {k.submapper}));
            // Mirrors: address mask 0xE00F (0x6000) and 0x800F (0x8000).
            const uint16_t mirror = base == 0x6000 ? 0x7FF0 : 0xC7F0;
            // Register 0 banks CHR at 0x0000, register 7 banks it at 0x1C00, register 8 banks PRG
            // at 0x8000 and register 9 sets mirroring. The writes alternate between base and
            // mirror, so both ways of reaching a register are checked.
            c->write(static_cast<uint16_t>(base | 0x0), 0x12);
            // The mirror addresses decode to the register; for example 0xC7F7 & 0x800F = 0x8007,
            // and 0x7FF7 & 0xE00F = 0x6007.
            c->write(static_cast<uint16_t>(mirror | 0x7), 0xFF);
            c->write(static_cast<uint16_t>(base | 0x8), 0x0D);
            c->write(static_cast<uint16_t>(mirror | 0x9), 0x03);
            if (decoded) {
                expect_chr(*c, 0x0000, 0x12 * k1K, k1K);
                expect_chr(*c, 0x1C00, 0xFF * k1K, k1K);
                // Bank 13 is the 0x0D written to register 8.
                expect_prg(*c, 0x8000, 13 * k16K, k16K);
                // The value 3 in register 9 selects this single screen.
                EXPECT_EQ(nametables(*c), kSingleScreen1);
            } else {
                // When a base is not decoded, the power-on banks stay at 0.
                expect_chr(*c, 0x1C00, 0, k1K);
                expect_prg(*c, 0x8000, 0, k16K);
            }
            // The last 16 KiB of the 256 KiB PRG, bank 15, stays fixed whether or not the writes
            // were decoded.
            expect_prg(*c, 0xC000, 15 * k16K, k16K);
            // 0x6000 reads open bus even on chips where writes there reach registers.
            EXPECT_EQ(read(*c, 0x6000, 4), std::vector<uint8_t>(4, 0xFF)) << "no RAM; no EEPROM modelled";
        }
    }
}

TEST(FamicomBandaiFcg, Lz93d50WithRamAndOuterBank) {
    auto c = cart_from(make_nes2(153, 512, 0, {0, 0, 0x2000}));
    // Outer bank 1 adds 16 banks of 16 KiB, so inner bank 5 becomes 21 and the fixed bank 15
    // becomes 31.
    run_steps(*c, {{"inner bank", {{0x8008, 0x05}}, {prg(0x8000, k16K, 5 * k16K), prg(0xC000, k16K, 15 * k16K)}},
                   {"outer bank from all four CHR registers", {{0x8000, 1}, {0x8001, 1}, {0x8002, 1}, {0x8003, 1}},
                    {prg(0x8000, k16K, 21 * k16K), prg(0xC000, k16K, 31 * k16K)}}});
    // Clearing register 0 does not change PRG by itself; the PPU must first fetch from the quarter
    // that register covers.
    c->write(0x8000, 0);
    // This read is what switches the outer bank; the CHR RAM there reads 0.
    EXPECT_EQ(peek(*c, 0x0000), 0x00) << "PPU quarter 0: register 0 drives PRG A18 now";
    expect_prg(*c, 0x8000, 5 * k16K, k16K);
    (void)peek(*c, 0x0C00);
    expect_prg(*c, 0x8000, 21 * k16K, k16K);

    EXPECT_FALSE(ram_keeps(*c, 0x6000, 0x42)) << "disabled at power-on";
    // Bit 5 of 0xD enables the RAM; the write to 0x7FFF below checks the last byte of the window.
    c->write(0x800D, 0x20);
    EXPECT_TRUE(ram_keeps(*c, 0x6000, 0x42));
    EXPECT_TRUE(ram_keeps(*c, 0x7FFF, 0x43));
    EXPECT_TRUE(ram_keeps(*c, 0x1234, 0x44)) << "8 KiB CHR RAM";
    // Clearing the bit hides the RAM again, so 0x6000 reads open bus although it holds 0x42.
    c->write(0x800D, 0x00);
    EXPECT_EQ(peek(*c, 0x6000), 0xFF);
}

TEST(FamicomBandaiDiscrete, UnromCnromLatches) {
    auto b70 = cart(70, 256, 128);
    // From 0xDA, the upper nibble 0xD gives PRG bank 13 and the lower nibble 0xA gives CHR bank
    // 10; bank 15 stays fixed.
    run_steps(*b70, {{"PRG bits 4-7, CHR bits 0-3", {{table_address(0xDA), 0xDA}},
                      {prg(0x8000, k16K, 13 * k16K), prg(0xC000, k16K, 15 * k16K), chr(0, k8K, 10 * k8K)}}});

    auto b152 = cart(152, 128, 128);
    // The same 0xDA keeps only 3 PRG bits here (0xD & 7 = 5), and CHR is still 10.
    run_steps(*b152, {{"PRG bits 4-6, CHR bits 0-3", {{table_address(0xDA), 0xDA}},
                       {prg(0x8000, k16K, 5 * k16K), chr(0, k8K, 10 * k8K)}}});
    // Bit 7 of the latched 0xDA selects this page; 0x5A, with bit 7 clear, selects the other.
    EXPECT_EQ(nametables(*b152), kSingleScreen1);
    b152->write(table_address(0x5A), 0x5A);
    EXPECT_EQ(nametables(*b152), kSingleScreen0);

    struct Case {
        std::vector<uint8_t> image;
        Nametables set, clear;
    } cases[] = {
        {make_nes2(78, 128, 128, {1}), kSingleScreen1, kSingleScreen0},
        {make_nes2(78, 128, 128, {3}), kHorizontalArrangement, kVerticalArrangement},
        {make_ines(78, 128, 128), kSingleScreen1, kSingleScreen0},
    };
    cases[2].image[6] |= 0x08;  // iNES 1.0 Holy Diver: the four-screen bit
    // With that header bit set, the iNES image switches between the two arrangements instead of
    // between single screens.
    cases[2].set = kHorizontalArrangement;
    cases[2].clear = kVerticalArrangement;
    for (const Case& k : cases) {
        auto c = cart_from(k.image);
        // From 0xAD, the low bits 5 give the PRG bank and the upper nibble 0xA gives CHR bank 10;
        // the last 16 KiB of 128 KiB is bank 7.
        run_steps(*c, {{"78: PRG bits 0-2, CHR bits 4-7", {{table_address(0xAD), 0xAD}},
                        {prg(0x8000, k16K, 5 * k16K), chr(0, k8K, 10 * k8K), prg(0xC000, k16K, 7 * k16K)}}});
        EXPECT_EQ(nametables(*c), k.set);
        // 0xA5 differs from 0xAD only in bit 3, so that bit is what flips the nametables.
        c->write(table_address(0xA5), 0xA5);
        EXPECT_EQ(nametables(*c), k.clear);
        c->write(0x8000, 0xFF);
        // The latched value is 0xFF ANDed with the ROM byte at 0x8000, which is now the first byte
        // of bank 5; its low three bits pick the new bank.
        expect_prg(*c, 0x8000, (prg_byte(5 * k16K) & 7) * k16K, k16K);  // bus conflict
    }
}

TEST(FamicomBandaiFcg, SerialEepromsSaveThroughRegisterD) {
    // 24C02 on 16: device byte 0xA0/0xA1, word address, 8-byte pages.
    auto c = cart_from(make_nes2(16, 256, 256, {5, 0, 256}));
    I2c bus(*c);
    // Bit 4 is masked off, and the other bits must read 1.
    EXPECT_EQ(peek(*c, 0x6000) & 0xEF, 0xEF) << "bit 4 is the data line, the rest open bus";
    bus.start();
    EXPECT_TRUE(bus.send(0xA0));
    EXPECT_TRUE(bus.send(0x1E));
    // Starting at word address 0x1E, the bytes fill 0x1E and 0x1F, then wrap within the 8-byte
    // page to 0x18.
    for (uint8_t v : {0x11, 0x22, 0x33}) EXPECT_TRUE(bus.send(v));
    bus.stop();
    bus.start();
    EXPECT_FALSE(bus.send(0x50)) << "another device address: no acknowledge";
    bus.stop();

    // The EEPROM's contents survive power_on, as the read below shows.
    c->power_on(0);
    bus.start();
    bus.send(0xA0);
    bus.send(0x18);  // the page 0x18-0x1F: 0x33 wrapped to its start
    // A repeated start without a stop turns the word-address write into a random read from that
    // address.
    bus.start();
    bus.send(0xA1);
    std::vector<uint8_t> got;
    // The first seven bytes are acknowledged and the eighth is not, so the EEPROM stops driving
    // the line before the stop.
    for (int i = 0; i < 8; ++i) got.push_back(bus.receive(i < 7));
    bus.stop();
    // Reading from 0x18: the wrapped 0x33, zeros at 0x19-0x1D, then 0x11 at 0x1E and 0x22 at 0x1F.
    EXPECT_EQ(got, (std::vector<uint8_t>{0x33, 0, 0, 0, 0, 0, 0x11, 0x22}));

    // X24C01 on 159: no device byte, the word address shifted left with R.
    auto x = cart_from(make_nes2(159, 256, 256, {0, 0, 128}));
    I2c xbus(*x);
    xbus.start();
    // 0xFE is word address 0x7F with the R bit clear, so this is a write.
    EXPECT_TRUE(xbus.send(0x7F << 1));
    EXPECT_TRUE(xbus.send(0xA5));
    xbus.stop();
    xbus.start();
    // 0xFF is the same address with R set, so it reads back from 0x7F.
    EXPECT_TRUE(xbus.send((0x7F << 1) | 1));
    EXPECT_EQ(xbus.receive(true), 0xA5);
    EXPECT_EQ(xbus.receive(false), 0x00) << "the address runs on, wrapping at 128";
    xbus.stop();
}

TEST(FamicomBandaiDiscrete, KaraokeStudioOwnAndExpansionRom) {
    auto c = cart(188, 256, 0);
    // Bit 4 set keeps the bank within the first 8 banks, so 0x1A selects bank 2 and bank 7 stays
    // fixed. With bit 4 clear, 0x03 selects 8 + 3 = 11. 0xFF written over a ROM 0x15 latches 0x15,
    // which selects bank 5.
    run_steps(*c, {{"bit 4: the cartridge's own 128 KiB", {{table_address(0x1A), 0x1A}},
                    {prg(0x8000, k16K, 2 * k16K), prg(0xC000, k16K, 7 * k16K)}},
                   {"bit 4 clear: the expansion ROM after it", {{table_address(0x03), 0x03}},
                    {prg(0x8000, k16K, 11 * k16K), prg(0xC000, k16K, 7 * k16K)}},
                   {"bus conflict", {{table_address(0x15), 0xFF}}, {prg(0x8000, k16K, 5 * k16K)}},
                   {"no microphone", {}, {open_bus(0x6000, 16)}}});
    // The latch last holds 0x15, which gives this arrangement; 0x30 gives the other.
    EXPECT_EQ(nametables(*c), kHorizontalArrangement);
    c->write(table_address(0x30), 0x30);
    EXPECT_EQ(nametables(*c), kVerticalArrangement);

    // With only 128 KiB there is nothing after the cartridge's own banks, so bit 4 clear shows
    // open bus at 0x8000.
    auto alone = cart(188, 128, 0);
    run_steps(*alone, {{"no expansion cartridge: open bus", {{table_address(0x03), 0x03}},
                        {open_bus(0x8000, 16), prg(0xC000, k16K, 7 * k16K)}}});
}

TEST(FamicomBandaiDiscrete, OekaKidsPrgAndChrRamHalves) {
    auto c = cart(96, 128, 0);
    EXPECT_NE(c->describe().find("CHR RAM 32 KiB"), std::string::npos);
    // 0x03 selects 32 KiB bank 3; 0xFF over a ROM 0x05 latches 5, and 5 & 3 = 1.
    run_steps(*c, {{"bits 0-1 PRG", {{table_address(0x03), 0x03}}, {prg(0x8000, 0x8000, 3 * 0x8000)}},
                   {"bus conflict", {{table_address(0x05), 0xFF}}, {prg(0x8000, 0x8000, 0x8000)}}});
    // Each half's last page at 0x1000, its first at 0x0000.
    EXPECT_TRUE(ram_keeps(*c, 0x1000, 0xA7));
    EXPECT_TRUE(ram_keeps(*c, 0x0000, 0xA4));
    // The RAM writes above were made while the latch held 0x05; bit 2 (0x00 against 0x04) switches
    // halves, so 0 shows the other half, still zero, and 4 brings the written bytes back.
    c->write(table_address(0x00), 0x00);
    EXPECT_EQ(peek(*c, 0x1000), 0x00);
    EXPECT_EQ(peek(*c, 0x0000), 0x00);
    c->write(table_address(0x04), 0x04);
    EXPECT_EQ(peek(*c, 0x1000), 0xA7);
    EXPECT_EQ(peek(*c, 0x0000), 0xA4);
}

TEST(FamicomBandaiFcg, DatachBanksAndTheSubCartridgesEeprom) {
    auto c = cart_from(make_nes2(157, 256, 0, {0, 0, 128}));
    run_steps(*c, {{"LZ93D50 PRG, CHR RAM", {{0x8008, 0x0B}, {0x8000, 0x07}},
                    {prg(0x8000, k16K, 11 * k16K), prg(0xC000, k16K, 15 * k16K)}}});
    EXPECT_TRUE(ram_keeps(*c, 0x1FFF, 0x42)) << "8 KiB of unbanked CHR RAM";
    EXPECT_EQ(peek(*c, 0x6000) & 0xEF, 0xEF) << "bit 4 the EEPROM; the barcode (bit 3) not modelled";

    I2c bus(*c, true);
    bus.start();
    // 0x0A is word address 5 with R clear, on a chip that takes no device byte.
    EXPECT_TRUE(bus.send(0x05 << 1));
    EXPECT_TRUE(bus.send(0xA5));
    bus.stop();
    // The stored byte survives a write of 0 to 0xD that drops both lines.
    c->write(0x800D, 0x00);
    bus.start();
    EXPECT_TRUE(bus.send((0x05 << 1) | 1));
    EXPECT_EQ(bus.receive(false), 0xA5);
    bus.stop();

    I2c wrong_clock(*c);  // 0xD bit 5 clocks nothing on this board
    wrong_clock.start();
    // With no clock edges, nothing answers, so send reads 1 and returns false.
    EXPECT_FALSE(wrong_clock.send(0x05 << 1));

    // An empty list gives a board without an EEPROM.
    auto without = cart_from(make_nes2(157, 128, 0, {}));
    EXPECT_EQ(peek(*without, 0x6000), 0xFF) << "no EEPROM: open bus";
}

TEST(FamicomBandaiFcg, Lz93d50ReachesAllOf256KiBOfChr) {
    auto c = cart(159, 128, 256);
    // All 8 bits are used: 0xFF selects the 1 KiB page at offset 255 KiB, the last of 256.
    run_steps(*c, {{"8-bit 1 KiB CHR registers", {{0x8000, 0xFF}, {0x8007, 0x80}},
                    {chr(0x0000, k1K, 0xFF * k1K), chr(0x1C00, k1K, 0x80 * k1K)}}});
}
