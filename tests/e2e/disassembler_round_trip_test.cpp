// The listing of "a" checked against an independent assembler: ca65
// assembles a source with every instruction form of the CPU, the bytes are
// served as the device's memory image, and the listing, turned back into
// source, must assemble to the same bytes. Every line's label and bytes
// must also match where it sits in the image.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "caldrin_runner.h"
#include "case_names.h"
#include "drive_folder.h"
#include "files.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

struct RoundTripCase {
    const char* name;
    const char* cpu;  // ca65's name for it
    const char* record;
    uint32_t origin;  // device address the code sits at
    size_t opcodes;   // the CPU's instructions, all used by the source
    std::vector<const char*> sources;  // under tests/e2e/listings, joined in order
};

const std::vector<RoundTripCase> kCases = {
    {"Nmos6502", "6502", kFamicomRecord, 0x8000, 151, {"nmos6502.s"}},
    // On the PC Engine labels and branch targets are image offsets.
    {"HuC6280", "huc6280", kPcEngineRecord, 0x0200, 234, {"nmos6502.s", "huc6280.s"}},
};

// Assembles source for cpu at origin; the bytes, or a failure with ca65's
// or ld65's complaint.
::testing::AssertionResult assemble(const TempDir& work, const std::string& name, const std::string& source,
                                    const char* cpu, uint32_t origin, std::string& bytes) {
    write_file(work.file(name + ".s"), source);
    const ProgramResult assembled =
        run_program({CALDRIN_CA65, "--cpu", cpu, "-o", work.file(name + ".o"), work.file(name + ".s")}, "");
    if (assembled.status != 0) return ::testing::AssertionFailure() << "ca65: " << assembled.err;
    char start[16];
    std::snprintf(start, sizeof start, "0x%X", origin);
    const ProgramResult linked = run_program(
        {CALDRIN_LD65, "-t", "none", "-S", start, "-o", work.file(name + ".bin"), work.file(name + ".o")}, "");
    if (linked.status != 0) return ::testing::AssertionFailure() << "ld65: " << linked.err;
    bytes = read_file(work.file(name + ".bin"));
    return ::testing::AssertionSuccess();
}

// "8000: ad 34 00  lda $0034" back to "lda a:$0034": four digits from a
// listing mean an absolute operand, which ca65 would shorten to zero page.
std::string source_line(const std::string& instruction) {
    static const std::regex small_absolute(R"(^(\S+) \$(00[0-9A-F]{2})(,[xy])?$)");
    return std::regex_replace(instruction, small_absolute, "$1 a:$$$2$3");
}

struct RunnerCase {
    std::shared_ptr<CaldrinRunner> runner;
    RoundTripCase round_trip;
};

std::string name_of(const RunnerCase& c) { return c.runner->name() + "_" + c.round_trip.name; }
void PrintTo(const RunnerCase& c, std::ostream* out) { *out << name_of(c); }

class DisassemblerRoundTrip : public ::testing::TestWithParam<RunnerCase> {};

TEST_P(DisassemblerRoundTrip, ListingAssemblesToTheSameBytes) {
    const auto& [runner, c] = GetParam();
    TempDir work;
    std::string source;
    for (const char* name : c.sources) source += read_file(std::string(CALDRIN_LISTINGS) + "/" + name);
    std::string code;
    ASSERT_TRUE(assemble(work, "original", source, c.cpu, c.origin, code));

    TempDir drive;
    write_identification(drive.path(), c.record);
    const std::string image = std::string(c.origin, '\0') + code;
    write_file(drive.file("DUMP.ROM"), image);

    // Each listing shows 32 instructions, so at least 32 bytes.
    char first[32];
    std::snprintf(first, sizeof first, "a %x\n", c.origin);
    std::string input = first;
    for (size_t listed = 32; listed < code.size(); listed += 32) input += "a\n";
    const ProgramResult result = runner->run({{'E', drive.path()}}, input, work.path());
    ASSERT_EQ(result.status, 0) << result.err;

    static const std::regex line_form(R"(^-?([0-9a-f]{4,6}): ((?:[0-9a-f]{2} )*[0-9a-f]{2}) +(\S.*)$)");
    std::istringstream lines(runner->normalise(result.out));
    // Branch targets come as numbers, so the source must know where it sits.
    char org[32];
    std::snprintf(org, sizeof org, "        .org $%04X\n", c.origin);
    std::string line, relisted = org;
    uint32_t address = c.origin;
    std::set<char> opcodes;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, line_form)) continue;
        ASSERT_EQ(std::stoul(m[1].str(), nullptr, 16), address) << line;
        std::string shown = m[2].str();
        shown.erase(std::remove(shown.begin(), shown.end(), ' '), shown.end());
        const size_t length = shown.size() / 2;
        ASSERT_LE(address + length, image.size()) << line;
        ASSERT_EQ(shown, hex(image.substr(address, length))) << line;
        // The source holds instructions only: a byte shown as data is an
        // opcode missing from the listing's table.
        ASSERT_NE(m[3].str().rfind(".db", 0), 0u) << line;
        opcodes.insert(image[address]);
        relisted += "        " + source_line(m[3].str()) + "\n";
        address += static_cast<uint32_t>(length);
    }
    ASSERT_EQ(address, image.size()) << "the listings stopped short of the image end";
    EXPECT_EQ(opcodes.size(), c.opcodes) << "the source leaves out instructions";

    std::string again;
    ASSERT_TRUE(assemble(work, "relisted", relisted, c.cpu, c.origin, again));
    EXPECT_TRUE(again == code) << "reassembled listing differs:\n" << relisted;
}

std::vector<RunnerCase> all_cases() {
    std::vector<RunnerCase> cases;
    for (const auto& runner : available_runners())
        for (const RoundTripCase& c : kCases) cases.push_back({runner, c});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Disassembler, DisassemblerRoundTrip, ::testing::ValuesIn(all_cases()),
                         test_cases::ByName());

}  // namespace
