// The answers the dump scripts take, typed as a user types them: a file
// name is checked before any cartridge is read.

#include <gtest/gtest.h>

#include <string>

#include "dump_session.h"
#include "files.h"
#include "temp_dir.h"
#include "test_images.h"

namespace {

const char kDumped[] = "\nROM CRC-32  ";

struct AnswerCase {
    const char* name;
    std::string input;  // console lines
    std::vector<std::string> said;  // parts of the output, each on its own
};

// Names the file system would refuse cost nothing but a line; a name
// pointing elsewhere is the user's to choose and passes.
TEST(Answers, FileNamesAreCheckedBeforeTheDump) {
    REQUIRE_FUSE();
    const std::string long_part(300, 'x');
    const std::vector<AnswerCase> cases = {
        {"long_part", "do nes.lua\n0 " + long_part + ".nes\n",
         {"A part of the file name is 304 characters long, 255 at most. Nothing was dumped.\n"}},
        {"folder", "do nes.lua\n0 folder\n", {"folder is a folder. Nothing was dumped.\n"}},
        {"ends_in_separator", "do nes.lua\n0 folder/\n", {"folder/ is a folder. Nothing was dumped.\n"}},
        {"no_folder", "do nes.lua\n0 nowhere/game.nes\n",
         {"There is no folder nowhere to hold nowhere/game.nes. Nothing was dumped.\n"}},
        {"elsewhere", "do nes.lua\n0 folder/../game.nes\n", {kDumped}},
        // The engine's line reader would join "a" to the next line and eat
        // the command after the script.
        {"zero_byte", "do nes.lua\n0 a" + std::string(1, '\0') + "q.nes\n0 b.nes\ndo after.lua\n",
         {"That answer holds a zero byte: type it again.\n[Mapper] [file] [h|v]: ", kDumped, "\n-after\n"}},
    };
    const std::vector<uint8_t> image = devsim_test::make_ines(0, 32, 8);
    for (const auto& runner : every_program()) {
        std::vector<AnswerCase> all = cases;
        // Characters only Windows refuses in names.
        all.push_back({"windows_characters", "do nes.lua\n0 a?b.nes\n",
                       {runner->name() == "wine"
                            ? "a?b.nes holds a character Windows refuses in names (<>:\"|?*). Nothing was dumped.\n"
                            : kDumped}});
        for (const AnswerCase& c : all) {
            SCOPED_TRACE(runner->name() + " " + c.name);
            devsim_test::DevsimMount mount(image, "cart.nes");
            ASSERT_TRUE(mount.ok()) << mount.error();
            copy_scripts(mount);
            write_file(mount.work() + "/after.lua", "print('after')\n");
            make_folder(mount.work() + "/folder");

            const std::string out = run_session(*runner, mount, c.input);

            for (const std::string& part : c.said) EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
            EXPECT_FALSE(work_file(mount, "aq")) << out;
        }
    }
}

// Splitting an answer into words takes one pass over it.
TEST(Answers, ManyWordsAreSplitInOnePass) {
    TempDir work;
    write_file(work.file("t.lua"), "local words = require('dump_console').ask('? ')\n"
                                   "print(#words, words[1], words[400000], words[400001])\n");
    std::string line;
    for (int i = 0; i < 400000; ++i) line += i % 2 ? "ab " : "\"a b\" ";
    line += "\"last one";

    const ProgramResult r = linux_program()->run({}, "do t.lua\n" + line + "\n", work.path());

    EXPECT_NE(r.out.find("\n400001\ta b\tab\tlast one\n"), std::string::npos) << r.out.substr(0, 2000);
}

}  // namespace
