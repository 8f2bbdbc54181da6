// The Windows program under Wine, as a runner for the end-to-end tables.

#include <exception>

#include "caldrin_runner.h"
#include "files.h"
#include "wine_prefix.h"

namespace {

class WineRunner : public CaldrinRunner {
public:
    WineRunner(std::string program, std::string prefix, Launcher launcher)
        : program_(std::move(program)), prefix_(std::move(prefix)), launcher_(std::move(launcher)) {}

    std::string name() const override { return "wine"; }
    bool keeps_file_name_case() const override { return false; }

    ProgramResult run(const std::vector<DriveFolder>& drives, const std::string& input,
                      const std::string& cwd) override {
        ProgramResult result;
        if (!file_exists(program_)) {
            result.err = program_ + " is missing: build the Windows program first (make windows)\n";
            return result;
        }
        try {
            prefix_.acquire(drives);
        } catch (const std::exception& e) {
            prefix_.release();
            result.err = std::string("Wine prefix not ready: ") + e.what() + "\n";
            return result;
        }
        std::vector<std::string> command = launcher_;
        if (!launcher_.empty()) {
            // The server kept alive for the tests was not started through the
            // launcher: this run starts one that is, which ends on its own
            // shortly after the program, before the run is over.
            run_program({"wineserver", "-k"}, "", prefix_.environment(), prefix_.unset(), cwd);
            run_program({"wineserver", "-w"}, "", prefix_.environment(), prefix_.unset(), cwd);
        }
        command.insert(command.end(), {"wine", program_});
        result = run_program(command, input, prefix_.environment(), prefix_.unset(), cwd);
        prefix_.release();
        return result;
    }

    // The C runtime writes every "\n" of text-mode output as "\r\n"; that
    // "\r" is taken away again, so "\r\n" the program printed itself comes
    // back as "\r\n". A "\n" without it is left alone and shows up in the
    // comparison.
    std::string normalise(const std::string& out) const override {
        std::string text;
        text.reserve(out.size());
        for (size_t i = 0; i < out.size(); ++i) {
            if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') continue;
            text += out[i];
        }
        return text;
    }

private:
    std::string program_;
    WinePrefix prefix_;
    Launcher launcher_;
};

}  // namespace

void add_windows_runners(std::vector<std::shared_ptr<CaldrinRunner>>& runners, const Launcher& launcher) {
    runners.push_back(std::make_shared<WineRunner>(CALDRIN_WINDOWS_PROGRAM, CALDRIN_WINE_PREFIX, launcher));
}
