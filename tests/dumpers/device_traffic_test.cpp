// The report's Device line counts in words that agree with the count: the
// dump module run in the program with the device's calls replaced.

#include <gtest/gtest.h>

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

    EXPECT_NE(r.out.find("\n-0 reads (0 KiB), 0 commands\n"
                         "1 read (1 KiB), 1 command\n"
                         "2 reads (2 KiB), 2 commands\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
