// The Famicom boards as the dumper sees them: what each CPU and PPU address
// reads after the register writes a dump script makes.

#include <gtest/gtest.h>

#include "famicom_bus.h"
#include "model/famicom/open_bus.h"

using namespace devsim;
using namespace devsim_test;

TEST(FamicomBus, NromMirrorsSmallPrgAndLeavesUnmappedSpaceOpen) {
    auto c = cart(0, 16, 8);
    expect_prg(*c, 0x8000, 0, 0x4000);
    expect_prg(*c, 0xC000, 0, 0x4000);
    expect_chr(*c, 0x0000, 0, 0x2000);
    // Everything from 0x2000 to 0x7FFF, 0x6000 bytes, reads 0xFF when there is no RAM.
    EXPECT_EQ(read(*c, 0x2000, 0x6000), std::vector<uint8_t>(0x6000, 0xFF)) << "0x2000-0x7FFF without RAM";
    // One 64 KiB space holds both buses: PPU pattern memory below 0x2000 and CPU addresses above
    // it, as ReadsAcrossRegionsInOneCall shows.
    EXPECT_EQ(c->address_space_size(), 0x10000u);

    auto big = cart(0, 32, 8);
    expect_prg(*big, 0x8000, 0, 0x8000);
}

// --open-bus: what undriven addresses read as, in runs and byte by byte,
// CPU and PPU alike; ROM and RAM are driven whatever it says.
TEST(FamicomBus, OpenBusShowsWhatItIsSetTo) {
    auto c = cart(0, 32, 0);
    set_open_bus(OpenBus::high);
    // In high mode each byte is the high byte of its own address: 0x50FE and 0x50FF read 0x50, and
    // 0x5100 and 0x5101 read 0x51.
    EXPECT_EQ(read(*c, 0x50FE, 4), (std::vector<uint8_t>{0x50, 0x50, 0x51, 0x51}));
    EXPECT_EQ(peek(*c, 0x7ABC), 0x7A);
    set_open_bus(OpenBus::zero);
    EXPECT_EQ(read(*c, 0x6000, 16), std::vector<uint8_t>(16, 0x00));
    set_open_bus(OpenBus::random);
    EXPECT_NE(read(*c, 0x6000, 64), read(*c, 0x6000, 64)) << "a new byte at every read";
    // ROM stays driven in random mode.
    expect_prg(*c, 0x8000, 0, 0x8000);
    // The setting is not tied to a cartridge, so 0xFF is restored for the checks that assume it.
    set_open_bus(OpenBus::ff);
    EXPECT_EQ(read(*c, 0x4020, 16), std::vector<uint8_t>(16, 0xFF));
    EXPECT_EQ(open_bus_from("high"), OpenBus::high);
    // Only the exact names are accepted; uppercase "FF" gives nothing.
    EXPECT_EQ(open_bus_from("FF"), std::nullopt);
}

TEST(FamicomBus, ReadsAcrossRegionsInOneCall) {
    auto c = cart(0, 32, 8, true);
    const std::vector<uint8_t> all = read(*c, 0, 0x10000);
    EXPECT_EQ(std::vector<uint8_t>(all.begin(), all.begin() + 0x2000), chr_bytes(0, 0x2000));
    // The check stops at 0x6000 because battery RAM fills 0x6000-0x7FFF with contents this test
    // does not set.
    EXPECT_EQ(std::vector<uint8_t>(all.begin() + 0x2000, all.begin() + 0x6000), std::vector<uint8_t>(0x4000, 0xFF));
    EXPECT_EQ(std::vector<uint8_t>(all.begin() + 0x8000, all.end()), prg_bytes(0, 0x8000));
    // An odd start and length inside a window.
    EXPECT_EQ(read(*c, 0x8123, 0x345), prg_bytes(0x123, 0x345));
}

TEST(FamicomBus, ChrRomIgnoresWritesButChrRamKeepsThem) {
    auto rom = cart(0, 32, 8);
    rom->write(0x0010, 0x5A);
    // The ROM byte is unchanged after the write.
    EXPECT_EQ(read(*rom, 0x0010, 1)[0], chr_byte(0x10));

    auto ram = cart(0, 32, 0);
    // A stride of 0x3FF reaches nine addresses, from 0x0000 to 0x1FF8, each storing a distinct a
    // >> 5 (0x00, 0x1F, ... 0xFF), so a write that landed in the wrong place would show.
    for (uint16_t a = 0; a < 0x2000; a += 0x3FF) ram->write(a, static_cast<uint8_t>(a >> 5));
    for (uint16_t a = 0; a < 0x2000; a += 0x3FF) EXPECT_EQ(read(*ram, a, 1)[0], static_cast<uint8_t>(a >> 5));
}

