/*
 * Times split_command_line on a short, typical line and on the longest line accepted, and reports
 * throughput in line bytes.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "console/command_line.h"

namespace {

void split(benchmark::State& state, const std::string& line) {
    for (auto _ : state) {
        int word_count = 0;
        benchmark::DoNotOptimize(split_command_line(line.c_str(), word_count));
        benchmark::DoNotOptimize(word_count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(line.size()));
}

void BM_split_command_line(benchmark::State& state) { split(state, "d 0 10000 f.bin\n"); }
BENCHMARK(BM_split_command_line);

// The longest line the console accepts: four words spread over it, so every
// character is looked at.
void BM_split_command_line_longest(benchmark::State& state) {
    // The four words take 19 characters (1 + 4 + 5 + 9). Each gap is (1023 - 19) / 3 = 334 blanks,
    // giving 1021 characters, and the 2 leading blanks bring the line to exactly 1023.
    const std::string gap((kCommandLineSize - 1 - 19) / 3, ' ');
    std::string line = "w" + gap + "8000" + gap + "10000" + gap + "patch.bin";
    line.insert(0, kCommandLineSize - 1 - line.size(), ' ');
    split(state, line);
}
BENCHMARK(BM_split_command_line_longest);

}  // namespace
