// The device's timing model and its traffic counters as the drive keeps
// them: what each call costs and counts, and the counters' file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "device/drive_files.h"
#include "model/load_cartridge.h"
#include "test_images.h"

using namespace devsim;
using namespace devsim_test;
using std::chrono::nanoseconds;

namespace {

// Builds a timing model from three raw figures; a zero bandwidth means bytes cost nothing, as the
// cases below show.
TimingModel model(double read_ms, double kbps, double command_ms) {
    TimingModel timing;
    timing.read_latency_ms = read_ms;
    timing.bandwidth_kbps = kbps;
    timing.command_latency_ms = command_ms;
    return timing;
}

// A Famicom drive with a 32 KiB NROM board (DUMP.ROM is 64 KiB) on the USB
// timing.
struct TimedDrive {
    TimedDrive() {
        std::string error;
        device = std::make_unique<Device>(make_cartridge("t.nes", make_ines(0, 32, 8, false), {}, error), nullptr);
        DriveConfig config;
        config.timing = usb_timing();
        files = std::make_unique<DriveFiles>(*device, config);
    }
    uint64_t open(FileId file, int flags) {
        uint64_t h = 0;
        EXPECT_EQ(files->open(file, flags, h), 0);
        return h;
    }
    // Opens and releases a fresh handle around each read, so every call counts as one read of its
    // own.
    int64_t read(FileId file, uint64_t offset, size_t count) {
        const uint64_t h = open(file, O_RDONLY);
        std::vector<uint8_t> buffer(count);
        const int64_t n = files->read(h, buffer.data(), count, offset);
        files->release(h);
        return n;
    }
    // Declared before files, whose DriveFiles is built on *device, so the device is destroyed
    // after it.
    std::unique_ptr<Device> device;
    std::unique_ptr<DriveFiles> files;
};

}  // namespace

// Read cost is latency plus bytes over bandwidth, with kbps acting as bytes per millisecond: at
// 4000, 1000 bytes take 0.25 ms, and on USB 65536 bytes cost 1 ms plus 65.536 ms. Command cost is
// a flat latency, 8 ms on USB.
TEST(DeviceTiming, CostOfReadsAndCommands) {
    struct Case {
        TimingModel timing;
        uint64_t bytes;
        int64_t read_ns, command_ns;
    } cases[] = {
        {usb_timing(), 65536, 1000000 + 65536000, 8000000},
        {usb_timing(), 0, 1000000, 8000000},
        {model(0, 0, 0), 1 << 20, 0, 0},             // off: the emulator's own speed
        {model(0.25, 0, 2.5), 1 << 20, 250000, 2500000},  // no bandwidth limit
        {model(0, 4000, 0), 1000, 250000, 0},
        {model(0, 0.5, 0), 1, 2000000, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.timing.read_cost(k.bytes), nanoseconds(k.read_ns)) << k.bytes << " bytes";
        EXPECT_EQ(k.timing.command_cost(), nanoseconds(k.command_ns));
    }
}

TEST(DeviceTiming, ReadsCountAndCostWhatTheyReturn) {
    TimedDrive d;
    EXPECT_EQ(d.read(FileId::memory_image, 0x8000, 0x4000), 0x4000);
    // The read from 0xF000 stops at 0x10000, so it returns 0x1000, and the read at 0x10000 returns
    // nothing but still counts.
    EXPECT_EQ(d.read(FileId::memory_image, 0xF000, 0x4000), 0x1000) << "cut at the end of the address space";
    EXPECT_EQ(d.read(FileId::memory_image, 0x10000, 512), 0);
    EXPECT_EQ(d.read(FileId::id_file, 0x8000, 16), 16) << "the identification file is neither counted nor timed";
    const Traffic t = d.files->traffic();
    EXPECT_EQ(t.reads, 3u);
    EXPECT_EQ(t.bytes_read, 0x5000u);
    EXPECT_EQ(t.commands, 0u);
    // Three reads of 0x4000, 0x1000 and 0 bytes cost three latencies plus 0x5000 bytes, which is
    // read_cost(0x5000) plus two bare latencies.
    EXPECT_EQ(d.files->take_device_time(), usb_timing().read_cost(0x5000) + 2 * usb_timing().read_cost(0));
    EXPECT_EQ(d.files->take_device_time(), nanoseconds(0)) << "taken once";
}

