// The README's marked example sessions are what the program prints: each
// runs on its cartridge in the device emulator with the lines it types.

#include <gtest/gtest.h>

#include <regex>

#include "dump_session.h"
#include "files.h"
#include "readme_examples.h"
#include "run_program.h"
#include "temp_dir.h"
#include "test_images.h"

using devsim_test::DevsimMount;

namespace {

// The demonstration cartridge of make demo, assembled as make demo does.
std::vector<uint8_t> demo_cartridge() {
    TempDir dir;
    const std::string demo = std::string(CALDRIN_SOURCE_DIR) + "/emulator/demo/";
    const ProgramResult as = run_program({CALDRIN_CA65, "-o", dir.file("demo.o"), demo + "demo.s"}, "");
    EXPECT_EQ(as.status, 0) << as.err;
    const ProgramResult ld =
        run_program({CALDRIN_LD65, "-C", demo + "demo.cfg", "-o", dir.file("demo.nes"), dir.file("demo.o")}, "");
    EXPECT_EQ(ld.status, 0) << ld.err;
    return devsim_test::read_bytes(dir.file("demo.nes"));
}

// The cartridge a marker names: "demo.nes"; "mapper 1, 256 KiB PRG, 128 KiB
// CHR, battery" (the tests' images, every byte telling where it came from);
// "HuCard 384 KiB". Empty for a name it does not know.
std::vector<uint8_t> cartridge(const std::string& name, std::string& file_name) {
    static const std::regex famicom(R"(mapper (\d+), (\d+) KiB PRG, (\d+) KiB CHR(, battery)?)");
    static const std::regex hucard(R"(HuCard (\d+) KiB)");
    std::smatch m;
    if (name == "demo.nes") {
        file_name = "demo.nes";
        return demo_cartridge();
    }
    if (std::regex_match(name, m, famicom)) {
        file_name = "cart.nes";
        return devsim_test::make_ines(std::stoi(m[1]), std::stoul(m[2]), std::stoul(m[3]), m[4].matched);
    }
    if (std::regex_match(name, m, hucard)) {
        file_name = "cart.pce";
        return devsim_test::make_hucard(std::stoul(m[1]));
    }
    return {};
}

TEST(ReadmeExamples, AreWhatTheProgramPrints) {
    REQUIRE_FUSE_FOR("README EXAMPLE TEST");
    const std::vector<ReadmeExample> examples =
        marked_examples(read_file(std::string(CALDRIN_SOURCE_DIR) + "/README.md"));
    ASSERT_FALSE(examples.empty()) << "no example in the README is marked to be checked";
    for (const ReadmeExample& example : examples) {
        SCOPED_TRACE("README.md line " + std::to_string(example.line) + ", cartridge " + example.cartridge);
        EXPECT_FALSE(example.lines.empty()) << "the marker is not right before a ```text block";
        EXPECT_EQ(typed_lines_problem(example), "");
        std::string file_name;
        const std::vector<uint8_t> image = cartridge(example.cartridge, file_name);
        ASSERT_FALSE(image.empty()) << "no such cartridge";
        DevsimMount mount(image, file_name);
        ASSERT_TRUE(mount.ok()) << mount.error();

        std::string input;
        for (const std::string& line : example.typed) input += line + "\n";
        const std::string out = run_session(*linux_program(), mount, input);

        EXPECT_EQ(missing_from(example, out), "") << "the program printed:\n" << out;
    }
}

}  // namespace
