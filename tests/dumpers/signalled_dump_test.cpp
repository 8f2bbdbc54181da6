// Ctrl-C or SIGTERM while nes.lua writes its image over an older one. A run
// under strace lists every system call that touches the new file; the dump
// is then run again with the signal delivered at each of them in turn.
// Whatever the moment, the image's name holds the older file or the whole
// new one, and anything left beside it is not named as an image.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "dump_session.h"
#include "files.h"
#include "temp_dir.h"
#include "test_images.h"

using devsim_test::DevsimMount;

namespace {

const char kTraced[] = "openat,read,write,close,rename,renameat,renameat2,unlink";

// The program under strace, with inject added to its options.
std::shared_ptr<CaldrinRunner> traced_program(const std::string& options) {
    return make_linux_runner(CALDRIN_PROGRAM, strace_launcher(options + " -e trace=" + kTraced));
}

struct Step {
    std::string call;  // the system call's name
    int nth;           // which call of that name, counting from 1
    std::string line;
};

// The calls in a strace log that name the new image's temporary file.
std::vector<Step> steps_on_the_new_file(const std::string& log) {
    std::vector<Step> steps;
    std::map<std::string, int> seen;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t name_at = line.find(' ') + 1, open = line.find('(');
        if (name_at == 0 || open == std::string::npos || open < name_at) continue;
        const std::string call = line.substr(name_at, open - name_at);
        const int nth = ++seen[call];
        if (line.find("game.nes.tmp-") != std::string::npos) steps.push_back({call, nth, line});
    }
    return steps;
}

TEST(SignalledDump, ImageNameHoldsTheOlderOrTheWholeNewImage) {
    REQUIRE_FUSE();
    if (!strace_can_trace())
        GTEST_SKIP() << "SIGNAL TEST SKIPPED: strace cannot trace here (missing, or ptrace refused)";
    const std::vector<uint8_t> image = devsim_test::make_ines(0, 32, 8);
    const Nes2Header header = dumped_header(0, 32, 8, false, false);
    const std::vector<uint8_t> older(0x4000, 0x55);
    TempDir dir;
    const std::string log = dir.file("calls.log");
    const std::string input = dump_command("nes.lua", "0 game.nes");

    std::vector<Step> steps;
    {
        DevsimMount mount(image, "cart.nes");
        ASSERT_TRUE(mount.ok()) << mount.error();
        copy_scripts(mount);
        const ProgramResult r = traced_program("-o " + log)->run({{'E', mount.mountpoint()}}, input, mount.work());
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        steps = steps_on_the_new_file(read_file(log));
    }
    ASSERT_GE(steps.size(), 4u) << "the image was not written through a file of its own";

    for (const Step& step : steps) {
        for (const char* signal : {"SIGINT", "SIGTERM"}) {
            SCOPED_TRACE(std::string(signal) + " at " + step.line);
            DevsimMount mount(image, "cart.nes");
            ASSERT_TRUE(mount.ok()) << mount.error();
            copy_scripts(mount);
            devsim_test::write_bytes(mount.work() + "/game.nes", older);
            const std::string inject =
                "-o /dev/null -e inject=" + step.call + ":signal=" + signal + ":when=" + std::to_string(step.nth);

            const ProgramResult r = traced_program(inject)->run({{'E', mount.mountpoint()}}, input, mount.work());

            const auto after = work_file(mount, "game.nes");
            ASSERT_TRUE(after) << r.out;
            EXPECT_TRUE(*after == older || is_dump_of(*after, image, header)) << after->size() << " bytes\n" << r.out;
            for (const auto& entry : std::filesystem::directory_iterator(mount.work())) {
                const std::string name = entry.path().filename().string();
                EXPECT_TRUE(name == "game.nes" || name.size() < 4 || name.compare(name.size() - 4, 4, ".nes") != 0)
                    << name;
            }
        }
    }
}

}  // namespace
