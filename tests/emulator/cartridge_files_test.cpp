// From image files to cartridges: families, iNES headers and the errors a
// user sees for files that are no usable image.

#include <gtest/gtest.h>

#include "model/load_cartridge.h"
#include "model/memory_sizes.h"
#include "test_images.h"

using namespace devsim;
using namespace devsim_test;

namespace {

// Returns the loader's message for an image it rejects and an empty string for one it accepts, so
// a find on an accepted image yields npos and the calling check fails.
std::string error_for(const std::string& name, const std::vector<uint8_t>& bytes, CartridgeChoice choice = {}) {
    std::string error;
    auto model = make_cartridge(name, bytes, choice, error);
    return model ? std::string() : error;
}

}  // namespace

// The family comes from the extension when it names one and from the iNES signature when the name
// is neutral, and the choice overrides both: a HuCard image named .nes still loads as PC Engine
// when forced.
TEST(CartridgeFiles, FamilyFromNameSignatureOrChoice) {
    std::string error;
    auto nes = make_cartridge("GAME.NES", make_ines(0, 32, 8), {}, error);
    ASSERT_TRUE(nes) << error;
    EXPECT_EQ(nes->family(), Family::famicom);

    auto unnamed = make_cartridge("game.bin", make_ines(0, 32, 8), {}, error);
    ASSERT_TRUE(unnamed) << error;
    EXPECT_EQ(unnamed->family(), Family::famicom);

    auto pce = make_cartridge("game.pce", make_hucard(256), {}, error);
    ASSERT_TRUE(pce) << error;
    EXPECT_EQ(pce->family(), Family::pc_engine);

    CartridgeChoice as_pce;
    as_pce.family = Family::pc_engine;
    auto forced = make_cartridge("game.nes", make_hucard(256), as_pce, error);
    ASSERT_TRUE(forced) << error;
    EXPECT_EQ(forced->family(), Family::pc_engine);

    // A neutral name on an image without the iNES signature leaves nothing to go by, so the image
    // is refused.
    EXPECT_NE(error_for("game.bin", make_hucard(256)).find("cannot tell the cartridge family"), std::string::npos);
}

TEST(CartridgeFiles, BadInesImages) {
    // The expected size 40976 is the 16-byte header plus 32 KiB of PRG and 8 KiB of CHR (16 +
    // 32768 + 8192), one byte more than the resize leaves.
    auto truncated = make_ines(0, 32, 8);
    truncated.resize(truncated.size() - 1);
    auto no_prg = make_ines(0, 32, 8);
    // Byte 4 counts the PRG ROM banks and byte 3 ends the iNES magic, so zero means no PRG and
    // 0x1B breaks the signature.
    no_prg[4] = 0;
    auto bad_magic = make_ines(0, 32, 8);
    bad_magic[3] = 0x1B;

    struct Case {
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {{}, "too short for an iNES header"},
        {bad_magic, "not an iNES image"},
        {truncated, "truncated: the header asks for 40976 bytes, the file has 40975"},
        {no_prg, "the header gives no PRG ROM"},
        {make_ines(90, 32, 8),
         "mapper 90 is not emulated (known mappers: 0, 1, 2, 3, 4, 5, 7, 9, 10, 11, 13, 16, 18, 19, 21, 22, 23, 24, "
         "25, 26, 28, 30, 32, 33, 34, 36, 37, 41, 46, 47, 48, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 75, 76, 77, "
         "78, 79, 80, 82, 85, 86, 87, 88, 89, 92, 93, 94, 95, 96, 97, 101, 104, 105, 112, 113, 118, 119, 140, 141, "
         "144, 148, 150, 152, 153, 154, 155, 157, 158, 159, 168, 176, 180, 184, 185, 188, 189, 193, 206, 207, 210, "
         "228, 232, 234, 268, 290, 547, 552)"},
        {make_ines(0x63, 32, 8), "mapper 99 is not emulated"},
        {make_ines(185, 32, 8), "mapper 185 needs a NES 2.0 header with submapper 4-7"},
    };
    // Only checks that the expected text occurs in the message, so the short mapper 99 entry
    // passes even if the message goes on to list the known mappers.
    for (const Case& k : cases) EXPECT_NE(error_for("x.nes", k.bytes).find(k.error), std::string::npos) << k.error;
}

