// A dumper drive whose logical sector is 4096 bytes: reads in 512-byte
// windows are refused by the disk, so the device must be read in windows of
// its own sector size. Needs root and a loop device; skips loudly without.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "case_names.h"
#include "drive_folder.h"
#include "dump_session.h"
#include "files.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

// A file system on a loop device with 4096-byte sectors, mounted.
class LoopDrive {
public:
    explicit LoopDrive(const std::string& file_system) : mount_point_(dir_.file("mnt")) {
        if (::geteuid() != 0) {
            reason_ = "needs root";
            return;
        }
        const std::string image = dir_.file("disk.img");
        write_file(image, std::string());
        if (::truncate(image.c_str(), 8 << 20) != 0) {
            reason_ = "cannot size the disk image";
            return;
        }
        const ProgramResult attach =
            run_program({"losetup", "--find", "--show", "--sector-size", "4096", image}, "", {}, {}, "", 30);
        if (attach.status != 0) {
            reason_ = "no loop device: " + attach.err;
            return;
        }
        device_ = attach.out.substr(0, attach.out.find('\n'));
        const ProgramResult made = run_program({"mkfs." + file_system, "-q", "-F", device_}, "", {}, {}, "", 60);
        if (made.status != 0) {
            reason_ = "mkfs." + file_system + " failed: " + made.err;
            return;
        }
        ::mkdir(mount_point_.c_str(), 0755);
        if (::mount(device_.c_str(), mount_point_.c_str(), file_system.c_str(), 0, nullptr) != 0) {
            reason_ = "mounting " + file_system + " failed";
            return;
        }
        mounted_ = true;
    }
    ~LoopDrive() {
        if (mounted_) ::umount2(mount_point_.c_str(), MNT_DETACH);
        if (!device_.empty()) run_program({"losetup", "-d", device_}, "", {}, {}, "", 30);
    }
    LoopDrive(const LoopDrive&) = delete;
    LoopDrive& operator=(const LoopDrive&) = delete;

    bool ok() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    const std::string& path() const { return mount_point_; }

private:
    TempDir dir_;
    std::string mount_point_;
    std::string device_;
    bool mounted_ = false;
    std::string reason_;
};

class FourKibSectors : public ::testing::TestWithParam<const char*> {};

TEST_P(FourKibSectors, DeviceIsFoundAndRead) {
    LoopDrive drive(GetParam());
    if (!drive.ok()) GTEST_SKIP() << "*** 4096-BYTE SECTOR TEST NOT RUN: " << drive.reason() << " ***";
    make_device_drive(drive.path(), kFamicomRecord);
    ::sync();
    TempDir work;

    const ProgramResult r = linux_program()->run({{'E', drive.path()}}, "d 8008 4\nd 1234 100 x.bin\n", work.path());

    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string image = pattern_image(0x10000);
    EXPECT_EQ(r.out.rfind("Init NV4_PCB02_FW0102 OK\n", 0), 0u) << r.out;
    char line[64];
    std::snprintf(line, sizeof line, "-8008: %02x %02x %02x %02x \n", image[0x8008] & 0xFF, image[0x8009] & 0xFF,
                  image[0x800A] & 0xFF, image[0x800B] & 0xFF);
    EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    EXPECT_TRUE(read_file(work.file("x.bin")) == image.substr(0x1234, 0x100)) << r.out;
}

// The dump scripts count what their reads move in the drive's own sectors:
// a read of 4 bytes moves one whole 4096-byte sector here.
TEST_P(FourKibSectors, ScriptsCountInTheDrivesSectors) {
    LoopDrive drive(GetParam());
    if (!drive.ok()) GTEST_SKIP() << "*** 4096-BYTE SECTOR TEST NOT RUN: " << drive.reason() << " ***";
    make_device_drive(drive.path(), kFamicomRecord);
    ::sync();
    TempDir work;
    write_file(work.file("t.lua"),
               "local device = require 'dump_device'\n"
               "device.start()\n"
               "device.read(0x8008, 4)\n"
               "device.read(0x8FFE, 4)\n"
               "print(require('caldrin').sector_size(), device.traffic())\n");

    const ProgramResult r = linux_program()->run({{'E', drive.path()}}, "do t.lua\n", work.path());

    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("4096\t2 reads (12 KiB), 0 commands\n"), std::string::npos) << r.out;
}

// ext4 reports its direct-read alignment; ext2 on older kernels leaves the
// block device's sector size to be asked.
INSTANTIATE_TEST_SUITE_P(FileSystems, FourKibSectors, ::testing::Values("ext4", "ext2"),
                         test_cases::ByName());

}  // namespace