TEST(FamicomBus, PrgRamFromBatteryBitOrOption) {
    struct Case {
        bool battery, option, has_ram;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const Case& k : cases) {
        auto c = cart(0, 32, 8, k.battery, k.option);
        const uint8_t pattern[] = {3, 5, 7, 9, 0, 1, 8, 2, 3, 4};
        for (int i = 0; i < 10; ++i) c->write(0x6000 + i, pattern[i]);
        c->write(0x7FFF, 0x42);
        const auto back = read(*c, 0x6000, 10);
        EXPECT_EQ(back == std::vector<uint8_t>(pattern, pattern + 10), k.has_ram)
            << "battery " << k.battery << " option " << k.option;
        // The last byte of the window, 0x7FFF, follows the same rule.
        EXPECT_EQ(read(*c, 0x7FFF, 1)[0], k.has_ram ? 0x42 : 0xFF);
    }
}

TEST(FamicomBus, UxromSwitchesThroughBusConflicts) {
    auto c = cart(2, 128, 0);
    expect_prg(*c, 0x8000, 0, 0x4000);
    expect_prg(*c, 0xC000, 7 * 0x4000, 0x4000);

    c->write(table_address(5), 5);  // ROM holds 5 there: no conflict
    expect_prg(*c, 0x8000, 5 * 0x4000, 0x4000);
    expect_prg(*c, 0xC000, 7 * 0x4000, 0x4000);

    c->write(table_address(0x03), 0xFF);  // the ROM pulls the value down to 3
    expect_prg(*c, 0x8000, 3 * 0x4000, 0x4000);

    c->write(table_address(0x00), 0x06);  // ROM 0: the write latches 0
    expect_prg(*c, 0x8000, 0, 0x4000);

    c->write(table_address(4), 4);
    // power_on clears the latch, so 0x8000 returns to bank 0.
    c->power_on(1);
    expect_prg(*c, 0x8000, 0, 0x4000);
}

TEST(FamicomBus, CnromSwitchesChrThroughBusConflicts) {
    auto c = cart(3, 32, 32);
    expect_chr(*c, 0, 0, 0x2000);
    c->write(table_address(2), 2);
    expect_chr(*c, 0, 2 * 0x2000, 0x2000);
    // 0xFF over a ROM 1 latches 1.
    c->write(table_address(1), 0xFF);
    expect_chr(*c, 0, 1 * 0x2000, 0x2000);
    expect_prg(*c, 0x8000, 0, 0x8000);
}

TEST(FamicomBus, AxromSwitches32KiB) {
    auto c = cart(7, 256, 0);
    expect_prg(*c, 0x8000, 0, 0x8000);
    c->write(table_address(0x13), 0x13);  // bit 4 (nametable) is not a bank bit
    expect_prg(*c, 0x8000, 3 * 0x8000, 0x8000);
    // 0xFF over a ROM 0x07 latches 7.
    c->write(table_address(0x07), 0xFF);
    expect_prg(*c, 0x8000, 7 * 0x8000, 0x8000);
}

TEST(FamicomBus, Mmc1PowerOnFixesLastBankAtC000) {
    auto c = cart(1, 256, 128);
    expect_prg(*c, 0x8000, 0, 0x4000);
    // 256 KiB holds 16 banks of 16 KiB, and the last one, 15, sits at 0xC000.
    expect_prg(*c, 0xC000, 15 * 0x4000, 0x4000);
    expect_chr(*c, 0x0000, 0, 0x2000);
}

TEST(FamicomBus, Mmc1PrgModes) {
    auto c = cart(1, 256, 128);
    // 0xE000 is the PRG bank register; mmc1_load shifts the value in over five writes, least
    // significant bit first.
    mmc1_load(*c, 0xE000, 5);
    expect_prg(*c, 0x8000, 5 * 0x4000, 0x4000);
    expect_prg(*c, 0xC000, 15 * 0x4000, 0x4000);

    // Bits 2-3 of 0x08 are 2.
    mmc1_load(*c, 0x8000, 0x08);  // mode 2: first bank fixed at 0x8000
    expect_prg(*c, 0x8000, 0, 0x4000);
    expect_prg(*c, 0xC000, 5 * 0x4000, 0x4000);

    mmc1_load(*c, 0x8000, 0x00);  // 32 KiB mode: bank 5 & ~1 = 4
    expect_prg(*c, 0x8000, 4 * 0x4000, 0x8000);
}

