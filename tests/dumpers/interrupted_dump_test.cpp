// Dumps and backups that cannot finish: the device gone half-way, a
// cartridge without RAM, answers the script cannot use. Each says why and
// leaves the file the user had as it was, with nothing beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "case_names.h"
#include "dump_session.h"
#include "files.h"
#include "test_images.h"

using devsim_test::DevsimMount;

namespace {

// The files of the working folder other than the scripts.
std::set<std::string> files_beside_the_scripts(const DevsimMount& mount) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mount.work())) {
        const std::string name = entry.path().filename().string();
        if (name != "nes.lua" && name != "pce.lua" && name != "sram.lua") names.insert(name);
    }
    return names;
}

enum class Cart { mmc1_battery, mmc1_no_ram, hucard, hucard_banked };

struct Failure {
    const char* name;
    Cart cart;
    int64_t reads;        // reads of the memory image before the device is gone; -1: never
    const char* script;
    const char* answer;
    const char* file;     // the file the run would write
    bool older;           // a file of that name is there before the run
    const char* message;  // part of what the script says
    bool read_only = false;  // the dumper takes no command
};
void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

class FailedRun : public ::testing::TestWithParam<Failure> {};

TEST_P(FailedRun, SaysSoAndKeepsTheOlderFile) {
    REQUIRE_FUSE();
    const Failure& f = GetParam();
    std::vector<std::string> options;
    if (f.reads >= 0) options = {"--eject-after", std::to_string(f.reads)};
    if (f.read_only) options.push_back("--read-only");
    const bool hucard = f.cart == Cart::hucard || f.cart == Cart::hucard_banked;
    DevsimMount mount(hucard ? devsim_test::make_hucard(f.cart == Cart::hucard ? 384 : 2560)
                             : devsim_test::make_ines(1, 256, 128, f.cart == Cart::mmc1_battery),
                      hucard ? "card.pce" : "cart.nes", options);
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);
    const std::vector<uint8_t> older(0x4000, 0x55);
    if (f.older) devsim_test::write_bytes(mount.work() + "/" + f.file, older);

    const std::string out = run_session(*linux_program(), mount, dump_command(f.script, f.answer));

    EXPECT_NE(out.find(f.message), std::string::npos) << out;
    const std::string name = f.file;
    const std::string outcome = f.older ? name + " was not written; the older " + name + " is unchanged.\n"
                                        : name + " was not written.\n";
    EXPECT_NE(out.find(outcome), std::string::npos) << out;
    const auto after = work_file(mount, name);
    EXPECT_EQ(after.has_value(), f.older) << out;
    if (f.older && after) {
        EXPECT_TRUE(*after == older) << out;
    }
    EXPECT_EQ(files_beside_the_scripts(mount), f.older ? std::set<std::string>{name} : std::set<std::string>{});
}

const char kGone[] = "the device stopped answering";
const char kNotTaken[] = "The dumper did not take the command: is it write-protected or mounted read-only?\n";

// Finding the board (the MMC1 here) takes the first 55 reads of a dump or
// backup; the points after it count them. The RAM test's reads come before
// its write: a pull between its writes is ram_test_window_test.cpp's.
const Failure kFailures[] = {
    {"famicom_while_finding_the_board", Cart::mmc1_battery, 10, "nes.lua", "game.nes", "game.nes", true, kGone},
    {"famicom_during_the_ram_tests", Cart::mmc1_battery, 57, "nes.lua", "1 game.nes", "game.nes", true, kGone},
    {"famicom_among_the_prg_banks", Cart::mmc1_battery, 75, "nes.lua", "1 game.nes", "game.nes", true, kGone},
    {"famicom_among_the_chr_banks", Cart::mmc1_battery, 100, "nes.lua", "1 game.nes", "game.nes", true, kGone},
    {"famicom_without_an_older_image", Cart::mmc1_battery, 75, "nes.lua", "1 game.nes", "game.nes", false, kGone},
    {"hucard_half_way", Cart::hucard, 16, "pce.lua", "game.pce", "game.pce", true, kGone},
    {"backup_at_the_ram_read", Cart::mmc1_battery, 57, "sram.lua", "backup game.sav 1", "game.sav", true, kGone},
    {"backup_during_the_ram_test", Cart::mmc1_battery, 60, "sram.lua", "backup game.sav 1", "game.sav", true, kGone},
    {"backup_without_ram", Cart::mmc1_no_ram, -1, "sram.lua", "backup game.sav 1", "game.sav", true,
     "No RAM answers at 6000"},
    // Writes that never reach the device: the run stops at the first one
    // rather than take what it reads after for what the write made.
    {"famicom_on_a_read_only_dumper", Cart::mmc1_battery, -1, "nes.lua", "1 game.nes", "game.nes", true, kNotTaken,
     true},
    {"banked_hucard_on_a_read_only_dumper", Cart::hucard_banked, -1, "pce.lua", "game.pce", "game.pce", true,
     kNotTaken, true},
    {"backup_on_a_read_only_dumper", Cart::mmc1_battery, -1, "sram.lua", "backup game.sav 1", "game.sav", true,
     kNotTaken, true},
};

INSTANTIATE_TEST_SUITE_P(Points, FailedRun, ::testing::ValuesIn(kFailures),
                         test_cases::ByName());

struct WrongDumper {
    const char* name;
    bool hucard;          // the dumper is a PC Engine one
    const char* script;
    const char* title;    // the script's first line
    const char* file;
    const char* message;  // the one line the script says after its title
};
void PrintTo(const WrongDumper& c, std::ostream* os) { *os << c.name; }

