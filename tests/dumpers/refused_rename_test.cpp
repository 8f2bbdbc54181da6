// The last step of a dump over an older image, the rename that gives the
// new image its name, refused by the system: strace makes every rename
// fail, under Wine the server's too (it carries out Wine's file moves). On
// each program the older image must stay byte for byte, which it would not
// if the older file were removed to make way before the rename; the script
// says the new file could not take its name, and nothing is left beside it.

#include <gtest/gtest.h>

#include <filesystem>

#include "dump_session.h"
#include "files.h"
#include "test_images.h"

using devsim_test::DevsimMount;

namespace {

// Every rename answered "permission denied".
const Launcher kRenamesRefused = strace_launcher(
    "-o /dev/null -e trace=rename,renameat,renameat2 -e inject=rename,renameat,renameat2:error=EACCES");

TEST(RefusedRename, LeavesTheOlderImageAsItWas) {
    REQUIRE_FUSE();
    if (!strace_can_trace())
        GTEST_SKIP() << "RENAME TEST SKIPPED: strace cannot trace here (missing, or ptrace refused)";
    const std::vector<uint8_t> image = devsim_test::make_ines(0, 32, 8);
    const std::string older(0x4000, 'o');
    for (const auto& runner : available_runners(kRenamesRefused)) {
        SCOPED_TRACE(runner->name());
        DevsimMount mount(image, "cart.nes");
        ASSERT_TRUE(mount.ok()) << mount.error();
        copy_scripts(mount);
        write_file(mount.work() + "/game.nes", older);

        const std::string out = run_session(*runner, mount, dump_command("nes.lua", "0 game.nes") + "y\n");

        EXPECT_TRUE(read_file(mount.work() + "/game.nes") == older) << "game.nes is not the older image\n" << out;
        EXPECT_NE(out.find("Cannot put the new file in place of game.nes"), std::string::npos) << out;
        for (const auto& entry : std::filesystem::directory_iterator(mount.work()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path() << "\n" << out;
    }
}

}  // namespace
