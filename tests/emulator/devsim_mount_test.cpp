// The mounted emulator through the kernel, used the way the program uses the
// device: unbuffered reads, whole runs of command sectors in one write,
// truncation on every send; plus the command line and the faults.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "devsim_mount.h"
#include "files.h"
#include "run_program.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace devsim_test;

// Every test below opens with this check, passing the same label to REQUIRE_FUSE_FOR.
#define REQUIRE_FUSE() REQUIRE_FUSE_FOR("END-TO-END TEST")

// ASSERT_TRUE returns from the test when the mount did not come up, so no later step touches a
// mountpoint that is not there; the streamed text is the mount's own error.
#define MOUNT_OR_FAIL(m) ASSERT_TRUE((m).ok()) << (m).error()

namespace {

// Collects the names in dir, leaving out any that start with a dot, so "." and ".." drop out.
std::vector<std::string> listing(const std::string& dir) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, the same result as an empty folder; the
    // ejected-mount check accepts either.
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        ::closedir(d);
    }
    // Sorted so tests can compare against a fixed vector whatever order readdir returns.
    std::sort(names.begin(), names.end());
    return names;
}

// Joins the byte vectors in order into one buffer, so several sectors can go to the device as a
// single run in one write.
std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Size from stat, or -1 when stat fails, so a missing file never compares equal to an expected
// size of 0.
off_t size_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

}  // namespace

TEST(DevsimMount, ShowsTheThreeFilesAndTheRecord) {
    REQUIRE_FUSE();
    DevsimMount m(make_ines(0, 32, 8), "nrom.nes");
    MOUNT_OR_FAIL(m);
    // The expected names are in sorted byte order because listing sorts; the mount's own order
    // does not matter.
    EXPECT_EQ(listing(m.mountpoint()), (std::vector<std::string>{"CMD.CMD", "DUMP.ROM", "Q-DRIVER.DMP"}));
    // DUMP.ROM's size depends on the model: 0x10000 for this Famicom image, 0x100000 for the
    // HuCard mounted below.
    EXPECT_EQ(size_of(m.file("DUMP.ROM")), 0x10000);
    // The command file starts empty and only grows when a run is sent.
    EXPECT_EQ(size_of(m.file("CMD.CMD")), 0);
    const auto window = read_direct(m.file("Q-DRIVER.DMP"), 0x8000, 1024);
    // read_direct can come back short, so the size is checked before the first 16 bytes are sliced
    // out.
    ASSERT_EQ(window.size(), 1024u);
    EXPECT_EQ(std::string(window.begin(), window.begin() + 16), "NV4_PCB02_FWV1.0");

    // --record replaces the identification text; here 12 characters are given, so bytes 12 to 15
    // of the window are zero.
    DevsimMount pce(make_hucard(256), "card.pce", {"--record", "HX8_PCB02_FW"});
    MOUNT_OR_FAIL(pce);
    EXPECT_EQ(size_of(pce.file("DUMP.ROM")), 0x100000);
    const auto record = read_direct(pce.file("Q-DRIVER.DMP"), 0x8000, 1024);
    ASSERT_EQ(record.size(), 1024u);
    EXPECT_EQ(std::string(record.begin(), record.begin() + 16), std::string("HX8_PCB02_FW\0\0\0\0", 16));
}

TEST(DevsimMount, UnbufferedReadsFollowTheBanks) {
    REQUIRE_FUSE();
    DevsimMount m(make_ines(2, 128, 0, true), "uxrom.nes");
    MOUNT_OR_FAIL(m);
    auto all = read_direct(m.file("DUMP.ROM"), 0, 0x10000);
    ASSERT_EQ(all.size(), 0x10000u);
    // At power-on 0x8000-0xBFFF holds the first 16 KiB bank and 0xC000-0xFFFF the last: 128 KiB /
    // 16 KiB = 8 banks, so the last starts at 7 * 0x4000.
    EXPECT_EQ(std::vector<uint8_t>(all.begin() + 0x8000, all.begin() + 0xC000), prg_bytes(0, 0x4000));
    EXPECT_EQ(std::vector<uint8_t>(all.begin() + 0xC000, all.end()), prg_bytes(7 * 0x4000, 0x4000));
    // On this image, everything between the CHR space and 0x6000 reads as 0xFF.
    EXPECT_EQ(std::vector<uint8_t>(all.begin() + 0x2000, all.begin() + 0x6000), std::vector<uint8_t>(0x4000, 0xFF));

    // Writes 6 at table_address(6) to select bank 6 for 0x8000-0xBFFF; send_run returns 0 on
    // success and an errno otherwise.
    ASSERT_EQ(send_run(m.file("CMD.CMD"), famicom_write_sector(table_address(6), 6)), 0);
    EXPECT_EQ(read_direct(m.file("DUMP.ROM"), 0x8000, 0x4000), prg_bytes(6 * 0x4000, 0x4000))
        << "the switch shows in the very next read";
    // The requested 0x1000 bytes are cut to 0x10000 - 0xFE00 = 0x200, the bytes left before the
    // end of the file.
    EXPECT_EQ(read_direct(m.file("DUMP.ROM"), 0xFE00, 0x1000).size(), 0x200u) << "reads end at 0x10000";
    // A read starting exactly at the end returns no bytes rather than an error.
    EXPECT_TRUE(read_direct(m.file("DUMP.ROM"), 0x10000, 0x400).empty());
}

