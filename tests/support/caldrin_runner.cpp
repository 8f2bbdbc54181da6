/*
 * Provides the Linux runner, which passes the drive map to the program through CALDRIN_DRIVES. It
 * also holds the build-date masking and the expected help text that session checks compare
 * against.
 */
#include "caldrin_runner.h"

#include <cstdlib>

namespace {

class LinuxRunner : public CaldrinRunner {
public:
    LinuxRunner(std::string program, Launcher launcher)
        : program_(std::move(program)), launcher_(std::move(launcher)) {}
    std::string name() const override { return "linux"; }
    bool keeps_file_name_case() const override { return true; }
    ProgramResult run(const std::vector<DriveFolder>& drives, const std::string& input,
                      const std::string& cwd) override {
        // Entries are joined by ';'. Each is the letter, then ":type" only when the type is not
        // "removable", then "=path". E removable at /tmp/d and F fixed at /tmp/f give
        // "E=/tmp/d;F:fixed=/tmp/f".
        std::string map;
        for (const DriveFolder& d : drives) {
            if (!map.empty()) map += ';';
            map += d.letter;
            if (d.type != "removable") map += ":" + d.type;
            map += "=" + d.path;
        }
        std::vector<std::string> command = launcher_;
        command.push_back(program_);
        // The launcher's words come first and the program last, so a tracing tool wraps the
        // program. LC_ALL=C fixes the locale the program sees.
        return run_program(command, input, {{"CALDRIN_DRIVES", map}, {"LC_ALL", "C"}}, {}, cwd);
    }

private:
    std::string program_;
    Launcher launcher_;
};

}  // namespace

std::unique_ptr<CaldrinRunner> make_linux_runner(const std::string& program, const Launcher& launcher) {
    return std::make_unique<LinuxRunner>(program, launcher);
}

std::string without_build_date(const std::string& out) {
    static const std::string marker = "(build:";
    std::string result = out;
    // At each "(build:", the text up to the next ')' becomes "DATE", so "(build:XYZ)" turns into
    // "(build:DATE)". Searching again from at + 1 moves past the replaced marker. A marker with no
    // later ')' is left as it is.
    for (size_t at = result.find(marker); at != std::string::npos; at = result.find(marker, at + 1)) {
        const size_t start = at + marker.size();
        const size_t end = result.find(')', start);
        if (end != std::string::npos) result.replace(start, end - start, "DATE");
    }
    return result;
}

// Written in the form without_build_date produces, with "DATE" in place of the build date, so the
// two compare byte for byte.
const char kHelpText[] =
    "Caldrin dump cmd client for Windows by olvane(build:DATE)\n"
    "Command:\n"
    "[H|h|?]               Show this help infomation\n"
    "w address value       Write data to cartridge\n"
    "w address length file Write data to cartridge from file\n"
    "d                     Dump data and show on screen\n"
    "d address             Dump data and show on screen\n"
    "d address length file Dump data to file\n"
    "a                     Disassembler data from reset\n"
    "a address             Disassembler data from address\n"
    "do filename           Execute lua script\n"
    "init [driver]         Set dump mode\n"
    "list                  List inserted dump devices\n"
    "q                     Exit this program\n"
    "\n";