class OnTheWrongDumper : public ::testing::TestWithParam<WrongDumper> {};

// One line after the title, before any question, and an older file kept.
TEST_P(OnTheWrongDumper, SaysSoAndWritesNothing) {
    REQUIRE_FUSE();
    const WrongDumper& w = GetParam();
    DevsimMount mount(w.hucard ? devsim_test::make_hucard(512) : devsim_test::make_ines(1, 128, 0, true),
                      w.hucard ? "card.pce" : "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);
    const std::vector<uint8_t> older(0x2000, 0x55);
    devsim_test::write_bytes(mount.work() + "/" + w.file, older);

    const std::string out = run_session(*linux_program(), mount, std::string("do ") + w.script + "\n");

    EXPECT_NE(out.find(std::string("\n-") + w.title + "\n" + w.message + "\n-"), std::string::npos) << out;
    const auto after = work_file(mount, w.file);
    ASSERT_TRUE(after) << out;
    EXPECT_TRUE(*after == older) << out;
    EXPECT_EQ(files_beside_the_scripts(mount), std::set<std::string>{w.file});
}

const WrongDumper kWrongDumpers[] = {
    {"pce_on_a_famicom_dumper", false, "pce.lua", "PC Engine HuCard dump", "game.pce",
     "The selected dumper is for Famicom/NES cartridges, not PC Engine HuCards: select another with init (list "
     "shows them). Nothing was dumped."},
    {"nes_on_a_pc_engine_dumper", true, "nes.lua", "Famicom/NES cartridge dump", "game.nes",
     "The selected dumper is for PC Engine HuCards, not Famicom/NES cartridges: select another with init (list "
     "shows them). Nothing was dumped."},
    {"sram_on_a_pc_engine_dumper", true, "sram.lua", "Famicom/NES battery RAM backup and restore", "game.sav",
     "The selected dumper is for PC Engine HuCards, not Famicom/NES cartridges: select another with init (list "
     "shows them). Nothing was done."},
};

INSTANTIATE_TEST_SUITE_P(Dumpers, OnTheWrongDumper, ::testing::ValuesIn(kWrongDumpers),
                         test_cases::ByName());

struct Answer {
    const char* name;
    const char* input;    // what follows "do nes.lua"
    const char* message;  // part of what the script says
    const char* written;  // the image file it writes, or nullptr
    bool ines1 = false;   // the old header asked for
};
void PrintTo(const Answer& c, std::ostream* os) { *os << c.name; }

class NesAnswer : public ::testing::TestWithParam<Answer> {};

TEST_P(NesAnswer, IsTakenOrTurnedDown) {
    REQUIRE_FUSE();
    const Answer& a = GetParam();
    const std::vector<uint8_t> image = devsim_test::make_ines(0, 32, 8);
    DevsimMount mount(image, "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);

    const std::string out = run_session(*linux_program(), mount, std::string("do nes.lua\n") + a.input);

    EXPECT_NE(out.find(a.message), std::string::npos) << out;
    for (const char* name : {"cart.nes", "game.nes", "my game.nes"}) {
        const bool expected = a.written != nullptr && std::string(a.written) == name;
        const auto file = work_file(mount, name);
        EXPECT_EQ(file.has_value(), expected) << name << "\n" << out;
        if (expected && file) {
            // The old header is the one the emulator's image carries.
            if (a.ines1)
                EXPECT_TRUE(*file == image) << out;
            else
                expect_nes_dump(*file, image, dumped_header(0, 32, 8, false, false), out);
        }
    }
}

const Answer kAnswers[] = {
    {"mapper_alone_writes_cart_nes", "0\n", "ROM CRC-32", "cart.nes"},
    {"quoted_name_with_a_blank", "0 \"my game.nes\" h\n", "ROM CRC-32", "my game.nes"},
    {"board_name_with_maker_and_revision", "nes-nrom-256-04 game.nes\n", "ROM CRC-32", "game.nes"},
    {"question_mark_lists_and_asks_again", "?\n0 game.nes\n", "Namco:\n   19  Namco 163", "game.nes"},
    {"chr_that_no_value_switches", "185 game.nes\n", "This is not a mapper 185 board", nullptr},
    {"unknown_mapper", "200 game.nes\n", "Mapper 200 is not one this dumper knows", nullptr},
    {"unknown_name", "SZROM game.nes\n", "\"SZROM\" is not a mapper number, board or chip", nullptr},
    {"two_names", "0 game.nes other.nes\n", "What is \"other.nes\"?", nullptr},
    {"ines1_last_word", "0 game.nes ines1\n", "Header      iNES, mapper 0", "game.nes", true},
    {"ines1_for_a_mapper_past_255", "547 game.nes ines1\n",
     "Mapper 547 has no number the old iNES header can hold: answer without ines1. Nothing was dumped.", nullptr},
    {"empty_line_finds_the_board", "\n", "Board       NROM (mapper 0), found by probing", "cart.nes"},
    {"file_name_alone_finds_the_board", "game.nes\n", "Board       NROM (mapper 0), found by probing", "game.nes"},
    {"folder_missing", "0 missing/game.nes\n", "There is no folder missing to hold missing/game.nes. Nothing was dumped.",
     nullptr},
    {"end_of_input", "", "No answer: nothing was dumped.", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Answers, NesAnswer, ::testing::ValuesIn(kAnswers),
                         test_cases::ByName());

}  // namespace