TEST(DevsimMount, LargestRunInOneWrite) {
    REQUIRE_FUSE();
    // 65536 sectors (32 MiB), one per address 0x0000-0xFFFF: CHR RAM and
    // PRG RAM take the values, the rest goes to open bus and NROM's
    // register-less PRG space.
    DevsimMount m(make_ines(0, 32, 0, true), "nrom.nes");
    MOUNT_OR_FAIL(m);
    std::vector<uint8_t> run;
    // 32 << 20 bytes is 65536 sectors of 512 bytes; reserving it up front avoids regrowth while
    // the run is appended.
    run.reserve(32u << 20);
    for (uint32_t a = 0; a < 0x10000; ++a) {
        // The value mixes in the high byte so pages do not repeat. For example, a = 0x1234 gives
        // 0x7F6C + 0x12 = 0x7F7E, which is 0x7E after the cast.
        const auto s = famicom_write_sector(static_cast<uint16_t>(a), static_cast<uint8_t>(a * 7 + (a >> 8)));
        run.insert(run.end(), s.begin(), s.end());
    }
    const auto start = std::chrono::steady_clock::now();
    // The whole 32 MiB goes through one send, and the timer covers both the write and the device
    // carrying it out.
    ASSERT_EQ(send_run(m.file("CMD.CMD"), run), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The time is only printed; no bound is asserted on it.
    std::printf("32 MiB run written and carried out in %.3f s\n", seconds);

    const auto all = read_direct(m.file("DUMP.ROM"), 0, 0x10000);
    ASSERT_EQ(all.size(), 0x10000u);
    // The sampled addresses lie at both ends of the CHR RAM (0x0000-0x1FFF) and PRG RAM
    // (0x6000-0x7FFF) windows, and each must hold its written value.
    for (uint32_t a : {0x0000u, 0x1234u, 0x1FFFu, 0x6000u, 0x6ABCu, 0x7FFFu})
        EXPECT_EQ(all[a], static_cast<uint8_t>(a * 7 + (a >> 8))) << std::hex << a;
    // 0x4000 is in neither RAM window, so the write there is lost and the byte reads as open bus.
    EXPECT_EQ(all[0x4000], 0xFF);
    // NROM has no registers, so all 65536 writes leave 0x8000-0xFFFF showing the first 32 KiB of
    // PRG.
    EXPECT_EQ(std::vector<uint8_t>(all.begin() + 0x8000, all.end()), prg_bytes(0, 0x8000));
    // After the run has been carried out, the command file still holds all of it.
    EXPECT_EQ(size_of(m.file("CMD.CMD")), 32 << 20);
}

TEST(DevsimMount, EverySendReplacesTheCommandFile) {
    REQUIRE_FUSE();
    DevsimMount m(make_ines(0, 32, 0), "nrom.nes");
    MOUNT_OR_FAIL(m);
    const auto three = concat({famicom_write_sector(0, 1), famicom_write_sector(1, 2), famicom_write_sector(2, 3)});
    ASSERT_EQ(send_run(m.file("CMD.CMD"), three), 0);
    // Three sectors of 512 bytes each.
    EXPECT_EQ(size_of(m.file("CMD.CMD")), 3 * 512);
    ASSERT_EQ(send_run(m.file("CMD.CMD"), famicom_init_sector()), 0);
    // A second, shorter send leaves only its own sector, with none of the first run's tail behind
    // it.
    EXPECT_EQ(size_of(m.file("CMD.CMD")), 512);
    EXPECT_EQ(read_bytes(m.file("CMD.CMD")), famicom_init_sector());
    // An empty send still truncates, leaving the file at 0 bytes.
    ASSERT_EQ(send_run(m.file("CMD.CMD"), {}), 0);
    EXPECT_EQ(size_of(m.file("CMD.CMD")), 0);
    // The first run's three writes put 1, 2 and 3 at addresses 0-2, and the later truncations did
    // not undo them.
    EXPECT_EQ(read_direct(m.file("DUMP.ROM"), 0, 3), (std::vector<uint8_t>{1, 2, 3}));

    // The other ways of emptying it: truncate(2) and ftruncate(2).
    ASSERT_EQ(send_run(m.file("CMD.CMD"), three), 0);
    // Emptying by path with truncate(2), without sending anything.
    ASSERT_EQ(::truncate(m.file("CMD.CMD").c_str(), 0), 0);
    EXPECT_EQ(size_of(m.file("CMD.CMD")), 0);
    // O_RDWR without O_TRUNC, so the write below lands in a file emptied by the truncate above
    // rather than by the open.
    const int fd = ::open(m.file("CMD.CMD").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    const auto s = famicom_write_sector(5, 9);
    EXPECT_EQ(::write(fd, s.data(), s.size()), 512);
    EXPECT_EQ(::ftruncate(fd, 0), 0);
    // fsync is checked to succeed on the mount before the descriptor is closed.
    EXPECT_EQ(::fsync(fd), 0);
    ::close(fd);
    EXPECT_EQ(size_of(m.file("CMD.CMD")), 0);
    // The sector written before ftruncate still took effect (address 5 holds 9), so emptying the
    // file does not cancel commands already written.
    EXPECT_EQ(read_direct(m.file("DUMP.ROM"), 0, 6)[5], 9);
}

TEST(DevsimMount, LogShowsEachSectorBeforeTheWriteReturns) {
    REQUIRE_FUSE();
    TempDir logs;
    const std::string log = logs.file("sectors.log");
    DevsimMount m(make_ines(0, 32, 0), "nrom.nes", {"--log", log});
    MOUNT_OR_FAIL(m);
    auto bad = famicom_write_sector(0x0010, 0x44);
    // Flipping one byte inside the sector makes it fail its CRC check, as the log line below
    // expects.
    bad[100] ^= 0xFF;
    // Four sectors in one run: init, a good write of 0x33, the damaged write, and a PC Engine
    // sector that the Famicom model drops by its family byte.
    const auto run = concat({famicom_init_sector(), famicom_write_sector(0x0010, 0x33), bad,
                             pc_engine_write_sector(0x10, 0x55)});
    // The run is written by hand instead of through send_run so that the log can be read while the
    // descriptor is still open.
    const int fd = ::open(m.file("CMD.CMD").c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, run.data(), run.size()), static_cast<ssize_t>(run.size()));
    // The log is read before close, so every line must already be there when write returns.
    const std::string text = read_file(log);
    ::close(fd);
    // Compares everything before "sector 2": the first two lines and the "run 1 " that opens the
    // third.
    EXPECT_EQ(text.substr(0, text.find("sector 2")), "run 1 sector 0: ok init 01\nrun 1 sector 1: ok write 0010 33\nrun 1 ");
    EXPECT_NE(text.find("run 1 sector 2: dropped: bad CRC"), std::string::npos) << text;
    EXPECT_NE(text.find("run 1 sector 3: dropped: family byte 11 is not this device's\n"), std::string::npos) << text;
    // Only the good write landed; the damaged one, carrying 0x44 for the same address, left 0x33
    // in place.
    EXPECT_EQ(read_direct(m.file("DUMP.ROM"), 0x10, 1)[0], 0x33);
}

// The host waits out the model's time on every read and every send, and the
// counters are on disk by the time the call returns.
TEST(DevsimMount, TimingModelAndCounters) {
    REQUIRE_FUSE();
    TempDir folder;
    const std::string stats = folder.file("stats");
    DevsimMount m(make_ines(0, 32, 0), "nrom.nes",
                  {"--read-latency", "30", "--bandwidth", "1000", "--command-latency", "50", "--stats", stats});
    MOUNT_OR_FAIL(m);
    // The stats file already exists at mount time, with all counters at zero.
    EXPECT_EQ(read_file(stats), "reads 0\nbytes-read 0\ncommands 0\nsectors 0\n");
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // By the arithmetic in the trailing note, 32768 bytes at a bandwidth of 1000 take 32.768 ms on
    // top of the 30 ms latency.
    EXPECT_EQ(read_direct(m.file("DUMP.ROM"), 0x8000, 0x8000).size(), 0x8000u);  // 30 + 32.768 ms
    const auto read_done = Clock::now();
    EXPECT_EQ(send_run(m.file("CMD.CMD"), concat({famicom_init_sector(), famicom_write_sector(0x10, 1)})), 0);
    const auto send_done = Clock::now();
    // 62768 µs is 30 ms + 32.768 ms; only a lower bound is checked, since the host may take
    // longer.
    EXPECT_GE(read_done - start, std::chrono::microseconds(62768));
    EXPECT_GE(send_done - read_done, std::chrono::milliseconds(50));
    // One send of two sectors counts as one command and two sectors; the single unbuffered read
    // counts once, with its full byte count.
    EXPECT_EQ(read_file(stats), "reads 1\nbytes-read 32768\ncommands 1\nsectors 2\n");
}

TEST(DevsimMount, Faults) {
    REQUIRE_FUSE();
    {
        DevsimMount m(make_ines(0, 32, 0, true), "nrom.nes", {"--read-only"});
        MOUNT_OR_FAIL(m);
        // With --read-only, sending fails with EACCES, while reads of DUMP.ROM still return the
        // ROM.
        EXPECT_EQ(send_run(m.file("CMD.CMD"), famicom_write_sector(0x6000, 1)), EACCES);
        EXPECT_EQ(read_direct(m.file("DUMP.ROM"), 0x8000, 16), prg_bytes(0, 16));
    }
    {
        DevsimMount m(make_ines(0, 32, 0, true), "nrom.nes", {"--fail-reads"});
        MOUNT_OR_FAIL(m);
        int error = 0;
        // With --fail-reads, DUMP.ROM reads come back empty with EIO, while the identification
        // file and sends still work.
        EXPECT_TRUE(read_direct(m.file("DUMP.ROM"), 0x8000, 1024, &error).empty());
        EXPECT_EQ(error, EIO);
        EXPECT_EQ(read_direct(m.file("Q-DRIVER.DMP"), 0x8000, 1024).size(), 1024u);
        EXPECT_EQ(send_run(m.file("CMD.CMD"), famicom_init_sector()), 0);
    }
    {
        // With --eject-after 2, the first two reads of DUMP.ROM succeed and the third finds the
        // medium gone.
        DevsimMount m(make_ines(0, 32, 0, true), "nrom.nes", {"--eject-after", "2"});
        MOUNT_OR_FAIL(m);
        EXPECT_EQ(read_direct(m.file("DUMP.ROM"), 0x8000, 0x10000 - 0x8000), prg_bytes(0, 0x8000))
            << "a 32 KiB read is one read of the device";
        EXPECT_EQ(read_direct(m.file("DUMP.ROM"), 0x8000, 1024).size(), 1024u);
        int error = 0;
        EXPECT_TRUE(read_direct(m.file("DUMP.ROM"), 0x8000, 1024, &error).empty());
        EXPECT_EQ(error, ENOMEDIUM);
        // After the eject, the identification file fails with ENOMEDIUM too, sends fail, and the
        // mount lists no files.
        EXPECT_TRUE(read_direct(m.file("Q-DRIVER.DMP"), 0x8000, 1024, &error).empty());
        EXPECT_EQ(error, ENOMEDIUM);
        EXPECT_NE(send_run(m.file("CMD.CMD"), famicom_init_sector()), 0);
        EXPECT_TRUE(listing(m.mountpoint()).empty());
    }
}

TEST(DevsimMount, DetachesOnceMounted) {
    REQUIRE_FUSE();
    TempDir dir;
    const std::string cart = dir.file("nrom.nes");
    const std::string mnt = dir.file("mnt");
    write_bytes(cart, make_ines(0, 32, 8));
    ::mkdir(mnt.c_str(), 0755);
    // Runs the program with just a cartridge and a mount point; it must exit 0 with no output and
    // leave the mount behind.
    const ProgramResult r = run_program({devsim_program(), cart, mnt}, "", {}, {}, "", 20);
    // Checked right after the command returns, so the mount must already exist by then.
    const bool mounted = is_mounted(mnt);
    std::vector<uint8_t> record;
    if (mounted) record = read_direct(mnt + "/Q-DRIVER.DMP", 0x8000, 1024);
    // Unmounting happens before the assertions, so a failing ASSERT_EQ cannot return with the
    // mount still up.
    run_program({"fusermount3", "-u", mnt}, "", {}, {}, "", 10);
    // Waits up to 200 * 10 ms = 2 s for the unmount, then falls back to a lazy unmount with -z.
    for (int i = 0; i < 200 && is_mounted(mnt); ++i) ::usleep(10000);
    if (is_mounted(mnt)) run_program({"fusermount3", "-uz", mnt}, "", {}, {}, "", 10);

    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(mounted) << "the command returned before the mount was there";
    ASSERT_EQ(record.size(), 1024u);
    EXPECT_EQ(std::string(record.begin(), record.begin() + 4), "NV4_");
}

TEST(DevsimMount, BadInputMountsNothing) {
    REQUIRE_FUSE();
    TempDir dir;
    const std::string mnt = dir.file("mnt");
    const std::string busy = dir.file("busy");
    ::mkdir(mnt.c_str(), 0755);
    ::mkdir(busy.c_str(), 0755);
    // The file makes busy a non-empty folder, which the program refuses as a mount point.
    write_file(busy + "/x", "x");
    auto truncated = make_ines(0, 32, 8);
    // Cut to 1000 bytes, while the header asks for 16 + 32 KiB + 8 KiB = 40976, the figure the
    // expected message quotes.
    truncated.resize(1000);
    write_bytes(dir.file("good.nes"), make_ines(0, 32, 8));
    write_bytes(dir.file("short.nes"), truncated);
    // Mapper 90 is absent from the list of emulated mappers quoted in the expected message.
    write_bytes(dir.file("unknown.nes"), make_ines(90, 32, 8));
    // 5000 zero bytes, a size that matches no known card.
    write_bytes(dir.file("odd.pce"), std::vector<uint8_t>(5000, 0));

    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{dir.file("missing.nes"), mnt}, dir.file("missing.nes") + ": No such file or directory"},
        {{dir.file("short.nes"), mnt},
         dir.file("short.nes") + ": truncated: the header asks for 40976 bytes, the file has 1000"},
        {{dir.file("unknown.nes"), mnt},
         dir.file("unknown.nes") + ": mapper 90 is not emulated (known mappers: 0, 1, 2, 3, 4, 5, 7, 9, 10, 11, 13, "
                                   "16, 18, 19, 21, 22, 23, 24, 25, 26, 28, 30, 32, 33, 34, 36, 37, 41, 46, 47, 48, "
                                   "64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 75, 76, 77, 78, 79, 80, 82, 85, 86, 87, "
                                   "88, 89, 92, 93, 94, 95, 96, 97, 101, 104, 105, 112, 113, 118, 119, 140, 141, "
                                   "144, 148, 150, 152, 153, 154, 155, 157, 158, 159, 168, 176, 180, 184, 185, 188, "
                                   "189, 193, 206, 207, 210, 228, 232, 234, 268, 290, 547, 552)"},
        {{dir.file("odd.pce"), mnt}, dir.file("odd.pce") + ": a HuCard image of 5000 bytes is no known card size"},
        {{dir.file("good.nes"), busy}, busy + ": the mount point must be an empty folder"},
        {{dir.file("good.nes"), dir.file("good.nes")}, dir.file("good.nes") + ": not a folder"},
        {{dir.file("good.nes"), dir.file("nowhere")}, dir.file("nowhere") + ": No such file or directory"},
        {{"--model", "snes", dir.file("good.nes"), mnt}, "--model must be famicom or pc-engine, not \"snes\""},
        {{"--eject-after", "x", dir.file("good.nes"), mnt}, "--eject-after needs a count of reads, not \"x\""},
        {{dir.file("good.nes")}, "give a cartridge image and a mount point (see --help)"},
    };
    for (const Case& k : cases) {
        std::vector<std::string> argv = {devsim_program()};
        argv.insert(argv.end(), k.args.begin(), k.args.end());
        const ProgramResult r = run_program(argv, "", {}, {}, "", 20);
        EXPECT_NE(r.status, 0) << k.message;
        // rfind(..., 0) == 0 is a prefix check: the error must start with the program's name
        // followed by the message.
        EXPECT_EQ(r.err.rfind("caldrin-devsim: " + k.message, 0), 0u) << r.err;
        // Exactly one newline, so each error is a single line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(is_mounted(mnt)) << k.message;
        // If a bad case did mount, a lazy unmount keeps later cases starting with nothing mounted.
        if (is_mounted(mnt)) run_program({"fusermount3", "-uz", mnt}, "", {}, {}, "", 10);
    }
}
