// The discrete-logic boards: which bank shows where after each latch write,
// with the bus conflicts of the boards that have them. Writes at
// table_address(v) land where the ROM itself holds v (no conflict); a write
// of 0xFF there latches v all the same.

#include <gtest/gtest.h>

#include "famicom_bus.h"

using namespace devsim;
using namespace devsim_test;

// Checks the discrete-logic latch boards by running named steps of writes and comparing,
// afterwards, the PRG and CHR windows, the nametable arrangement or the describe() text. cart()
// builds each board from a mapper number and PRG and CHR sizes in KiB; a CHR size of 0 gives CHR
// RAM. cart_from() builds a board from a NES 2.0 image that carries a submapper. Steps run in
// order on one cartridge, so a bus-conflict step starts from the latch left by the step before it.
// An expected window that does not change shows that a write was ignored.
TEST(FamicomDiscrete, ColorDreamsAndGxromPickPrgAndChrFromOneLatch) {
    auto cd = cart(11, 128, 128);
    // Color Dreams: 0x52 gives PRG 2 from bits 0-1 and CHR 5 from bits 4-7. 0xFF where the ROM
    // holds 0x31 is ANDed down to 0x31, giving PRG 1 and CHR 3.
    run_steps(*cd, {
                       {"power-on", {}, {prg(0x8000, k32K, 0), chr(0, k8K, 0)}},
                       {"PRG bits 0-1, CHR bits 4-7", {{table_address(0x52), 0x52}},
                        {prg(0x8000, k32K, 2 * k32K), chr(0, k8K, 5 * k8K)}},
                       {"bus conflict", {{table_address(0x31), 0xFF}},
                        {prg(0x8000, k32K, 1 * k32K), chr(0, k8K, 3 * k8K)}},
                   });
    auto gx = cart(66, 128, 32);
    // GxROM swaps the fields: 0x21 gives PRG 2 from bits 4-5 and CHR 1 from bits 0-1. 0xFF against
    // a ROM 0x13 gives PRG 1 and CHR 3.
    run_steps(*gx, {
                       {"PRG bits 4-5, CHR bits 0-1", {{table_address(0x21), 0x21}},
                        {prg(0x8000, k32K, 2 * k32K), chr(0, k8K, 1 * k8K)}},
                       {"bus conflict", {{table_address(0x13), 0xFF}},
                        {prg(0x8000, k32K, 1 * k32K), chr(0, k8K, 3 * k8K)}},
                   });
}

TEST(FamicomDiscrete, Mapper34IsBnromOrNina001) {
    // With no CHR ROM, mapper 34 is built as BNROM, whose whole latch is one 32 KiB bank, with bus
    // conflicts.
    auto bn = cart(34, 128, 0);
    EXPECT_NE(bn->describe().find("(BNROM)"), std::string::npos);
    run_steps(*bn, {
                       {"32 KiB bank", {{table_address(3), 3}}, {prg(0x8000, k32K, 3 * k32K)}},
                       {"bus conflict", {{table_address(2), 0xFF}}, {prg(0x8000, k32K, 2 * k32K)}},
                   });

    auto nina = cart(34, 64, 64);
    EXPECT_NE(nina->describe().find("(NINA-001), PRG ROM 64 KiB, CHR ROM 64 KiB, PRG RAM 8 KiB"), std::string::npos);
    // With CHR ROM the board is NINA-001. 0x7FFD holds the 32 KiB PRG bank, and 0x7FFE and 0x7FFF
    // hold the 4 KiB CHR banks at 0x0000 and 0x1000. All three sit inside the 8 KiB of PRG RAM.
    run_steps(*nina, {
                         {"power-on", {}, {prg(0x8000, k32K, 0), chr(0, k4K, 0), chr(0x1000, k4K, 0)}},
                         {"registers on top of the RAM", {{0x7FFD, 1}, {0x7FFE, 5}, {0x7FFF, 0x0E}},
                          {prg(0x8000, k32K, k32K), chr(0, k4K, 5 * k4K), chr(0x1000, k4K, 14 * k4K)}},
                         {"0x8000 is no register", {{0x8000, 0}}, {prg(0x8000, k32K, k32K)}},
                     });
    EXPECT_EQ(peek(*nina, 0x7FFE), 5) << "the RAM under a register keeps the value";
    // Below the registers, the PRG RAM works as plain memory.
    EXPECT_TRUE(ram_keeps(*nina, 0x6000, 0x5A));

    // The NES 2.0 submapper overrides the CHR size rule.
    EXPECT_NE(cart_from(make_nes2(34, 128, 16, {2}))->describe().find("(BNROM)"), std::string::npos);
    // Submapper 2 forces BNROM even with 16 KiB of CHR ROM, and submapper 1 forces NINA-001 with 8
    // KiB.
    EXPECT_NE(cart_from(make_nes2(34, 64, 8, {1}))->describe().find("(NINA-001)"), std::string::npos);
}

