/*
 * Helpers that run the program against a mounted cartridge image and read back what it printed and
 * wrote. run_session starts one session in the mount's working folder and checks that it finished,
 * exited 0 and loaded its modules. run_counted runs two sessions on a CountedMount: one with empty
 * input to measure start-up, then the real one. It takes the difference of the emulator's stats
 * counters to build the report's Device wording. The rest parse the output (report_value, words,
 * crc_text) or compare a dumped NES image with the cartridge from byte 16 on, with the header
 * compared through describe.
 */
#include "dump_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "common/crc32.h"
#include "files.h"
#include "test_images.h"

// Everything before the last '/'; a path with no '/' gives rfind npos, and substr then returns the
// whole path.
std::string program_folder() {
    const std::string program = CALDRIN_PROGRAM;
    return program.substr(0, program.rfind('/'));
}

std::shared_ptr<CaldrinRunner> linux_program() {
    return available_runners().front();  // the Linux program comes first
}

std::vector<std::shared_ptr<CaldrinRunner>> every_program() { return available_runners(); }

// "traced" fills $0 of the sh -c script, so the words that follow it become "$@" after the
// options. ASAN_OPTIONS keeps any value already set and gets detect_leaks=0 appended after a
// colon.
Launcher strace_launcher(const std::string& options) {
    return {"sh", "-c",
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" exec strace -f -qq -y " + options +
                " \"$@\"",
            "traced"};
}

// Any nonzero status from tracing `true`, including strace being absent, counts as unable to
// trace.
bool strace_can_trace() { return run_program({"strace", "-qq", "-o", "/dev/null", "true"}, "").status == 0; }

void copy_scripts(const devsim_test::DevsimMount& mount) {
    for (const char* script : {"nes.lua", "pce.lua", "sram.lua"})
        write_file(mount.work() + "/" + script, read_file(program_folder() + "/dumpers/" + script));
}

std::string run_session(CaldrinRunner& runner, const devsim_test::DevsimMount& mount, const std::string& input) {
    const ProgramResult r = runner.run({{'E', mount.mountpoint()}}, input, mount.work());
    EXPECT_FALSE(r.timed_out) << runner.name() << ": the program did not finish";
    EXPECT_EQ(r.status, 0) << runner.name() << ": " << r.err;
    // Scripts that cannot load their modules end with the script error
    // message; say so plainly instead of leaving a missing file to explain it.
    EXPECT_EQ(r.out.find("module 'dump_"), std::string::npos) << runner.name() << ":\n" << r.out;
    return runner.normalise(r.out);
}

namespace {

const char kStats[] = "stats";

struct Counters {
    long long reads = 0, bytes = 0, commands = 0;
};

Counters counters(const CountedMount& counted) {
    Counters c;
    std::istringstream in(read_file(counted.folder.file(kStats)));
    std::string name;
    long long value = 0;
    // Reads name/value pairs; names it does not know are skipped, and counters never named stay 0.
    while (in >> name >> value) {
        if (name == "reads") c.reads = value;
        if (name == "bytes-read") c.bytes = value;
        if (name == "commands") c.commands = value;
    }
    return c;
}

Counters counted_run(CaldrinRunner& runner, const CountedMount& counted, const std::string& input,
                     std::string& out) {
    // The stats file is cumulative for the mount's life, so a session's traffic is its after minus
    // its before.
    const Counters before = counters(counted);
    out = run_session(runner, counted.mount, input);
    const Counters after = counters(counted);
    return {after.reads - before.reads, after.bytes - before.bytes, after.commands - before.commands};
}

}  // namespace

// folder is declared before mount, so it is built first and folder.file(kStats) is usable here;
// swapping the members would break this.
CountedMount::CountedMount(const std::vector<uint8_t>& image, const std::string& cart_name)
    : mount(image, cart_name, {"--stats", folder.file(kStats)}) {}

