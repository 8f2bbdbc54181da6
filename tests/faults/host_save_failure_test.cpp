// Saves that the host cannot take: a device that is always full, a small
// disk that fills up, a disk that is read-only. The program says the save
// failed, leaves every file as it was (the older file of that name, the file
// behind a link, a device node) with no temporary file left over, and goes
// on.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "common/crc32.h"
#include "drive_folder.h"
#include "dump_session.h"
#include "files.h"
#include "run_program.h"
#include "small_disk.h"
#include "temp_dir.h"

namespace {

std::string saved_line(uint32_t length, const std::string& name) {
    const std::string image = pattern_image(0x10000);
    char line[128];
    std::snprintf(line, sizeof line, "write %.4X(crc:%.8X) bytes to file(%s)\n", static_cast<unsigned>(length),
                  static_cast<unsigned>(crc32(reinterpret_cast<const uint8_t*>(image.data()), length)),
                  name.c_str());
    return line;
}

// The output after the start-up line and help text.
std::string commands(const std::string& out) {
    const size_t end = out.find("\n\n");
    return end == std::string::npos ? out : out.substr(end + 2);
}

ProgramResult run_with_drive(const std::string& drive, const std::string& cwd, const std::string& input) {
    return linux_program()->run({{'E', drive}}, input, cwd);
}

// A Famicom dumper drive in the folder "drive" of dir.
std::string famicom_drive(const TempDir& dir) {
    ::mkdir(dir.file("drive").c_str(), 0755);
    make_device_drive(dir.file("drive"), kFamicomRecord);
    return dir.file("drive");
}

TEST(SaveToFullDevice, FailsAndLeavesTheDeviceNode) {
    struct stat before{};
    if (::stat("/dev/full", &before) != 0 || !S_ISCHR(before.st_mode))
        GTEST_SKIP() << "*** FULL-DEVICE TEST NOT RUN: /dev/full is not a character device here ***";
    TempDir dir;
    famicom_drive(dir);
    ::mkdir(dir.file("work").c_str(), 0755);
    write_file(dir.file("work/full.lua"), "print('appended ' .. fd_WriteFile('/dev/full', 'abcd', 0))\n");

    const ProgramResult r = run_with_drive(dir.file("drive"), dir.file("work"),
                                           "d 0 10000 /dev/full\ndo full.lua\nd 0 100 ok.bin\n");

    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(commands(r.out), "-dump error,write file(/dev/full) failed\n-appended 0\n-" + saved_line(0x100, "ok.bin") + "-");
    struct stat after{};
    ASSERT_EQ(::stat("/dev/full", &after), 0) << "/dev/full was removed";
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_TRUE(read_file(dir.file("work/ok.bin")) == pattern_image(0x100)) << "ok.bin differs";
}

#define REQUIRE_SMALL_DISK(disk)                                                                       \
    do {                                                                                               \
        if (!(disk).ok()) GTEST_SKIP() << "*** SMALL-DISK TEST NOT RUN: " << (disk).reason() << " ***"; \
    } while (0)

// 64 KiB cannot fit on a 16 KiB disk; 4 KiB fits only while nothing of a
// failed save is left taking room.
TEST(SaveToSmallDisk, FailedSavesKeepTheOlderFiles) {
    faults::SmallDisk disk("16k");
    REQUIRE_SMALL_DISK(disk);
    TempDir dir;
    famicom_drive(dir);
    write_file(disk.file("old.bin"), "an older save");
    write_file(disk.file("notes.txt"), "notes the user keeps");
    ASSERT_EQ(::symlink("notes.txt", disk.file("link.bin").c_str()), 0);

    const ProgramResult r = run_with_drive(dir.file("drive"), disk.path(),
                                           "d 0 10000 full.bin\n"
                                           "d 0 10000 old.bin\n"
                                           "d 0 10000 link.bin\n"
                                           "d 0 1000 fits.bin\n");

    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(commands(r.out),
              "-dump error,write file(full.bin) failed\n"
              "-dump error,write file(old.bin) failed\n"
              "-dump error,write file(link.bin) failed\n"
              "-" + saved_line(0x1000, "fits.bin") + "-");
    EXPECT_EQ(folder_names(disk.path()), (std::vector<std::string>{"fits.bin", "link.bin", "notes.txt", "old.bin"}));
    EXPECT_EQ(read_file(disk.file("old.bin")), "an older save");
    EXPECT_EQ(read_file(disk.file("notes.txt")), "notes the user keeps");
    EXPECT_TRUE(read_file(disk.file("fits.bin")) == pattern_image(0x1000)) << "fits.bin differs";
}

// A save through a link replaces the file behind it and keeps the link.
TEST(SaveToSmallDisk, SaveThroughALinkKeepsTheLink) {
    faults::SmallDisk disk("16k");
    REQUIRE_SMALL_DISK(disk);
    TempDir dir;
    famicom_drive(dir);
    ::mkdir(disk.file("saves").c_str(), 0755);
    write_file(disk.file("saves/game.bin"), "older");
    ASSERT_EQ(::symlink("saves/game.bin", disk.file("link.bin").c_str()), 0);

    const ProgramResult r = run_with_drive(dir.file("drive"), disk.path(), "d 0 10 link.bin\n");

    EXPECT_EQ(commands(r.out), "-" + saved_line(0x10, "link.bin") + "-");
    struct stat st{};
    ASSERT_EQ(::lstat(disk.file("link.bin").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
    EXPECT_TRUE(read_file(disk.file("saves/game.bin")) == pattern_image(0x10));
    EXPECT_EQ(folder_names(disk.file("saves")), std::vector<std::string>{"game.bin"});
}

// Root may write anywhere except on a read-only disk.
TEST(SaveToReadOnlyDisk, SaysTheFileCannotBeCreated) {
    faults::SmallDisk disk("16k", true);
    REQUIRE_SMALL_DISK(disk);
    TempDir dir;
    famicom_drive(dir);

    const ProgramResult r = run_with_drive(dir.file("drive"), disk.path(), "d 0 10 x.bin\n");
    EXPECT_EQ(commands(r.out), "-dump error,create file(x.bin) failed\n-");
    EXPECT_TRUE(folder_names(disk.path()).empty());
}

// A file size limit (ulimit -f, counted in blocks of 512 or 1024 bytes by
// the shell): no root needed, and the limit fails the write instead of
// ending the program.
TEST(SaveOverTheFileSizeLimit, FailsAndKeepsTheOlderFile) {
    TempDir dir;
    const std::string drive = famicom_drive(dir);
    const std::string work = dir.file("work");
    ::mkdir(work.c_str(), 0755);
    const std::string older(30000, 'o');
    write_file(work + "/old.bin", older);

    const ProgramResult r = run_program({"/bin/sh", "-c", "ulimit -f 40 && exec \"$0\"", CALDRIN_PROGRAM},
                                        "d 0 10000 old.bin\nd 0 1000 small.bin\n",
                                        {{"CALDRIN_DRIVES", "E=" + drive}}, {}, work);

    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(commands(r.out), "-dump error,write file(old.bin) failed\n-" + saved_line(0x1000, "small.bin") + "-");
    EXPECT_TRUE(read_file(work + "/old.bin") == older) << "old.bin changed";
    EXPECT_EQ(folder_names(work), (std::vector<std::string>{"old.bin", "small.bin"}));
}

// A script sees the failure in fd_WriteFile's result.
TEST(SaveToSmallDisk, ScriptLearnsTheAppendFailed) {
    faults::SmallDisk disk("16k");
    REQUIRE_SMALL_DISK(disk);
    TempDir dir;
    famicom_drive(dir);
    write_file(disk.file("save.lua"),
               "local crc, text = fd_CpuReadAscii(0, 0x10000)\n"
               "local n = fd_WriteFile('image.bin', text, 1)\n"
               "if n ~= 0x10000 then fd_DelFile('image.bin') print('image.bin not saved: ' .. n) end\n");

    const ProgramResult r = run_with_drive(dir.file("drive"), disk.path(), "do save.lua\n");

    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(commands(r.out), "-image.bin not saved: 0\n-");
    EXPECT_FALSE(file_exists(disk.file("image.bin")));
}

}  // namespace
