// A device file that is no file: a pipe under the name of each of the three
// device files. Opening a pipe waits for its other end; the program must
// never wait, and answers as for a device that is not there or not reading.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "case_names.h"
#include "drive_folder.h"
#include "dump_session.h"
#include "files.h"
#include "temp_dir.h"

namespace {

struct PipeCase {
    const char* name;
    const char* device_file;
    const char* input;
    const char* output;  // what the commands print
};
void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }

class DeviceFileIsAPipe : public ::testing::TestWithParam<PipeCase> {};

TEST_P(DeviceFileIsAPipe, AnswersAtOnce) {
    const PipeCase& c = GetParam();
    TempDir dir;
    const std::string drive = dir.file("drive");
    ::mkdir(drive.c_str(), 0755);
    make_device_drive(drive, kFamicomRecord);
    ::mkdir(dir.file("work").c_str(), 0755);
    const std::string pipe = drive + "/" + c.device_file;
    ::unlink(pipe.c_str());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);

    const auto start = std::chrono::steady_clock::now();
    const ProgramResult r = linux_program()->run({{'E', drive}}, c.input, dir.file("work"));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);

    ASSERT_FALSE(r.timed_out) << "the program waited on the pipe";
    EXPECT_LT(took.count(), 1000) << "ms";
    EXPECT_EQ(r.status, 0) << r.err;
    const size_t end = r.out.find("\n\n");
    ASSERT_NE(end, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(end + 2), c.output);
    EXPECT_FALSE(file_exists(dir.file("work/x.bin")));
}

const PipeCase kPipeCases[] = {
    // No record: no device, so nothing is found and nothing initialised.
    {"identification", "Q-DRIVER.DMP", "list\ninit\n", "--init error,not find dump device\n-"},
    {"memory_image", "DUMP.ROM", "d 0 10 x.bin\n", "-dump error,read device failed\n-"},
    // The init command cannot reach the device; reads still work.
    {"command_file", "CMD.CMD", "d 0 2\n", "-0000: 00 07 \n-"},
};

INSTANTIATE_TEST_SUITE_P(Files, DeviceFileIsAPipe, ::testing::ValuesIn(kPipeCases),
                         test_cases::ByName());

}  // namespace
