#pragma once
// The README's example sessions that are marked to be checked: an HTML
// comment right before the fenced block names the cartridge in the device
// emulator and the lines typed, one after another, separated by " / ":
//
//   <!-- checked example: cartridge demo.nes; typed: list / d 8000 40 / q -->
//   ```text
//   $ CALDRIN_DRIVES=E=build/demo/mnt build/caldrin     (a shell line, skipped)
//   -list                                               (a command at the prompt)
//   Find E: NV4_PCB02_FWV1.0
//   …                                                   (any lines left out)
//   ```
//
// A script's question shows with its answer after it, as the scripts write
// it when their output is no console.

#include <string>
#include <vector>

struct ReadmeExample {
    int line = 0;           // of the marker in the README
    std::string cartridge;  // as the marker names it
    std::vector<std::string> typed;
    std::vector<std::string> lines;  // the block's, shell lines left out
};

std::vector<ReadmeExample> marked_examples(const std::string& readme);

// Empty when every typed line shows in the example, in order: a command
// after the "-" prompt, or an answer at the end of its question's line;
// otherwise what does not.
std::string typed_lines_problem(const ReadmeExample& example);

// Empty when the program's output holds the example: its pieces between
// "…" lines, in order, each from the start of a line; otherwise the first
// piece that is not there. The commands typed at the prompt are not in the
// output (standard input is no console, so nothing echoes them), and
// neither side's build date or times count.
std::string missing_from(const ReadmeExample& example, const std::string& out);
