#pragma once
// The dump scripts run as a user runs them: a cartridge image mounted in the
// device emulator, the program started with its drive, a script copied into
// the working folder and started with "do", its question answered on
// standard input.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "caldrin_runner.h"
#include "devsim_mount.h"
#include "nes2_reader.h"
#include "temp_dir.h"

#define REQUIRE_FUSE() REQUIRE_FUSE_FOR("DUMP TEST")

// The program this build made for Linux alone, and every program it made.
std::shared_ptr<CaldrinRunner> linux_program();
std::vector<std::shared_ptr<CaldrinRunner>> every_program();

// The folder the program and its scripts (dumpers/, lua/) were built into.
std::string program_folder();

// strace in front of the program, with options ("-o FILE -e ..."). A
// sanitizer build's leak checker traces the program itself, which it cannot
// do under strace, so it is switched off for the traced program only.
Launcher strace_launcher(const std::string& options);

// Whether strace is here and may trace (ptrace is not refused).
bool strace_can_trace();

// Copies the built scripts (the copies placed beside the program) into the
// mount's working folder.
void copy_scripts(const devsim_test::DevsimMount& mount);

// One program run on the mount: console lines in, standard output out.
std::string run_session(CaldrinRunner& runner, const devsim_test::DevsimMount& mount, const std::string& input);

// A mount whose emulator counts its traffic into a file of its own.
struct CountedMount {
    CountedMount(const std::vector<uint8_t>& image, const std::string& cart_name);
    TempDir folder;
    devsim_test::DevsimMount mount;
};

// run_session on a CountedMount; traffic gets what the emulator counted for
// the session, the program's start-up left out, as the dump report's Device
// line puts it: "64 reads (768 KiB), 64 commands".
std::string run_counted(CaldrinRunner& runner, const CountedMount& counted, const std::string& input,
                        std::string& traffic);

// "do SCRIPT" and its one answer, as console input.
std::string dump_command(const std::string& script, const std::string& answer);

// A file in the mount's working folder, or nullopt when there is none.
std::optional<std::vector<uint8_t>> work_file(const devsim_test::DevsimMount& mount, const std::string& name);

// The value of the last report line with that label (at the start of a line,
// or after the progress line it replaces), the label followed by
// at least two blanks ("ROM CRC-32  1A2B3C4D ..." gives "1A2B3C4D ..."); empty
// when there is none.
std::string report_value(const std::string& out, const std::string& label);

// The text with each run of blanks made one blank.
std::string words(const std::string& text);

// Eight upper-case digits of the CRC-32 of bytes.
std::string crc_text(const std::vector<uint8_t>& bytes, size_t from = 0, size_t count = SIZE_MAX);

// The NES 2.0 header nes.lua writes for a cartridge with no database entry:
// what the dump finds (RAM at 6000 is 8 KiB kept by the battery; CHR RAM is
// 8 KiB) and the mirroring answered.
Nes2Header dumped_header(int mapper, uint32_t prg_kib, uint32_t chr_kib, bool battery, bool vertical);

// The submapper nes.lua's report names for the board it found ("4 (MMC3),
// submapper 1"), 0 when it names none.
int reported_submapper(const std::string& out);

// Whether a dumped image holds the cartridge's PRG and CHR with that header.
bool is_dump_of(const std::vector<uint8_t>& dumped, const std::vector<uint8_t>& cartridge, const Nes2Header& header);

// A dumped image against the cartridge's: the same PRG and CHR after the
// header, and the header's fields those expected.
void expect_nes_dump(const std::vector<uint8_t>& dumped, const std::vector<uint8_t>& cartridge,
                     const Nes2Header& header, const std::string& out);