TEST(DeviceTiming, FailedReadsAreRoundTripsToo) {
    std::string error;
    Device device(make_cartridge("t.nes", make_ines(0, 32, 8, false), {}, error), nullptr);
    DriveConfig config;
    config.timing = usb_timing();
    config.faults.fail_reads = true;
    DriveFiles files(device, config);
    uint64_t h = 0;
    ASSERT_EQ(files.open(FileId::memory_image, O_RDONLY, h), 0);
    std::vector<uint8_t> buffer(1024);
    // With fail_reads set the read fails with -EIO, yet it is counted with zero bytes and costs
    // one latency.
    EXPECT_EQ(files.read(h, buffer.data(), buffer.size(), 0x8000), -EIO);
    EXPECT_EQ(files.traffic().reads, 1u);
    EXPECT_EQ(files.traffic().bytes_read, 0u);
    EXPECT_EQ(files.take_device_time(), usb_timing().read_cost(0));
}

// A command run is one open, write and close of the command file, however
// the write is cut up and however many descriptors are closed.
TEST(DeviceTiming, OneCommandPerRunWritten) {
    TimedDrive d;
    std::vector<uint8_t> run;
    // Three one-address write sectors make the run; the 700-byte first write ends partway through
    // it.
    for (uint16_t a = 0; a < 3; ++a) {
        const auto s = famicom_write_sector(static_cast<uint16_t>(0x8000 + a), 1);
        run.insert(run.end(), s.begin(), s.end());
    }
    uint64_t h = d.open(FileId::command_file, O_WRONLY | O_TRUNC);
    ASSERT_EQ(d.files->write(h, run.data(), 700, 0), 700);
    ASSERT_EQ(d.files->write(h, run.data() + 700, run.size() - 700, 700), static_cast<int64_t>(run.size() - 700));
    EXPECT_EQ(d.files->flush(h), 0);
    EXPECT_EQ(d.files->flush(h), 0) << "a second descriptor closed";
    EXPECT_EQ(d.files->release(h), 0);
    // Two flushes and a release end one run, charged as a single command latency.
    EXPECT_EQ(d.files->take_device_time(), nanoseconds(8000000));

    // Truncating on open and releasing without writing sends nothing and adds no command.
    h = d.open(FileId::command_file, O_WRONLY | O_TRUNC);  // emptied, nothing sent
    EXPECT_EQ(d.files->release(h), 0);
    EXPECT_EQ(d.files->truncate(FileId::command_file, 0), 0);
    EXPECT_EQ(d.read(FileId::command_file, 0, 512), 0);

    h = d.open(FileId::command_file, O_WRONLY | O_TRUNC);  // closed without a flush
    const auto init = famicom_init_sector();
    ASSERT_EQ(d.files->write(h, init.data(), init.size(), 0), 512);
    EXPECT_EQ(d.files->release(h), 0);

    const Traffic t = d.files->traffic();
    // Four sectors in two commands: three from the first run and the init sector from the third.
    EXPECT_EQ(t.commands, 2u);
    EXPECT_EQ(t.sectors, 4u);
    EXPECT_EQ(t.reads, 0u) << "reading the command file back is not a memory read";
    // Only the third run's 8 ms is left, because the first run's time was already taken.
    EXPECT_EQ(d.files->take_device_time(), nanoseconds(8000000));
}

TEST(DeviceTiming, CountersFileIsReplacedWhole) {
    char folder_template[] = "/tmp/devsim-stats-XXXXXX";
    const std::string folder = ::mkdtemp(folder_template);
    const std::string path = folder + "/stats";
    Traffic t;
    t.reads = 64;
    t.bytes_read = 786432;
    t.commands = 65;
    t.sectors = 400;
    ASSERT_EQ(write_traffic_file(path, Traffic{}), "");
    // The empty counters are written first, so finding only t's lines shows the file is replaced
    // rather than appended to.
    ASSERT_EQ(write_traffic_file(path, t), "");
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_EQ(text.str(), "reads 64\nbytes-read 786432\ncommands 65\nsectors 400\n");
    EXPECT_NE(::access((path + ".new").c_str(), F_OK), 0) << "no temporary file left";
    // The error names the .new path, so the counters are written there before that file takes the
    // final name.
    EXPECT_EQ(write_traffic_file(folder + "/missing/stats", t),
              folder + "/missing/stats.new: No such file or directory");
    std::remove(path.c_str());
    ::rmdir(folder.c_str());
}