TEST(FamicomDiscrete, Nina03LatchIsDecodedOnA8Below0x6000) {
    auto c = cart(79, 64, 64);
    // 0x0D gives PRG 1 from bit 3 and CHR 5 from bits 0-2. 0x4200 has A8 clear and 0x8000 lies
    // above the decoded range, so neither moves a bank. 0x5FFF has A8 set, and 0x02 gives PRG 0
    // and CHR 2. A read at 0x4100 finds no register to read.
    run_steps(*c, {
                      {"0x4100: PRG bit 3, CHR bits 0-2", {{0x4100, 0x0D}}, {prg(0x8000, k32K, k32K), chr(0, k8K, 5 * k8K)}},
                      {"A8 clear: no register", {{0x4200, 0x00}, {0x8000, 0x00}},
                       {prg(0x8000, k32K, k32K), chr(0, k8K, 5 * k8K)}},
                      {"0x5FFF has A8 set", {{0x5FFF, 0x02}}, {prg(0x8000, k32K, 0), chr(0, k8K, 2 * k8K)}},
                      {"the register reads as open bus", {}, {open_bus(0x4100, 1)}},
                  });
}

TEST(FamicomDiscrete, UnromRelatives) {
    auto un1 = cart(94, 128, 0);
    // Mapper 94 takes the bank from bits 2-4: 0x14 >> 2 = 5, and 0x0C under 0xFF gives 3. 0xC000
    // stays on bank 7, the last of 128 KiB.
    run_steps(*un1, {
                        {"bank in bits 2-4", {{table_address(0x14), 0x14}},
                         {prg(0x8000, k16K, 5 * k16K), prg(0xC000, k16K, 7 * k16K)}},
                        {"bus conflict", {{table_address(0x0C), 0xFF}}, {prg(0x8000, k16K, 3 * k16K)}},
                    });
    auto first_fixed = cart(180, 128, 0);
    // Mapper 180 reverses the layout: 0x8000 stays on bank 0 and the latch moves 0xC000, which
    // also starts on bank 0.
    run_steps(*first_fixed, {
                                {"power-on", {}, {prg(0x8000, k16K, 0), prg(0xC000, k16K, 0)}},
                                {"switches 0xC000", {{table_address(6), 6}},
                                 {prg(0x8000, k16K, 0), prg(0xC000, k16K, 6 * k16K)}},
                                {"bus conflict", {{table_address(3), 0xFF}}, {prg(0xC000, k16K, 3 * k16K)}},
                            });
}

TEST(FamicomDiscrete, Cnrom185EnablesChrOnlyForItsValue) {
    // Submappers 4-7 enable CHR only when the latch equals submapper - 4. Every other value leaves
    // the pattern space reading 0xFF, while PRG stays on its one unbanked 32 KiB.
    for (int submapper = 4; submapper <= 7; ++submapper) {
        auto c = cart_from(make_nes2(185, 32, 8, {submapper}));
        for (uint8_t value = 0; value < 4; ++value) {
            c->write(table_address(value), value);
            const bool enabled = value == submapper - 4;
            EXPECT_EQ(read(*c, 0, k8K), enabled ? chr_bytes(0, k8K) : std::vector<uint8_t>(k8K, 0xFF))
                << "submapper " << submapper << " value " << int(value);
        }
        expect_prg(*c, 0x8000, 0, k32K);
    }
    auto c = cart_from(make_nes2(185, 32, 8, {6}));
    run_steps(*c, {
                      {"power-on latch 0: disabled", {}, {open_bus(0, 16)}},
                      {"bus conflict: 0xFF at a ROM 0x22 latches 0x22", {{table_address(0x22), 0xFF}},
                       {chr(0, k8K, 0)}},
                  });
}