TEST(FamicomBus, Mmc1ResetBitRestartsTheSerialPort) {
    auto c = cart(1, 256, 128);
    mmc1_load(*c, 0x8000, 0x00);  // 32 KiB mode
    c->write(0xE000, 1);
    c->write(0xE000, 1);
    // The count restarts after this write, so the two earlier bits are discarded rather than
    // counted toward the next load.
    c->write(0xE000, 0x80);  // drops the two bits, sets PRG mode 3
    expect_prg(*c, 0xC000, 15 * 0x4000, 0x4000);
    // A full five-write load still lands correctly after the reset.
    mmc1_load(*c, 0xE000, 6);
    expect_prg(*c, 0x8000, 6 * 0x4000, 0x4000);
}

TEST(FamicomBus, Mmc1ChrModes) {
    auto c = cart(1, 128, 128);
    mmc1_load(*c, 0xA000, 5);  // 8 KiB mode ignores bit 0: 4 KiB banks 4 and 5
    expect_chr(*c, 0x0000, 4 * 0x1000, 0x2000);

    // 0x1C sets bit 4 for 4 KiB CHR and PRG mode 3; 0xA000 still holds 5, which now applies alone
    // to 0x0000.
    mmc1_load(*c, 0x8000, 0x1C);  // 4 KiB mode
    mmc1_load(*c, 0xC000, 9);
    expect_chr(*c, 0x0000, 5 * 0x1000, 0x1000);
    expect_chr(*c, 0x1000, 9 * 0x1000, 0x1000);
}

TEST(FamicomBus, Mmc1PrgRamDisableBit) {
    auto c = cart(1, 128, 0, true);
    c->write(0x6000, 0x11);
    EXPECT_EQ(read(*c, 0x6000, 1)[0], 0x11);
    // Bit 4 of the PRG register disables the RAM.
    mmc1_load(*c, 0xE000, 0x10);
    EXPECT_EQ(read(*c, 0x6000, 1)[0], 0xFF);
    c->write(0x6000, 0x22);
    mmc1_load(*c, 0xE000, 0x00);
    EXPECT_EQ(read(*c, 0x6000, 1)[0], 0x11) << "a write while disabled must be lost";
}

TEST(FamicomBus, Mmc1With512KiBTakesTheOuterBankFromChrBank0) {
    auto c = cart(1, 512, 0);
    expect_prg(*c, 0xC000, 15 * 0x4000, 0x4000);
    // Bit 4 of CHR bank 0 selects the upper 256 KiB: inner bank 2 becomes 18, and the fixed bank
    // becomes 31 instead of 15.
    mmc1_load(*c, 0xA000, 0x10);
    mmc1_load(*c, 0xE000, 2);
    expect_prg(*c, 0x8000, (16 + 2) * 0x4000, 0x4000);
    expect_prg(*c, 0xC000, 31 * 0x4000, 0x4000);
}

TEST(FamicomBus, Mmc3PowerOnLayout) {
    auto c = cart(4, 256, 256);
    expect_prg(*c, 0x8000, 0 * 0x2000, 0x2000);
    expect_prg(*c, 0xA000, 1 * 0x2000, 0x2000);
    // 256 KiB is 32 banks of 8 KiB; the second-to-last (30) and the last (31) are fixed at
    // power-on.
    expect_prg(*c, 0xC000, 30 * 0x2000, 0x2000);
    expect_prg(*c, 0xE000, 31 * 0x2000, 0x2000);
    expect_chr(*c, 0x0000, 0, 0x2000);
}

