// The RAM tests write over the first bytes of a save and put them back. The
// dumper pulled out at every point of them: each run either leaves nothing
// behind, or says the bytes may be left over, prints the ones that belong
// there and keeps them in NAME.ram-test-bytes.bin, which holds exactly the
// save's bytes.

#include <gtest/gtest.h>

#include <regex>

#include "case_names.h"
#include "dump_session.h"
#include "files.h"
#include "test_images.h"

using devsim_test::DevsimMount;

namespace {

struct Window {
    const char* name;
    int mapper;
    const char* script;
    const char* answer;
    const char* kept;  // the file that keeps bytes left over
    // The dumper is pulled after first_read, ... last_read reads: the RAM
    // tests' reads (and the bank tests' on MMC1) with some before and after.
    // Finding the board takes the reads before them.
    int first_read, last_read;
};

class RamTestWindow : public ::testing::TestWithParam<Window> {};

// "... they belong there as 8C 8D ...  They are kept in NAME." gives the
// bytes; the place ("6000-6009" or "6000 in RAM bank 1") says which bytes
// of the save they are.
TEST_P(RamTestWindow, LeavesTheSaveOrSaysWhereItsBytesAre) {
    REQUIRE_FUSE();
    const Window& w = GetParam();
    std::string save(0x2000, '\0');
    for (size_t i = 0; i < save.size(); ++i) save[i] = static_cast<char>(0x80 + i * 7);
    bool told_once = false;
    for (int reads = w.first_read; reads <= w.last_read; ++reads) {
        SCOPED_TRACE("pulled out after " + std::to_string(reads) + " reads");
        DevsimMount mount(devsim_test::make_ines(w.mapper, 128, 0, true), "cart.nes",
                          {"--eject-after", std::to_string(reads)});
        ASSERT_TRUE(mount.ok()) << mount.error();
        copy_scripts(mount);
        write_file(mount.work() + "/in.sav", save);

        const std::string out = run_session(*linux_program(), mount, "w 6000 2000 in.sav\n" +
                                                                        dump_command(w.script, w.answer));

        const std::regex told("may have left its own bytes at ([0-9A-F]{4})[^:]*: they belong there as "
                              "((?:[0-9A-F]{2} ?)+)\\. They are kept in ([^ ]+)\\. Write them back");
        std::smatch m;
        const auto kept = work_file(mount, w.kept);
        if (!std::regex_search(out, m, told)) {
            EXPECT_FALSE(kept) << out;
            continue;
        }
        told_once = true;
        EXPECT_EQ(m[3].str(), w.kept) << out;
        ASSERT_TRUE(kept) << out;
        const std::string bytes_kept(kept->begin(), kept->end());
        EXPECT_EQ(upper_hex(bytes_kept), std::regex_replace(m[2].str(), std::regex(" "), "")) << out;
        const size_t at = std::stoul(m[1].str(), nullptr, 16) - 0x6000;
        EXPECT_EQ(bytes_kept, save.substr(at, bytes_kept.size())) << out;
    }
    // The pull right after the test's first write is among the points.
    EXPECT_TRUE(told_once);
}

const Window kWindows[] = {
    {"nrom_dump", 0, "nes.lua", "0 game.nes", "game.ram-test-bytes.bin", 70, 80},
    {"nrom_backup", 0, "sram.lua", "backup game.sav 0", "game.ram-test-bytes.bin", 70, 80},
    {"mmc1_dump", 1, "nes.lua", "1 game.nes", "game.ram-test-bytes.bin", 40, 60},
    {"mmc1_backup", 1, "sram.lua", "backup game.sav 1", "game.ram-test-bytes.bin", 40, 57},
};

INSTANTIATE_TEST_SUITE_P(Boards, RamTestWindow, ::testing::ValuesIn(kWindows),
                         test_cases::ByName());

}  // namespace
