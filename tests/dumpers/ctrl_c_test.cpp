// Ctrl-C while a script runs ends the script, not the program: the dump
// says so as it says any other failure, the older image stays, the RAM
// holds what the message says, and the prompt comes back for the next
// command. A second Ctrl-C before the script ends ends the program. The
// presses are delivered by strace at a chosen read of the memory image.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "dump_session.h"
#include "files.h"
#include "temp_dir.h"
#include "test_images.h"

using devsim_test::DevsimMount;

namespace {

// The program under strace with the options given.
std::shared_ptr<CaldrinRunner> traced_program(const TempDir& dir, const std::string& name, const std::string& options) {
    const std::string wrapper = dir.file(name);
    write_file(wrapper, "#!/bin/sh\nASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"\n"
                        "export ASAN_OPTIONS\nexec strace -f -qq -y " + options + " " + CALDRIN_PROGRAM +
                        " \"$@\"\n");
    ::chmod(wrapper.c_str(), 0755);
    return make_linux_runner(wrapper);
}

// Which pread64 of the whole run is the nth of the memory image's.
int pread_of_image_read(const std::string& log, int nth) {
    std::istringstream lines(log);
    int preads = 0, image_reads = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" pread64(") == std::string::npos) continue;
        ++preads;
        if (line.find("DUMP.ROM>") != std::string::npos && ++image_reads == nth) return preads;
    }
    return -1;
}

std::string a_save(int seed) {
    std::string save(0x2000, '\0');
    for (size_t i = 0; i < save.size(); ++i) save[i] = static_cast<char>(seed + i * 5 + (i >> 7));
    return save;
}

struct Press {
    const char* name;
    const char* answer;   // sram.lua or nes.lua lines, after "do"
    int image_read;       // Ctrl-C after this read of the memory image
    int presses;          // 1, or 2 in a row
    bool ram_is_new;      // the RAM holds new.sav afterwards, not old.sav
    const char* says;     // what the run says; for two presses, nothing after it
};

class CtrlC : public ::testing::TestWithParam<Press> {};

TEST_P(CtrlC, StopsTheScriptNotTheProgram) {
    REQUIRE_FUSE();
    if (run_program({"strace", "-qq", "-o", "/dev/null", "true"}, "").status != 0)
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
        traced_program(dir, "traced", "-o " + log + " -e trace=pread64")
            ->run({{'E', mount.mountpoint()}}, input, mount.work());
        pread = pread_of_image_read(read_file(log), p.image_read);
        ASSERT_GT(pread, 0) << read_file(log);
    }
    DevsimMount mount(image, "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    prepare(mount);
    const std::string when = std::to_string(pread) + (p.presses == 2 ? ".." + std::to_string(pread + 1) : "");

    const ProgramResult r =
        traced_program(dir, "pressed", "-o /dev/null -e trace=pread64 -e inject=pread64:signal=SIGINT:when=" + when)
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

const Press kPresses[] = {
    // Reads 2 and 3 are the RAM's first bytes, 4 the test's look after its
    // write, 5 the look after putting them back.
    {"dump_reading_the_rom", "nes.lua\n0 game.nes", 8, 1, false,
     "Dump stopped. Ctrl-C was pressed.\ngame.nes was not written; the older game.nes is unchanged."},
    {"dump_while_the_ram_test_holds_the_bytes", "nes.lua\n0 game.nes", 4, 1, false,
     "Dump stopped. Ctrl-C was pressed.\ngame.nes was not written; the older game.nes is unchanged."},
    {"restore_while_writing", "sram.lua\nrestore new.sav 0\ny", 6, 1, true,
     "Ctrl-C was pressed.\nThe restore stopped part way; the cartridge now:\n"
     "  battery RAM at 6000 may hold some of each, new.sav's and the older save's"},
    // The second press comes while the script puts the RAM test's bytes back.
    {"dump_pressed_twice", "nes.lua\n0 game.nes", 4, 2, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Points, CtrlC, ::testing::ValuesIn(kPresses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