TEST(FamicomBus, Mmc3PrgAndChrBanks) {
    auto c = cart(4, 256, 256);
    // R0-R5 are CHR banks in 1 KiB units and R6-R7 are PRG banks in 8 KiB units.
    const uint8_t regs[8] = {10, 21, 40, 41, 42, 43, 12, 13};
    for (uint8_t r = 0; r < 8; ++r) {
        c->write(0x8000, r);
        c->write(0x8001, regs[r]);
    }
    expect_prg(*c, 0x8000, 12 * 0x2000, 0x2000);
    expect_prg(*c, 0xA000, 13 * 0x2000, 0x2000);
    expect_prg(*c, 0xC000, 30 * 0x2000, 0x2000);
    expect_chr(*c, 0x0000, 10 * 0x400, 0x800);  // R0 is 2 KiB
    expect_chr(*c, 0x0800, 20 * 0x400, 0x800);  // R1's low bit is ignored
    expect_chr(*c, 0x1000, 40 * 0x400, 0x400);
    expect_chr(*c, 0x1C00, 43 * 0x400, 0x400);

    // Bit 6 swaps R6 with the fixed second-to-last bank, and bit 7 swaps the two CHR halves.
    c->write(0x8000, 0xC0);  // PRG mode 1 and CHR inversion
    expect_prg(*c, 0x8000, 30 * 0x2000, 0x2000);
    expect_prg(*c, 0xC000, 12 * 0x2000, 0x2000);
    expect_chr(*c, 0x0000, 40 * 0x400, 0x400);
    expect_chr(*c, 0x1000, 10 * 0x400, 0x800);

    // No bus conflicts on this board: the value is latched as written.
    c->write(0x8000, 6);
    c->write(0x8001, 0xFF);
    // Selecting R6 with bit 6 clear puts R6 back at 0x8000; 0xFF reduced to 32 banks is 0xFF & 31
    // = 31.
    expect_prg(*c, 0x8000, 31 * 0x2000, 0x2000);
}

TEST(FamicomBus, Mmc3PrgRamNeedsEnableAndHonoursWriteProtect) {
    auto c = cart(4, 128, 128, true);
    c->write(0x6000, 0x11);
    EXPECT_EQ(read(*c, 0x6000, 1)[0], 0xFF) << "disabled after power-on";
    // 0x80 enables the RAM with writes allowed, and 0xC0 adds write protection.
    c->write(0xA001, 0x80);
    c->write(0x6000, 0x22);
    EXPECT_EQ(read(*c, 0x6000, 1)[0], 0x22);
    c->write(0xA001, 0xC0);  // enabled, write-protected
    c->write(0x6000, 0x33);
    EXPECT_EQ(read(*c, 0x6000, 1)[0], 0x22);
    // power_on disables the RAM again but keeps its bytes.
    c->power_on(1);
    EXPECT_EQ(read(*c, 0x6000, 1)[0], 0xFF);
    c->write(0xA001, 0x80);
    EXPECT_EQ(read(*c, 0x6000, 1)[0], 0x22) << "init keeps the RAM's contents";
}

TEST(FamicomBus, DescribeNamesTheBoard) {
    EXPECT_EQ(cart(2, 128, 0)->describe(),
              "Famicom cartridge, mapper 2 (UxROM), PRG ROM 128 KiB, CHR RAM 8 KiB, no PRG RAM, bus conflicts");
    EXPECT_EQ(cart(4, 256, 128, true)->describe(),
              "Famicom cartridge, mapper 4 (MMC3), PRG ROM 256 KiB, CHR ROM 128 KiB, PRG RAM 8 KiB (battery)");
}

TEST(FamicomBus, SolderedNametablesComeFromTheHeader) {
    auto vertical = make_ines(0, 32, 8);
    vertical[6] |= 0x01;
    // Bit 0 of header byte 6 asks for what the header calls vertical mirroring, which is the
    // horizontal arrangement of the two nametables; with the bit clear, the arrangement is
    // vertical.
    EXPECT_EQ(nametables(*cart_from(vertical)), kHorizontalArrangement);
    EXPECT_EQ(nametables(*cart(0, 32, 8)), kVerticalArrangement);

    auto four_screen = make_ines(4, 128, 128);
    four_screen[6] |= 0x08;
    auto c = cart_from(four_screen);
    c->write(0xA000, 1);
    EXPECT_EQ(nametables(*c), kFourScreen) << "the MMC3's mirroring bit has nothing to switch on a four-screen board";
}

TEST(FamicomBus, RamSmallerThanItsWindowRepeatsThroughIt) {
    auto c = cart_from(make_nes2(0, 32, 8, {0, 0x800}));
    c->write(0x6001, 0x12);
    c->write(0x7FFE, 0x34);
    const auto window = read(*c, 0x6000, 0x2000);
    // 2 KiB of RAM repeats four times across the 8 KiB window; 0x7FFE lands at offset 0x7FE in
    // each copy.
    for (uint32_t mirror = 0; mirror < 0x2000; mirror += 0x800) {
        EXPECT_EQ(window[mirror + 1], 0x12) << std::hex << mirror;
        EXPECT_EQ(window[mirror + 0x7FE], 0x34) << std::hex << mirror;
    }
}