std::string run_counted(CaldrinRunner& runner, const CountedMount& counted, const std::string& input,
                        std::string& traffic) {
    std::string out;
    // An empty session measures the program's own start-up traffic, which is subtracted below so
    // only the input's traffic remains.
    const Counters start_up = counted_run(runner, counted, "", out);
    const Counters c = counted_run(runner, counted, input, out);
    const auto count = [](long long n, const std::string& thing) {
        return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
    };
    traffic = count(c.reads - start_up.reads, "read") + " (" +
              std::to_string((c.bytes - start_up.bytes + 512) / 1024) + " KiB), " +
              count(c.commands - start_up.commands, "command");
    return out;
}

std::string dump_command(const std::string& script, const std::string& answer) {
    return "do " + script + "\n" + answer + "\n";
}

std::optional<std::vector<uint8_t>> work_file(const devsim_test::DevsimMount& mount, const std::string& name) {
    const std::string path = mount.work() + "/" + name;
    if (!file_exists(path)) return std::nullopt;
    return devsim_test::read_bytes(path);
}

std::string report_value(const std::string& out, const std::string& label) {
    // The report comes last; the question before it may start with the same word.
    std::string found;
    // Each match overwrites found, so the last qualifying line wins. "Mapper  4 (MMC3)" gives "4
    // (MMC3)", while "Mapper: 4" or "Mapper 4" is skipped because two blanks must follow the
    // label.
    for (size_t at = out.find(label); at != std::string::npos; at = out.find(label, at + 1)) {
        if (at != 0 && out[at - 1] != '\n' && out[at - 1] != '\r') continue;
        size_t value = at + label.size();
        if (value + 1 >= out.size() || out[value] != ' ' || out[value + 1] != ' ') continue;
        while (value < out.size() && out[value] == ' ') ++value;
        // With no newline after the value, find gives npos and substr takes the rest of the
        // output.
        found = out.substr(value, out.find('\n', value) - value);
    }
    return found;
}

std::string crc_text(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
    // The default SIZE_MAX is clamped to the bytes after from, so crc_text(image, 16) covers the
    // whole image past the header.
    if (count > bytes.size() - from) count = bytes.size() - from;
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(crc32(bytes.data() + from, count)));
    return text;
}

std::string words(const std::string& text) {
    std::string result;
    for (char c : text) {
        // Drops leading blanks and every blank after another; a single trailing blank can remain
        // and is removed below.
        if (c == ' ' && (result.empty() || result.back() == ' ')) continue;
        result += c;
    }
    while (!result.empty() && result.back() == ' ') result.pop_back();
    return result;
}

Nes2Header dumped_header(int mapper, uint32_t prg_kib, uint32_t chr_kib, bool battery, bool vertical) {
    Nes2Header h;
    h.mapper = mapper;
    h.prg_rom = prg_kib * 1024;
    h.chr_rom = chr_kib * 1024;
    h.prg_nvram = battery ? 8192 : 0;
    h.chr_ram = chr_kib == 0 ? 8192 : 0;
    h.battery = battery;
    h.vertical = vertical;
    return h;
}

int reported_submapper(const std::string& out) {
    const std::string mapper = report_value(out, "Mapper");
    const size_t at = mapper.find("submapper ");
    // The 10 skipped characters are "submapper "; atoi reads the digits that follow, e.g. "4
    // (MMC3), submapper 1" gives 1.
    return at == std::string::npos ? 0 : std::atoi(mapper.c_str() + at + 10);
}

bool is_dump_of(const std::vector<uint8_t>& dumped, const std::vector<uint8_t>& cartridge, const Nes2Header& header) {
    // The size check comes first, so std::equal never reads past the dump. Bytes 0–15 are compared
    // only through the header's description.
    return dumped.size() == cartridge.size() && std::equal(dumped.begin() + 16, dumped.end(), cartridge.begin() + 16) &&
           describe(read_nes2_header(dumped)) == describe(header);
}

void expect_nes_dump(const std::vector<uint8_t>& dumped, const std::vector<uint8_t>& cartridge,
                     const Nes2Header& header, const std::string& out) {
    ASSERT_EQ(dumped.size(), cartridge.size()) << out;
    EXPECT_TRUE(std::equal(dumped.begin() + 16, dumped.end(), cartridge.begin() + 16))
        << "the dump differs from the cartridge image\n" << out;
    EXPECT_EQ(describe(read_nes2_header(dumped)), describe(header)) << out;
}