TEST(FamicomDiscrete, CpromBanksItsChrRamAt0x1000) {
    auto c = cart(13, 32, 0);
    EXPECT_NE(c->describe().find("CHR RAM 16 KiB"), std::string::npos);
    // The 16 KiB of CHR RAM is four 4 KiB pages. The loop stores 0xA0 + page in each page through
    // the 0x1000 window.
    for (uint8_t page = 0; page < 4; ++page) {
        c->write(table_address(page), page);
        c->write(0x1000, static_cast<uint8_t>(0xA0 + page));
    }
    // 0x0000 always shows page 0, so it reads the 0xA0 that was written while page 0 was at
    // 0x1000.
    for (uint8_t page = 0; page < 4; ++page) {
        c->write(table_address(page), page);
        EXPECT_EQ(peek(*c, 0x1000), 0xA0 + page) << "page " << int(page);
        EXPECT_EQ(peek(*c, 0x0000), 0xA0) << "0x0000 keeps the first page";
    }
    // 0xFF against a ROM 2 latches page 2, which still holds 0xA2.
    c->write(table_address(2), 0xFF);
    EXPECT_EQ(peek(*c, 0x1000), 0xA2) << "bus conflict";
}

TEST(FamicomDiscrete, CamericaBanksWithoutBusConflicts) {
    auto c = cart(71, 256, 0);
    // The arrangement set by the header at power-on; the first mirroring check compares against
    // it.
    const Nametables soldered = nametables(*c);
    // 256 KiB is 16 banks, so 0xC000 holds bank 15. With no bus conflicts, 5 latches whole where
    // the ROM holds 0, and a write at 0xE123 sets bank 10 in the same way.
    run_steps(*c, {
                      {"power-on", {}, {prg(0x8000, k16K, 0), prg(0xC000, k16K, 15 * k16K)}},
                      {"latched as written where the ROM holds 0", {{table_address(0), 5}}, {prg(0x8000, k16K, 5 * k16K)}},
                      {"0xE000-0xFFFF too", {{0xE123, 0x0A}}, {prg(0x8000, k16K, 10 * k16K)}},
                  });
    c->write(0x8000, 0x10);
    EXPECT_EQ(nametables(*c), soldered) << "0x8000-0x8FFF leaves the mirroring without the submapper";
    // Even without the submapper, 0x9000-0x9FFF takes bit 4 as the one-screen page: 0x10 gives
    // page 1 and 0x00 gives page 0.
    c->write(0x9000, 0x10);
    EXPECT_EQ(nametables(*c), kSingleScreen1);
    c->write(0x9FFF, 0x00);
    EXPECT_EQ(nametables(*c), kSingleScreen0);

    // Submapper 1 moves that bit to 0x8000, where 0x10 selects page 1.
    auto fire_hawk = cart_from(make_nes2(71, 128, 0, {1}));
    fire_hawk->write(0x8000, 0x10);
    EXPECT_EQ(nametables(*fire_hawk), kSingleScreen1);

    auto quattro = cart(232, 256, 0);
    // Bits 3-4 of the block register pick a block of four 16 KiB pages. Block 1 with page 2 gives
    // 1 × 4 + 2 = 6, and the last page of the block, 7, shows at 0xC000. Block 3 keeps page 2,
    // giving 14 and 15. 0x10 at 0xBFFF is block 2, giving 10 and 11.
    run_steps(*quattro, {
                            {"block 1, page 2 (written where the ROM holds 0)", {{0xBF00, 0x08}, {table_address(0), 2}},
                             {prg(0x8000, k16K, 6 * k16K), prg(0xC000, k16K, 7 * k16K)}},
                            {"block 3", {{0x8000, 0x18}}, {prg(0x8000, k16K, 14 * k16K), prg(0xC000, k16K, 15 * k16K)}},
                            {"0xA000-0xBFFF is the block register too", {{0xBFFF, 0x10}},
                             {prg(0x8000, k16K, 10 * k16K), prg(0xC000, k16K, 11 * k16K)}},
                        });
}

