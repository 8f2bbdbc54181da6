// Ctrl-C while a script runs ends the script, not the program: the dump
// says so as it says any other failure, the older image stays, the RAM
// holds what the message says, and the prompt comes back for the next
// command. A second Ctrl-C before the script ends ends the program. The
// presses are delivered by strace at a chosen read of the memory image.

#include <gtest/gtest.h>

#include <sstream>

#include "case_names.h"
#include "dump_session.h"
#include "files.h"
#include "temp_dir.h"
#include "test_images.h"

using devsim_test::DevsimMount;

namespace {

// The program under strace with the options given.
std::shared_ptr<CaldrinRunner> traced_program(const std::string& options) {
    return make_linux_runner(CALDRIN_PROGRAM, strace_launcher(options));
}

// Where a press goes: after the first read of the memory image that
// follows the nth command run of write_length bytes (sectors of 512) whose
// first sector writes to 0x6000; or, with write_length 0, after the image
// read reads_from_end before the run's last.
struct Point {
    size_t write_length;
    int nth_write;
    int reads_from_end;
};

// Which pread64 of the traced run (pread64 and write traced) is the point.
int pread_at(const std::string& log, const Point& at) {
    std::istringstream lines(log);
    std::vector<int> image_reads;  // pread64 numbers
    int preads = 0, writes = 0;
    bool after_write = false;
    const std::string to_6000 = "\"Z\\16\\5\\0\\0`";
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" pread64(") != std::string::npos) {
            ++preads;
            if (line.find("DUMP.ROM>") == std::string::npos) continue;
            if (after_write) return preads;
            image_reads.push_back(preads);
        } else if (at.write_length != 0 && line.find(" write(") != std::string::npos &&
                   line.find("CMD.CMD>, " + to_6000) != std::string::npos &&
                   line.find(", " + std::to_string(at.write_length) + ") = ") != std::string::npos &&
                   ++writes == at.nth_write) {
            after_write = true;
        }
    }
    if (at.write_length != 0 || static_cast<int>(image_reads.size()) <= at.reads_from_end) return -1;
    return image_reads[image_reads.size() - 1 - static_cast<size_t>(at.reads_from_end)];
}

std::string a_save(int seed) {
    std::string save(0x2000, '\0');
    for (size_t i = 0; i < save.size(); ++i) save[i] = static_cast<char>(seed + i * 5 + (i >> 7));
    return save;
}

struct Press {
    const char* name;
    const char* answer;   // sram.lua or nes.lua lines, after "do"
    Point at;             // Ctrl-C after this read of the memory image
    int presses;          // 1, or 2 in a row
    bool ram_is_new;      // the RAM holds new.sav afterwards, not old.sav
    const char* says;     // what the run says; for two presses, nothing after it
};

class CtrlC : public ::testing::TestWithParam<Press> {};

TEST_P(CtrlC, StopsTheScriptNotTheProgram) {
    REQUIRE_FUSE();
    if (!strace_can_trace())
        GTEST_SKIP() << "CTRL-C TEST SKIPPED: strace cannot trace here (missing, or ptrace refused)";
    const Press& p = GetParam();
    const std::vector<uint8_t> image = devsim_test::make_ines(0, 32, 8, true);
    const std::string older_image(0x4000, 'i'), old_save = a_save(1), new_save = a_save(2);
    const std::string input = "w 6000 2000 old.sav\ndo " + std::string(p.answer) + "\nd 6000 2000 after.bin\n";
    TempDir dir;
    const auto prepare = [&](const DevsimMount& mount) {
        copy_scripts(mount);
        write_file(mount.work() + "/game.nes", older_image);
        write_file(mount.work() + "/old.sav", old_save);
        write_file(mount.work() + "/new.sav", new_save);
    };
    int pread;
    {
        DevsimMount mount(image, "cart.nes");
        ASSERT_TRUE(mount.ok()) << mount.error();
        prepare(mount);
        const std::string log = dir.file("calls.log");
        traced_program("-o " + log + " -e trace=pread64,write")
            ->run({{'E', mount.mountpoint()}}, input, mount.work());
        pread = pread_at(read_file(log), p.at);
        ASSERT_GT(pread, 0) << read_file(log);
    }
    DevsimMount mount(image, "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    prepare(mount);
    const std::string when = std::to_string(pread) + (p.presses == 2 ? ".." + std::to_string(pread + 1) : "");

    const ProgramResult r =
        traced_program("-o /dev/null -e trace=pread64 -e inject=pread64:signal=SIGINT:when=" + when)
            ->run({{'E', mount.mountpoint()}}, input, mount.work());

    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(read_file(mount.work() + "/game.nes"), older_image) << r.out;
    if (p.presses == 2) {
        // Ended by the second press, as a program without the script would be.
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_FALSE(file_exists(mount.work() + "/after.bin")) << r.out;
        return;
    }
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The message, then the prompt back and the next command run.
    const size_t said = r.out.find(p.says);
    ASSERT_NE(said, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n-write 2000(crc:", said), std::string::npos) << r.out;
    EXPECT_EQ(read_file(mount.work() + "/after.bin"), p.ram_is_new ? new_save : old_save) << r.out;
}

// The RAM test writes ten bytes, a sector each, over the save at 0x6000;
// the restore 8 KiB, after the session's own "w 6000 2000".
const Point kReadingTheRom = {0, 0, 10};
const Point kInTheRamTestsWindow = {10 * 512, 1, 0};
const Point kAfterTheRestoresWrite = {0x2000 * 512, 2, 0};

const Press kPresses[] = {
    {"dump_reading_the_rom", "nes.lua\n0 game.nes", kReadingTheRom, 1, false,
     "Dump stopped. Ctrl-C was pressed.\ngame.nes was not written; the older game.nes is unchanged."},
    {"dump_while_the_ram_test_holds_the_bytes", "nes.lua\n0 game.nes", kInTheRamTestsWindow, 1, false,
     "Dump stopped. Ctrl-C was pressed.\ngame.nes was not written; the older game.nes is unchanged."},
    {"restore_while_writing", "sram.lua\nrestore new.sav 0\ny", kAfterTheRestoresWrite, 1, true,
     "Ctrl-C was pressed.\nThe restore stopped part way; the cartridge now:\n"
     "  battery RAM at 6000 may hold some of each, new.sav's and the older save's"},
    // The second press comes while the script puts the RAM test's bytes back.
    {"dump_pressed_twice", "nes.lua\n0 game.nes", kInTheRamTestsWindow, 2, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Points, CtrlC, ::testing::ValuesIn(kPresses),
                         test_cases::ByName());

}  // namespace
