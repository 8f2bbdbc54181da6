// Ctrl-C or SIGTERM at any moment of a save: the file under the user's name
// is either the older one or the whole new one, and no temporary file is
// left. strace delivers the signal at the Nth call of one kind (strace counts
// each kind apart), for every kind a save makes and every N until a run gets
// through unharmed.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <string>

#include "case_names.h"
#include "drive_folder.h"
#include "dump_session.h"
#include "files.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

// Every kind of call a save makes, and the console's own output between them.
const char* const kFileCalls[] = {"openat", "write", "fchown", "fchmod", "fsync", "close", "rename", "unlink"};

// The leak checker of a sanitizer build traces the program itself, which it
// cannot do under strace.
std::map<std::string, std::string> untraced_environment(const std::string& drive) {
    const char* options = std::getenv("ASAN_OPTIONS");
    return {{"CALDRIN_DRIVES", "E=" + drive},
            {"ASAN_OPTIONS", (options != nullptr && *options != 0 ? std::string(options) + ":" : std::string()) + "detect_leaks=0"}};
}

bool strace_can_trace() {
    const ProgramResult r = run_program({"strace", "-o", "/dev/null", "true"}, "", {}, {}, "", 10);
    return r.status == 0;
}

struct StopCase {
    const char* name;
    const char* signal;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class InterruptedSave : public ::testing::TestWithParam<StopCase> {};

TEST_P(InterruptedSave, LeavesTheOlderFileOrTheWholeNewOne) {
    if (!strace_can_trace())
        GTEST_SKIP() << "*** INTERRUPTED-SAVE TEST NOT RUN: strace is missing or may not trace here ***";
    TempDir dir;
    ::mkdir(dir.file("drive").c_str(), 0755);
    make_device_drive(dir.file("drive"), kFamicomRecord);
    const std::string work = dir.file("work");
    ::mkdir(work.c_str(), 0755);
    const std::string older(30000, 'o');
    const std::string whole = pattern_image(0x10000);

    int stopped = 0;
    int stopped_with_new = 0;
    for (const char* call : kFileCalls) {
        for (int n = 1; n <= 100; ++n) {
            write_file(work + "/old.bin", older);
            const std::string inject =
                std::string("inject=") + call + ":signal=" + GetParam().signal + ":when=" + std::to_string(n);
            const ProgramResult r =
                run_program({"strace", "-o", "/dev/null", "-e", std::string("trace=") + call, "-e", inject,
                             CALDRIN_PROGRAM},
                            "d 0 10000 old.bin\n", untraced_environment(dir.file("drive")), {}, work, 30);
            ASSERT_FALSE(r.timed_out) << call << " " << n;
            const std::string now = read_file(work + "/old.bin");
            EXPECT_TRUE(now == older || now == whole) << call << " " << n << ": old.bin holds " << now.size();
            EXPECT_EQ(folder_names(work), std::vector<std::string>{"old.bin"}) << call << " " << n;
            if (r.status == 0) break;
            ++stopped;
            if (now == whole) ++stopped_with_new;
        }
    }
    // The save itself was reached: some stops came after the new file took
    // the name.
    EXPECT_GT(stopped_with_new, 0);
    EXPECT_GT(stopped - stopped_with_new, 5);
    RecordProperty("runs_stopped", stopped);
}

const StopCase kStopCases[] = {{"ctrl_c", "SIGINT"}, {"sigterm", "SIGTERM"}};

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedSave, ::testing::ValuesIn(kStopCases),
                         test_cases::ByName());

}  // namespace