TEST(FamicomDiscrete, CnromSubmapper1HasNoBusConflicts) {
    auto c = cart_from(make_nes2(3, 32, 32, {1}));
    EXPECT_EQ(c->describe().find("bus conflicts"), std::string::npos);
    // Without bus conflicts, 3 latches whole where the ROM holds 0, and CHR bank 3 shows.
    c->write(table_address(0), 3);  // the ROM holds 0 there
    expect_chr(*c, 0, 3 * k8K, k8K);

    auto axrom = cart(7, 128, 0);
    // 0x10 matches the ROM byte there, so bit 4 survives and selects CIRAM page 1.
    axrom->write(table_address(0x10), 0x10);
    EXPECT_EQ(nametables(*axrom), kSingleScreen1) << "AxROM bit 4 picks the CIRAM page";
}

TEST(FamicomHomebrew, Action53OuterAndInnerBanks) {
    auto c = cart(28, 512, 0);
    EXPECT_NE(c->describe().find("CHR RAM 32 KiB"), std::string::npos);
    // Each register write here is two bus writes: the register number to 0x5000, then the value to
    // 0x8000. join concatenates such lists.
    auto reg = [](uint8_t r, uint8_t v) {
        return std::vector<std::pair<uint16_t, uint8_t>>{{0x5000, r}, {0x8000, v}};
    };
    auto join = [](std::vector<std::pair<uint16_t, uint8_t>> a, const std::vector<std::pair<uint16_t, uint8_t>>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Power-on shows 32 KiB bank 15, the last of 512 KiB. Mode 0x2E with outer 0x0B and a 128 KiB
    // size places the window on 16 KiB banks 16-23: inner 5 is bank 21 and 0xC000 keeps 23. Mode
    // 0x2A fixes 0x8000 instead, at 22, and inner 5 moves to 0xC000 as 21. Mode 0x10 is BNROM over
    // 64 KiB: outer 0x0B takes its low bit from inner 1, giving 32 KiB bank 11. The last step only
    // selects CHR RAM bank 2.
    run_steps(*c, {
                      {"power-on: the last 32 KiB", {}, {prg(0x8000, k32K, 15 * k32K)}},
                      {"UNROM (#2) in a 128 KiB outer bank", join(join(reg(0x80, 0x2E), reg(0x81, 0x0B)), reg(0x01, 0x05)),
                       {prg(0x8000, k16K, (16 + 5) * k16K), prg(0xC000, k16K, 23 * k16K)}},
                      {"UNROM (#180): first half fixed", reg(0x80, 0x2A),
                       {prg(0x8000, k16K, 22 * k16K), prg(0xC000, k16K, 21 * k16K)}},
                      {"BNROM in 64 KiB: the inner bit picks the 32 KiB half", join(reg(0x80, 0x10), reg(0x01, 0x01)),
                       {prg(0x8000, k32K, 11 * k32K)}},
                      {"CHR RAM bank", reg(0x00, 0x02), {}},
                  });
    // 0x5A goes into CHR RAM bank 2. Register 0 then switches to bank 0, where 0x0000 holds
    // something else, and back to bank 2, where the byte is still there.
    c->write(0x0000, 0x5A);
    c->write(0x5000, 0x00);
    c->write(0x8000, 0x00);
    EXPECT_NE(peek(*c, 0x0000), 0x5A) << "another CHR RAM bank";
    c->write(0x8000, 0x02);
    EXPECT_EQ(peek(*c, 0x0000), 0x5A);

    c->write(0x5000, 0x80);
    c->write(0x8000, 0x00);  // one-screen: bit 4 of writes to 0x00/0x01 picks the page
    // Register 1 then takes 0x10, whose bit 4 is set.
    c->write(0x5000, 0x01);
    c->write(0x8000, 0x10);
    EXPECT_EQ(nametables(*c), kSingleScreen1);
}

TEST(FamicomHomebrew, Unrom512LatchAndFlash) {
    auto plain = cart(30, 512, 0);
    // 0x13 gives bank 19 from bits 0-4 and survives the 0xFF write through the AND. 0xC000 holds
    // bank 31, the last of 512 KiB.
    run_steps(*plain, {
                          {"PRG bits 0-4, bus conflicts", {{table_address(0x13), 0xFF}},
                           {prg(0x8000, k16K, 0x13 * k16K), prg(0xC000, k16K, 31 * k16K)}},
                      });
    EXPECT_NE(plain->describe().find("CHR RAM 32 KiB, no PRG RAM, bus conflicts"), std::string::npos);

    // Flashable (battery bit): the latch at 0xC000-0xFFFF, no bus conflicts,
    // the flash's commands at 0x8000-0xBFFF.
    auto flash = cart(30, 512, 0, true);
    EXPECT_NE(flash->describe().find("CHR RAM 32 KiB, no PRG RAM"), std::string::npos) << "no RAM for the battery bit";
    // command sets the 16 KiB bank through the latch at 0xC000 and then writes in 0x8000-0xBFFF.
    // The chip offset is bank × 0x4000 + (address - 0x8000), so bank 1 at 0x9555 is 0x5555 and
    // bank 0 at 0xAAAA is 0x2AAA, the JEDEC command addresses.
    auto command = [&](uint8_t bank, uint16_t address, uint8_t value) {
        flash->write(0xC000, bank);
        flash->write(address, value);
    };
    command(2, 0x8000, 0x77);
    expect_prg(*flash, 0x8000, 2 * k16K, 0x100);  // a lone write programs nothing
    // The unlock pair followed by 0xA0 arms one byte program. 0x00 then lands at 0x8010 of bank 2,
    // and 0x8011 keeps its ROM byte.
    command(1, 0x9555, 0xAA);
    command(0, 0xAAAA, 0x55);
    command(1, 0x9555, 0xA0);
    command(2, 0x8010, 0x00);
    EXPECT_EQ(peek(*flash, 0x8010), 0x00) << "byte program";
    EXPECT_EQ(peek(*flash, 0x8011), prg_byte(2 * k16K + 0x11));
    // The five-write erase preamble 0xAA, 0x55, 0x80, 0xAA, 0x55, then 0x30 at a sector address,
    // erases the 4 KiB sector that holds 0x9000. The sector from 0x8000 is left untouched, so
    // 0x8020 keeps its bytes.
    for (uint8_t v : {0xAA, 0x55, 0x80, 0xAA, 0x55}) command(v == 0x55 ? 0 : 1, v == 0x55 ? 0xAAAA : 0x9555, v);
    command(2, 0x9000, 0x30);
    EXPECT_EQ(read(*flash, 0x9000, 0x1000), std::vector<uint8_t>(0x1000, 0xFF)) << "4 KiB sector erased";
    expect_prg(*flash, 0x8020, 2 * k16K + 0x20, 0x10);
    // The unlock pair with 0x90 enters ID mode, where 0x8000 and 0x8001 read two ID bytes. 0xF0
    // leaves that mode, and bank 0 reads as ROM again.
    command(1, 0x9555, 0xAA);
    command(0, 0xAAAA, 0x55);
    command(1, 0x9555, 0x90);
    EXPECT_EQ(read(*flash, 0x8000, 2), (std::vector<uint8_t>{0xBF, 0xB7})) << "chip ID";
    flash->write(0x8000, 0xF0);
    flash->write(0xC000, 0);
    expect_prg(*flash, 0x8000, 0, 0x100);

    auto one_screen = make_ines(30, 256, 0);
    one_screen[6] |= 0x08;  // four-screen bit alone: mapper-controlled one-screen
    auto c = cart_from(one_screen);
    // With that header bit set, 0x80 in the latch selects one-screen page 1.
    c->write(table_address(0x80), 0x80);
    EXPECT_EQ(nametables(*c), kSingleScreen1);
}
