// The report's Device line counts in words that agree with the count: the
// dump module run in the program with the device's calls replaced.

#include <gtest/gtest.h>

#include <regex>

#include "caldrin_runner.h"
#include "dump_session.h"
#include "files.h"
#include "temp_dir.h"

namespace {

const char kScript[] = R"(local device = require "dump_device"
fd_CpuReadAscii = function(address, length) return 0, string.rep("00", length) end
fd_CpuWriteAscii = function() end
device.start()
print(device.traffic())
device.read(0x8000, 16)
device.write(0x8000, { 1 })
print(device.traffic())
device.read(0x8000, 16)
device.write(0x8000, { 2 })
print(device.traffic())
)";

TEST(DeviceTraffic, OneIsSingular) {
    TempDir dir;
    write_file(dir.file("traffic.lua"), kScript);

    const ProgramResult r = linux_program()->run({}, "do traffic.lua\n", dir.path());

    // The bytes moved depend on the drive's sector size; the words do not.
    static const std::regex lines(R"(\n-0 reads \(\d+ KiB\), 0 commands\n)"
                                  R"(1 read \(\d+ KiB\), 1 command\n)"
                                  R"(2 reads \(\d+ KiB\), 2 commands\n)");
    EXPECT_TRUE(std::regex_search(r.out, lines)) << r.out;
}

}  // namespace
