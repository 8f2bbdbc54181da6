// nes.lua writing its image to a disk that has no room for it, over an
// older image and over a link: both stay as they were, the script says the
// disk is full, and nothing of the new image is left taking room.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "fault_session.h"
#include "files.h"
#include "small_disk.h"
#include "test_images.h"

using devsim_test::DevsimMount;

namespace {

TEST(DumpToSmallDisk, OlderImageAndLinkTargetStayAsTheyWere) {
    REQUIRE_FUSE();
    faults::SmallDisk disk("16k");
    if (!disk.ok()) GTEST_SKIP() << "*** SMALL-DISK TEST NOT RUN: " << disk.reason() << " ***";
    DevsimMount mount(faults::nrom_image(), "cart.nes");  // 40 KiB: more than the disk holds
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);
    write_file(disk.file("game.nes"), "an image from an earlier dump");
    write_file(disk.file("notes.txt"), "notes the user keeps");
    ASSERT_EQ(::symlink("notes.txt", disk.file("link.nes").c_str()), 0);

    const ProgramResult r = faults::run_on(mount, dump_command("nes.lua", "0 " + disk.file("game.nes")) +
                                                      dump_command("nes.lua", "0 " + disk.file("link.nes")));

    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* name : {"game.nes", "link.nes"}) {
        const std::string path = disk.file(name);
        EXPECT_NE(r.out.find("(is the disk full?).\n" + path + " was not written; the older " + path + " is unchanged.\n"),
                  std::string::npos)
            << r.out;
    }
    EXPECT_EQ(read_file(disk.file("game.nes")), "an image from an earlier dump");
    EXPECT_EQ(read_file(disk.file("notes.txt")), "notes the user keeps");
    struct stat link{};
    EXPECT_TRUE(::lstat(disk.file("link.nes").c_str(), &link) == 0 && S_ISLNK(link.st_mode));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(disk.path())) ++files;
    EXPECT_EQ(files, 3u) << "something of the new image was left on the disk";
}

}  // namespace