TEST(CartridgeFiles, HeaderDetails) {
    std::string error;
    // A trainer sits between the header and the PRG ROM.
    auto with_trainer = make_ines(0, 16, 8);
    // Bit 2 of byte 6 flags a 512-byte trainer, inserted right after the 16-byte header; 0x8000
    // must still read the first PRG byte, so the trainer is skipped and not mapped.
    with_trainer[6] |= 0x04;
    with_trainer.insert(with_trainer.begin() + 16, 512, 0xEE);
    auto t = make_cartridge("t.nes", with_trainer, {}, error);
    ASSERT_TRUE(t) << error;
    uint8_t b = 0;
    t->read(0x8000, &b, 1);
    EXPECT_EQ(b, prg_byte(0));

    // Text left by old tools in bytes 12-15 is not part of the mapper number.
    auto dirty = make_ines(1, 32, 8);
    // 'D' in byte 7 would put 4 in the mapper's upper nibble and turn mapper 1 into 0x41; the
    // description must still say mapper 1, so text in bytes 12-15 makes the loader drop those
    // bits.
    dirty[7] = 'D';
    // copy_n takes the four letters without the terminator, filling exactly bytes 12 to 15.
    std::copy_n("Dude", 4, dirty.begin() + 12);
    auto d = make_cartridge("d.nes", dirty, {}, error);
    ASSERT_TRUE(d) << error;
    EXPECT_NE(d->describe().find("mapper 1 "), std::string::npos);

    // NES 2.0: mapper bits 8-11 in byte 8.
    auto nes2 = make_ines(4, 32, 8);
    // Bits 2-3 of byte 7 equal to binary 10 mark NES 2.0, and the 1 in byte 8's low nibble adds
    // 0x100 to mapper 4, giving 260.
    nes2[7] |= 0x08;
    nes2[8] = 0x01;
    EXPECT_NE(error_for("n.nes", nes2).find("mapper 260 is not emulated"), std::string::npos);
}

TEST(CartridgeFiles, RamSizesFromTheHeaderOrTheBoard) {
    CartridgeChoice with_option;
    with_option.prg_ram = true;
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        CartridgeChoice choice;
        const char* describes;  // how the description ends
    } cases[] = {
        {"iNES battery bit", make_ines(1, 128, 0, true), {}, "CHR RAM 8 KiB, PRG RAM 8 KiB (battery)"},
        {"iNES without battery", make_ines(4, 128, 128), {}, "CHR ROM 128 KiB, no PRG RAM"},
        {"--prg-ram", make_ines(4, 128, 128), with_option, "PRG RAM 8 KiB"},
        {"SOROM: NES 2.0 RAM plus battery RAM", make_nes2(1, 256, 0, {0, k8K, k8K}), {},
         "PRG RAM 16 KiB (battery)"},
        {"SXROM", make_nes2(1, 512, 0, {0, 0, k32K}), {}, "PRG RAM 32 KiB (battery)"},
        {"MMC5 64 KiB", make_nes2(5, 512, 256, {0, 0, 2 * k32K}), {}, "PRG RAM 64 KiB (battery)"},
        {"MMC5 work RAM only", make_nes2(5, 512, 256, {0, k8K}), {}, "PRG RAM 8 KiB"},
        {"NES 2.0 without RAM", make_nes2(4, 128, 128, {}), {}, "no PRG RAM"},
        {"MMC6 has its RAM whatever the header says", make_nes2(4, 256, 256, {1}), {},
         "(MMC6), PRG ROM 256 KiB, CHR ROM 256 KiB, PRG RAM 1 KiB"},
        {"MMC6 RAM size", make_nes2(4, 256, 256, {1, 0, k1K}), {}, "PRG RAM 1 KiB (battery)"},
        {"NES 2.0 CHR RAM size", make_nes2(2, 128, 0, {0, 0, 0, k32K}), {}, "CHR RAM 32 KiB, no PRG RAM, bus conflicts"},
        {"CPROM's CHR RAM", make_ines(13, 32, 0), {}, "CHR RAM 16 KiB, no PRG RAM, bus conflicts"},
        {"TQROM: CHR RAM beside the ROM", make_ines(119, 128, 64), {}, "CHR ROM 64 KiB, CHR RAM 8 KiB, no PRG RAM"},
        {"77: CHR RAM beside the ROM", make_ines(77, 128, 32), {}, "CHR ROM 32 KiB, CHR RAM 8 KiB, no PRG RAM, bus conflicts"},
        {"Bandai's battery keeps a 24C02", make_ines(16, 256, 256, true), {}, "PRG RAM 256 bytes (battery)"},
        {"LZ93D50 with RAM always has it", make_ines(153, 512, 0), {}, "CHR RAM 8 KiB, PRG RAM 8 KiB"},
        {"Namco 175's 2 KiB", make_ines(210, 128, 128, true), {}, "PRG RAM 2 KiB (battery)"},
        {"X1-005's RAM is in the chip", make_ines(80, 128, 128), {}, "PRG RAM 128 bytes"},
        {"X1-017's 5 KiB", make_ines(82, 128, 128, true), {}, "PRG RAM 5 KiB (battery)"},
    };
    for (const Case& k : cases) {
        std::string error;
        auto c = make_cartridge("c.nes", k.image, k.choice, error);
        ASSERT_TRUE(c) << k.what << ": " << error;
        const std::string text = c->describe(), end = k.describes;
        // Compares only the end of the description; the size check comes first because compare
        // throws when its start lies past the string.
        EXPECT_TRUE(text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0)
            << k.what << ": " << text;
    }
}

TEST(CartridgeFiles, LoadNamesTheFile) {
    std::string error;
    // The error puts the path ahead of the system's reason, and a directory is refused as not a
    // regular file rather than read.
    EXPECT_FALSE(load_cartridge("/nonexistent/game.nes", {}, error));
    EXPECT_EQ(error, "/nonexistent/game.nes: No such file or directory");
    EXPECT_FALSE(load_cartridge("/tmp", {}, error));
    EXPECT_EQ(error, "/tmp: not a regular file");
}
