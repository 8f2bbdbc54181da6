// The progress line is for a person watching a console: there the dump
// shows how far it got, rewriting one line. (Output to a pipe has none:
// every_program_test.cpp.) The console is a pseudo-terminal that script(1)
// puts between the test and the program.

#include <gtest/gtest.h>

#include "dump_session.h"
#include "run_program.h"
#include "test_images.h"

using devsim_test::DevsimMount;

namespace {

// The program on a pseudo-terminal, the mount's drive selected.
ProgramResult run_on_a_console(const DevsimMount& mount, const std::string& input) {
    return run_program({"script", "-qec", CALDRIN_PROGRAM, "/dev/null"}, input + "q\n",
                       {{"CALDRIN_DRIVES", "E=" + mount.mountpoint()}, {"LC_ALL", "C"}}, {}, mount.work());
}

TEST(ProgressLine, ShowsOnAConsole) {
    REQUIRE_FUSE();
    DevsimMount mount(devsim_test::make_ines(0, 32, 8), "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);

    const ProgramResult r = run_on_a_console(mount, dump_command("nes.lua", "0 game.nes"));

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\rReading PRG ROM: 32 KiB, CHR ROM: 8 KiB"), std::string::npos) << r.out;
    // Wiped before the report, which starts at the line's beginning.
    EXPECT_NE(r.out.find("\rMapper      0 (NROM)"), std::string::npos) << r.out;
}

// A serial EEPROM is read bit by bit, seconds on a real dumper: the line
// counts its bytes.
TEST(ProgressLine, CountsAnEepromsBytes) {
    REQUIRE_FUSE();
    DevsimMount mount(devsim_test::make_ines(159, 128, 128, true), "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);

    const ProgramResult r = run_on_a_console(mount, dump_command("sram.lua", "backup game.sav 159"));

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\rReading the X24C01 EEPROM: 64 of 128 bytes"), std::string::npos) << r.out;
    // Wiped before the report, which starts at the line's beginning.
    EXPECT_NE(r.out.find("\r" + std::string(43, ' ') + "\rBoard "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nBacked up  X24C01 EEPROM (128 bytes) to game.sav"), std::string::npos) << r.out;
}

}  // namespace
