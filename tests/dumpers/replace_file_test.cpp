// A backup or dump named as a file the user already has: other content is
// put in its place only on y, the same content silently; a folder, or a
// link to one, is never touched; a link to a file stays a link and the file
// it names takes the new content.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "case_names.h"
#include "dump_session.h"
#include "files.h"
#include "test_images.h"

using devsim_test::DevsimMount;

namespace {

enum class There { older_file, same_file, empty_folder, link_to_folder, link_to_file };

struct Replace {
    const char* name;
    const char* script;   // "sram.lua" (backup game.sav) or "nes.lua" (game.nes)
    There there;          // what game.sav or game.nes is before the run
    const char* answer;   // the line after the question; nullptr: the input ends
    bool replaced;        // the new content is in place afterwards
    const char* says;     // part of what the script says ("" for nothing)
};

class ReplaceAFile : public ::testing::TestWithParam<Replace> {};

TEST_P(ReplaceAFile, OnlyWhenTheUserSaysSo) {
    REQUIRE_FUSE();
    const Replace& r = GetParam();
    const bool dump = std::string(r.script) == "nes.lua";
    const std::vector<uint8_t> image = devsim_test::make_ines(0, 32, 8, true);
    DevsimMount mount(image, "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);
    std::string save(0x2000, '\0');
    for (size_t i = 0; i < save.size(); ++i) save[i] = static_cast<char>(i * 11 + 1);
    write_file(mount.work() + "/in.sav", save);
    const std::string name = dump ? "game.nes" : "game.sav";
    const std::string path = mount.work() + "/" + name, elsewhere = mount.work() + "/elsewhere";
    // The content the run makes, for the case that is already there.
    std::string made = save;
    if (dump) {
        DevsimMount first(image, "cart.nes");
        ASSERT_TRUE(first.ok()) << first.error();
        copy_scripts(first);
        run_session(*linux_program(), first, dump_command("nes.lua", "0 game.nes"));
        made = read_file(first.work() + "/game.nes");
        ASSERT_FALSE(made.empty());
    }
    const std::string older(0x1234, 'o');
    switch (r.there) {
    case There::older_file: write_file(path, older); break;
    case There::same_file: write_file(path, made); break;
    case There::empty_folder: make_folder(path); break;
    case There::link_to_folder:
        make_folder(elsewhere);
        ASSERT_EQ(::symlink("elsewhere", path.c_str()), 0);
        break;
    case There::link_to_file:
        write_file(elsewhere, older);
        ASSERT_EQ(::symlink("elsewhere", path.c_str()), 0);
        break;
    }

    std::string input = "w 6000 2000 in.sav\n" + dump_command(r.script, dump ? "0 game.nes" : "backup game.sav 0");
    if (r.answer) input += std::string(r.answer) + "\n";
    const std::string out = run_session(*linux_program(), mount, input);

    EXPECT_NE(out.find(r.says), std::string::npos) << out;
    const bool asks = r.there == There::older_file || r.there == There::link_to_file;
    const std::string question = name + " exists (4660 bytes, CRC-32 " +
                                 crc_text(std::vector<uint8_t>(older.begin(), older.end())) +
                                 "): replace it? [y/n] ";
    EXPECT_EQ(out.find(question) != std::string::npos, asks) << out;
    namespace fs = std::filesystem;
    switch (r.there) {
    case There::older_file:
    case There::same_file: EXPECT_EQ(read_file(path), r.replaced ? made : older) << out; break;
    case There::empty_folder: EXPECT_TRUE(fs::is_directory(fs::symlink_status(path))) << out; break;
    case There::link_to_folder:
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path))) << out;
        EXPECT_TRUE(fs::is_directory(elsewhere)) << out;
        break;
    case There::link_to_file:
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path))) << out;
        EXPECT_EQ(read_file(elsewhere), r.replaced ? made : older) << out;
        break;
    }
    // Nothing is left beside it: no temporary file, no copy.
    for (const std::string& left : folder_names(mount.work()))
        EXPECT_EQ(left.find(".tmp-"), std::string::npos) << left;
}

const char kKept[] = "the older game.sav stays, and the new content was not kept.\n"
                     "game.sav was not written; the older game.sav is unchanged.";

const Replace kReplaces[] = {
    {"other_content_yes", "sram.lua", There::older_file, "y", true, "Backed up  battery RAM"},
    {"other_content_no", "sram.lua", There::older_file, "n", false, kKept},
    {"other_content_end_of_input", "sram.lua", There::older_file, nullptr, false,
     "\nNo answer: the older game.sav stays"},
    {"same_content_silently", "sram.lua", There::same_file, nullptr, true, "Backed up  battery RAM"},
    {"empty_folder_refused", "sram.lua", There::empty_folder, nullptr, false, "game.sav is a folder. Nothing was done.\n"},
    {"link_to_a_folder_refused", "sram.lua", There::link_to_folder, nullptr, false,
     "game.sav is a folder. Nothing was done.\n"},
    {"link_to_a_file_kept", "sram.lua", There::link_to_file, "y", true, "Backed up  battery RAM"},
    {"dump_over_an_image_yes", "nes.lua", There::older_file, "y", true, "File        game.nes"},
    {"dump_over_an_image_no", "nes.lua", There::older_file, "n", false,
     "Dump stopped. Answered n: the older game.nes stays"},
    {"dump_into_a_folder_refused", "nes.lua", There::empty_folder, nullptr, false,
     "game.nes is a folder. Nothing was dumped.\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAFile, ::testing::ValuesIn(kReplaces),
                         test_cases::ByName());

}  // namespace
