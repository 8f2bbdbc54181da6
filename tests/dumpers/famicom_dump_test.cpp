// nes.lua against the emulated boards: every mapper it knows, cartridges of
// the sizes that stress the size detection, dumped and compared byte for
// byte with the image the emulator serves, the header read field by field;
// once answered with the board, once with no board at all (found by
// probing), and answered wrongly.

#include <cstdio>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "case_names.h"
#include "dump_session.h"
#include "files.h"
#include "temp_dir.h"
#include "test_images.h"

using devsim_test::DevsimMount;

namespace {

// The 1 KiB at 0xFC00 of the first 32 KiB bank, where the latch boards'
// values are written past their bus conflicts: as generated, without a 00
// byte and starting with an odd one, or every byte odd. On a latch whose
// ROM wins bit 0 (Death Race) a 0 goes in only over a byte whose bit 0 is
// clear, and over an odd one it goes in as 1.
enum class TopOfBank0 { kAsGenerated, kNoZero, kAllOdd };

struct Cartridge {
    const char* name;
    int mapper;
    uint32_t prg_kib;
    uint32_t chr_kib;  // 0: CHR RAM
    bool battery;
    bool vertical;
    // A 16 KiB PRG bank made a copy of bank 0, as games that repeat a bank
    // have; 0 for none. The size detection must not stop there.
    uint32_t copy_of_bank_0 = 0;
    // The last 16 KiB of PRG all FF: no byte holds a bank number, so bank
    // writes on discrete boards must find a byte that lets it through.
    bool blank_last_bank = false;
    // What the user answers instead of the mapper number: a board or chip.
    const char* answer = nullptr;
    // Served with a NES 2.0 header when any of these is set: the variant and
    // the RAM the emulator gives the board. The dump's header has the
    // variant, and the RAM it finds (see header_of).
    int submapper = 0;
    uint32_t prg_ram = 0;
    uint32_t prg_nvram = 0;
    // Console lines run before the dump: registers left as a game left them.
    const char* before = "";
    // PRG RAM the dump's header gives, when not what the emulator serves
    // (-1): RAM inside the mapper chip, or the size of a serial EEPROM.
    int header_ram = -1;
    // CHR RAM the board always carries, when not the usual 8 KiB: the
    // header gives it, and the emulator is served it.
    uint32_t chr_ram = 0;
    TopOfBank0 top_of_bank_0 = TopOfBank0::kAsGenerated;
};
void PrintTo(const Cartridge& c, std::ostream* os) { *os << c.name; }

bool nes2(const Cartridge& c) {
    return c.submapper != 0 || c.prg_ram != 0 || c.prg_nvram != 0 || c.chr_ram != 0 || c.mapper > 255;
}

// An image whose banks all differ, with the header bits the dump must
// reproduce. The last 256 bytes of every 16 KiB PRG bank hold 00-FF, as the
// bank tables of discrete-board games do.
std::vector<uint8_t> image_of(const Cartridge& c) {
    std::vector<uint8_t> image =
        devsim_test::make_ines(c.mapper, c.prg_kib, c.chr_kib, c.battery || c.prg_ram != 0 || c.prg_nvram != 0);
    if (c.vertical) image[6] |= 0x01;
    if (c.copy_of_bank_0 != 0)
        std::copy(image.begin() + 16, image.begin() + 16 + 0x4000, image.begin() + 16 + c.copy_of_bank_0 * 0x4000);
    if (c.blank_last_bank) {
        const size_t end = 16 + c.prg_kib * 1024;
        std::fill(image.begin() + static_cast<std::ptrdiff_t>(end - 0x4000),
                  image.begin() + static_cast<std::ptrdiff_t>(end), 0xFF);
    }
    const auto top = image.begin() + 16 + 0x7C00;
    if (c.top_of_bank_0 == TopOfBank0::kNoZero) {
        std::replace(top, top + 0x400, uint8_t{0x00}, uint8_t{0x02});
        top[0] |= 0x01;
    }
    if (c.top_of_bank_0 == TopOfBank0::kAllOdd)
        std::for_each(top, top + 0x400, [](uint8_t& byte) { byte |= 0x01; });
    return image;
}

// What the emulator serves: the same ROM, with the NES 2.0 header when the
// case needs one.
std::vector<uint8_t> served(const Cartridge& c, std::vector<uint8_t> image) {
    if (!nes2(c)) return image;
    devsim_test::Nes2Extras extras;
    extras.submapper = c.submapper;
    extras.prg_ram = c.prg_ram;
    extras.prg_nvram = c.prg_nvram;
    extras.chr_ram = c.chr_ram;
    extras.vertical_mirroring = c.vertical;
    std::vector<uint8_t> file = devsim_test::make_nes2(c.mapper, c.prg_kib, c.chr_kib, extras);
    std::copy(image.begin() + 16, image.end(), file.begin() + 16);
    return file;
}

// The NES 2.0 header the dump writes: the submapper of the board it found,
// and all the PRG RAM it finds as battery-backed RAM (it cannot tell the
// parts apart); mapper 30's battery bit stands for its flash.
Nes2Header header_of(const Cartridge& c, int submapper) {
    uint32_t ram = c.prg_ram + c.prg_nvram;
    if (ram == 0 && c.battery && c.mapper != 30) ram = 0x2000;
    if (c.header_ram >= 0) ram = static_cast<uint32_t>(c.header_ram);
    Nes2Header h = dumped_header(c.mapper, c.prg_kib, c.chr_kib, false, c.vertical);
    h.submapper = submapper;
    h.prg_nvram = ram;
    h.battery = ram != 0 || c.battery;
    if (c.chr_ram != 0) h.chr_ram = c.chr_ram;
    return h;
}

std::string answer_for(const Cartridge& c) {
    return (c.answer ? std::string(c.answer) : std::to_string(c.mapper)) + " game.nes" + (c.vertical ? " v" : "");
}

class FamicomDump : public ::testing::TestWithParam<Cartridge> {};

// The dump of an answered board against the image the emulator serves.
TEST_P(FamicomDump, ImageEqualsTheCartridge) {
    REQUIRE_FUSE();
    const Cartridge& c = GetParam();
    const std::vector<uint8_t> image = image_of(c);
    CountedMount counted(served(c, image), "cart.nes");
    const DevsimMount& mount = counted.mount;
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);

    std::string traffic;
    const std::string out =
        run_counted(*linux_program(), counted, std::string(c.before) + dump_command("nes.lua", answer_for(c)), traffic);

    const auto dumped = work_file(mount, "game.nes");
    ASSERT_TRUE(dumped) << out;
    // The right answer is taken without a question.
    EXPECT_EQ(out.find("behaves as"), std::string::npos) << out;
    const int submapper = reported_submapper(out);
    expect_nes_dump(*dumped, image, header_of(c, submapper), out);
    EXPECT_EQ(report_value(out, "Header"),
              "NES 2.0, mapper " + std::to_string(c.mapper) + "." + std::to_string(submapper))
        << out;

    EXPECT_EQ(report_value(out, "Mapper").substr(0, std::to_string(c.mapper).size() + 1), std::to_string(c.mapper) + " ")
        << out;
    const size_t prg = c.prg_kib * 1024, chr = c.chr_kib * 1024;
    EXPECT_EQ(words(report_value(out, "PRG ROM")), std::to_string(c.prg_kib) + " KiB CRC-32 " + crc_text(image, 16, prg));
    if (chr != 0)
        EXPECT_EQ(words(report_value(out, "CHR ROM")),
                  std::to_string(c.chr_kib) + " KiB CRC-32 " + crc_text(image, 16 + prg, chr));
    else
        EXPECT_NE(report_value(out, "CHR RAM"), "") << out;
    EXPECT_EQ(report_value(out, "ROM CRC-32").substr(0, 8), crc_text(image, 16)) << out;
    // The report's count of the dump's traffic is the device's own.
    if (std::string(c.before).empty()) {
        EXPECT_EQ(report_value(out, "Device"), traffic) << out;
    }
    // Mapper 30's battery bit is its flash, Bandai's an EEPROM, not RAM.
    EXPECT_EQ(report_value(out, "PRG RAM") == "none",
              (image[6] & 0x02) == 0 || c.mapper == 30 || !report_value(out, "EEPROM").empty())
        << out;
    // RAM in banks is found and counted, for the header's RAM size.
    if (c.prg_ram + c.prg_nvram > 0x2000) {
        const std::string kib = std::to_string((c.prg_ram + c.prg_nvram) / 1024) + " KiB in ";
        EXPECT_EQ(report_value(out, "PRG RAM").substr(0, kib.size()), kib) << out;
    }
    // Boards that tell their wiring or variant by trying say which they found.
    const std::string wiring = report_value(out, "Wiring") + report_value(out, "Registers");
    if (c.submapper != 0 && !wiring.empty()) {
        EXPECT_NE(wiring.find("submapper " + std::to_string(c.submapper) + ")"), std::string::npos) << out;
    }
    if (c.mapper == 185) {
        EXPECT_EQ(report_value(out, "CHR enable").substr(0, 7), "value " + std::to_string(c.submapper - 4)) << out;
        // Finding the board tried the values already: the dump takes its answer.
        EXPECT_NE(report_value(out, "CHR enable").find("found by probing"), std::string::npos) << out;
    }
}

// Sizes at both ends of what each board reaches, CHR RAM and CHR ROM, the
// battery and mirroring bits.
const Cartridge kCartridges[] = {
    {"nrom_16k_vertical", 0, 16, 8, false, true},
    {"nrom_32k_chr_ram", 0, 32, 0, false, false},
    {"mmc1_32k", 1, 32, 8, false, false},
    {"mmc1_256k_chr_128k_battery", 1, 256, 128, true, false},
    {"mmc1_256k_bank_8_repeats_bank_0", 1, 256, 0, false, false, 8},
    {"mmc1_512k_battery", 1, 512, 0, true, false},
    {"uxrom_32k", 2, 32, 0, false, true},
    {"uxrom_256k_chr_rom", 2, 256, 8, false, false},
    {"uxrom_128k_bank_4_repeats_bank_0", 2, 128, 0, false, false, 4},
    {"uxrom_128k_no_bank_table", 2, 128, 0, false, false, 0, true},
    {"cnrom_16k_chr_8k", 3, 16, 8, false, false},
    {"cnrom_32k_chr_32k", 3, 32, 32, false, true},
    {"mmc3_32k_chr_8k", 4, 32, 8, false, false},
    {"mmc3_512k_chr_256k_battery", 4, 512, 256, true, false},
    {"mmc3_128k_chr_ram", 4, 128, 0, false, false},
    {"axrom_32k", 7, 32, 0, false, false},
    {"axrom_256k", 7, 256, 0, false, false},
    // The boards past the first six, each at the smallest and the largest
    // size it was made in.
    {"mmc1_serom_32k_chr_32k", 1, 32, 32, false, false, 0, false, "NES-SEROM-01", 5},
    {"mmc1_sorom_256k_ram_16k", 1, 256, 0, false, false, 0, false, "SOROM", 0, 0x2000, 0x2000},
    {"mmc1_sxrom_512k_ram_32k", 1, 512, 0, false, false, 0, false, "sxrom", 0, 0, 0x8000},
    {"mmc6_256k_chr_128k", 4, 256, 128, false, false, 0, false, "MMC6", 1, 0, 0x400},
    {"mmc6_hkrom_512k_chr_256k", 4, 512, 256, false, false, 0, false, "HKROM", 1, 0, 0x400},
    {"mmc5_elrom_128k_chr_128k", 5, 128, 128, false, false},
    {"mmc5_ewrom_1024k_chr_1024k", 5, 1024, 1024, false, false, 0, false, "EWROM", 0, 0, 0x8000},
    {"mmc2_128k_chr_128k", 9, 128, 128, false, false, 0, false, "PNROM"},
    {"mmc4_128k_chr_64k_battery", 10, 128, 64, true, true, 0, false, "FJROM"},
    {"mmc4_256k_chr_128k_battery", 10, 256, 128, true, false, 0, false, "MMC4"},
    {"color_dreams_32k_chr_16k", 11, 32, 16, false, true},
    {"color_dreams_128k_chr_128k", 11, 128, 128, false, false},
    {"color_dreams_128k_chr_128k_odd_at_fc00", 11, 128, 128, false, false, 0, false, nullptr, 0, 0, 0, "", -1, 0,
     TopOfBank0::kAllOdd},
    {"cprom_32k", 13, 32, 0, false, false, 0, false, "HVC-CPROM"},
    {"bnrom_32k", 34, 32, 0, false, false},
    {"bnrom_128k", 34, 128, 0, false, false},
    {"nina_001_64k_chr_64k_ram", 34, 64, 64, false, false, 0, false, nullptr, 1, 0x2000},
    {"nina_001_32k_chr_8k", 34, 32, 8, false, false, 0, false, "NINA-001", 1, 0x2000},
    {"gnrom_32k_chr_8k", 66, 32, 8, false, false, 0, false, "MHROM"},
    {"gnrom_128k_chr_32k", 66, 128, 32, false, true},
    {"camerica_64k", 71, 64, 0, false, false},
    {"camerica_256k", 71, 256, 0, false, true},
    {"camerica_fire_hawk_128k", 71, 128, 0, false, false, 0, false, "BF9097", 1},
    {"quattro_128k", 232, 128, 0, false, false},
    {"quattro_256k", 232, 256, 0, false, false, 0, false, "Quattro"},
    {"nina_03_32k_chr_8k", 79, 32, 8, false, false},
    {"nina_06_64k_chr_64k", 79, 64, 64, false, false, 0, false, "NINA-06"},
    {"un1rom_32k", 94, 32, 0, false, false},
    {"un1rom_128k", 94, 128, 0, false, false},
    {"unrom_c000_32k", 180, 32, 0, false, false},
    {"unrom_c000_128k", 180, 128, 0, false, false},
    {"cnrom_chr_enable_0_16k", 185, 16, 8, false, false, 0, false, nullptr, 4},
    {"cnrom_chr_enable_3_32k", 185, 32, 8, false, true, 0, false, nullptr, 7},
    {"rambo1_64k_chr_64k", 64, 64, 64, false, false, 0, false, "rambo-1"},
    {"rambo1_256k_chr_256k", 64, 256, 256, false, false},
    {"tengen_800037_128k_chr_128k", 158, 128, 128, false, false, 0, false, "Tengen 800037"},
    {"namco_108_32k_chr_32k", 206, 32, 32, false, true, 0, false, "Namco 108"},
    {"namco_108_128k_chr_64k", 206, 128, 64, false, false, 0, false, "NES-DEROM"},
    {"namcot_3446_128k_chr_128k", 76, 128, 128, false, false},
    {"namcot_3443_64k_chr_64k", 88, 64, 64, false, false},
    {"namcot_3443_128k_chr_128k", 88, 128, 128, false, false, 0, false, "NAMCOT-3443"},
    {"namcot_3425_128k_chr_32k", 95, 128, 32, false, false},
    {"namcot_3425_128k_chr_64k", 95, 128, 64, false, false},
    {"namcot_3453_128k_chr_128k", 154, 128, 128, false, false},
    {"txsrom_128k_chr_128k", 118, 128, 128, false, false, 0, false, "TLSROM"},
    {"txsrom_512k_chr_128k_battery", 118, 512, 128, true, false, 0, false, "TKSROM"},
    {"tqrom_128k_chr_64k", 119, 128, 64, false, false},
    {"action53_64k", 28, 64, 0, false, false},
    {"action53_1024k", 28, 1024, 0, false, true, 0, false, "Action 53"},
    {"unrom512_256k", 30, 256, 0, false, false},
    {"unrom512_512k_flash", 30, 512, 0, true, false, 0, false, "UNROM-512-F"},
    {"tqrom_left_with_chr_ram_in", 119, 128, 64, false, false, 0, false, nullptr, 0, 0, 0, "w 8000 0\nw 8001 40\n"},
    // The Japanese makers' chips, each wiring and variant the dump tells
    // apart by its own submapper. The Taito X1 chips hold their RAM inside,
    // so their images carry the battery bit.
    {"vrc1_64k_chr_64k", 75, 64, 64, false, false, 0, false, "VRC1"},
    {"vrc1_128k_chr_128k", 75, 128, 128, false, false},
    {"vrc4a_128k_chr_128k", 21, 128, 128, false, false, 0, false, nullptr, 1},
    {"vrc4c_256k_chr_512k", 21, 256, 512, false, false, 0, false, "VRC4c", 2},
    {"vrc2a_128k_chr_64k", 22, 128, 64, false, false, 0, false, "VRC2a"},
    {"vrc2a_128k_chr_128k", 22, 128, 128, false, true},
    {"vrc4f_128k_chr_128k", 23, 128, 128, false, false, 0, false, nullptr, 1},
    {"vrc4e_256k_chr_256k", 23, 256, 256, false, false, 0, false, "VRC4e", 2},
    {"vrc2b_128k_chr_128k", 23, 128, 128, false, false, 0, false, nullptr, 3},
    {"vrc4b_256k_chr_256k", 25, 256, 256, false, false, 0, false, nullptr, 1},
    {"vrc4d_128k_chr_128k", 25, 128, 128, false, false, 0, false, nullptr, 2},
    // 16 KiB of CHR: the wiring test's banks wrap, and still show the wiring.
    {"vrc4d_128k_chr_16k", 25, 128, 16, false, false, 0, false, nullptr, 2},
    {"vrc2c_256k_chr_128k", 25, 256, 128, false, false, 0, false, nullptr, 3},
    {"vrc3_64k", 73, 64, 0, false, false},
    {"vrc3_128k", 73, 128, 0, false, false, 0, false, "VRC3"},
    {"vrc6a_128k_chr_128k", 24, 128, 128, false, false, 0, false, "VRC6"},
    {"vrc6a_256k_chr_256k_battery", 24, 256, 256, true, false},
    {"vrc6b_256k_chr_256k", 26, 256, 256, false, false},
    {"vrc7_512k_chr_ram", 85, 512, 0, true, false, 0, false, "VRC7"},
    {"vrc7a_128k_chr_128k", 85, 128, 128, false, false, 0, false, nullptr, 2},
    {"vrc7b_256k_chr_128k", 85, 256, 128, false, false, 0, false, nullptr, 1},
    {"namco163_128k_chr_128k", 19, 128, 128, false, false, 0, false, "163"},
    {"namco163_512k_chr_256k_battery", 19, 512, 256, true, false, 0, false, "Namco 163"},
    {"namco175_128k_chr_128k_battery", 210, 128, 128, false, false, 0, false, "175", 1, 0, 0x800},
    {"namco340_256k_chr_128k", 210, 256, 128, false, true, 0, false, "340", 2},
    {"sunsoft1_16k_chr_16k", 184, 16, 16, false, false},
    {"sunsoft1_32k_chr_32k", 184, 32, 32, false, false, 0, false, "Sunsoft-1"},
    {"sunsoft2_64k_chr_32k", 89, 64, 32, false, false},
    {"sunsoft2_128k_chr_128k", 89, 128, 128, false, false, 0, false, "Sunsoft-2"},
    {"sunsoft2_93_64k", 93, 64, 0, false, false},
    {"sunsoft2_93_128k", 93, 128, 0, false, true},
    {"sunsoft3_64k_chr_64k", 67, 64, 64, false, false},
    {"sunsoft3_128k_chr_128k", 67, 128, 128, false, false, 0, false, "Sunsoft-3"},
    {"sunsoft4_128k_chr_128k", 68, 128, 128, false, false},
    {"sunsoft4_256k_chr_256k_battery", 68, 256, 256, true, false, 0, false, "Sunsoft-4"},
    {"fme7_128k_chr_128k", 69, 128, 128, false, false, 0, false, "FME-7"},
    {"sunsoft5b_512k_chr_256k_battery", 69, 512, 256, true, false, 0, false, "5B"},
    {"bandai_16_128k_chr_128k", 16, 128, 128, false, false},
    {"bandai_fcg_128k_chr_128k", 16, 128, 128, false, false, 0, false, "FCG-1", 4},
    {"bandai_lz93d50_256k_chr_256k", 16, 256, 256, false, false, 0, false, nullptr, 5},
    {"bandai_153_512k_battery", 153, 512, 0, true, false},
    {"bandai_159_128k_chr_128k", 159, 128, 128, false, false},
    {"bandai_159_128k_chr_256k", 159, 128, 256, false, false},
    {"bandai_159_eeprom_128k_chr_128k", 159, 128, 128, true, false, 0, false, "X24C01", 0, 0, 0, "", 0x80},
    {"bandai_lz93d50_eeprom_128k_chr_128k", 16, 128, 128, true, false, 0, false, "LZ93D50", 5, 0, 0x100, "", 0x100},
    {"bandai_70_64k_chr_64k", 70, 64, 64, false, false},
    {"bandai_70_256k_chr_128k", 70, 256, 128, false, false},
    {"bandai_152_64k_chr_64k", 152, 64, 64, false, false},
    {"bandai_152_128k_chr_128k", 152, 128, 128, false, false},
    {"ss88006_128k_chr_128k", 18, 128, 128, false, false, 0, false, "SS88006"},
    {"ss88006_512k_chr_256k_battery", 18, 512, 256, true, false},
    {"jf17_64k_chr_32k", 72, 64, 32, false, false},
    {"jf17_128k_chr_128k", 72, 128, 128, false, false, 0, false, "JF-17"},
    {"jf16_128k_chr_128k", 78, 128, 128, false, false, 0, false, "JF-16", 1},
    {"irem_if12_128k_chr_128k", 78, 128, 128, false, true, 0, false, nullptr, 3},
    {"jf13_128k_chr_64k", 86, 128, 64, false, false},
    {"jf13_32k_chr_16k", 86, 32, 16, false, false},
    {"jaleco_87_16k_chr_8k", 87, 16, 8, false, false},
    {"jaleco_87_32k_chr_32k", 87, 32, 32, false, false},
    {"jf19_128k_chr_64k", 92, 128, 64, false, false},
    {"jf19_256k_chr_128k", 92, 256, 128, false, false},
    {"jaleco_101_16k_chr_16k", 101, 16, 16, false, false},
    {"jaleco_101_32k_chr_64k", 101, 32, 64, false, false},
    {"jf11_32k_chr_16k", 140, 32, 16, false, false},
    {"jf14_128k_chr_128k", 140, 128, 128, false, false},
    {"tc0190_128k_chr_128k", 33, 128, 128, false, false},
    {"tc0190_256k_chr_256k", 33, 256, 256, false, false},
    {"tc0690_128k_chr_128k", 48, 128, 128, false, false},
    {"tc0690_256k_chr_256k", 48, 256, 256, false, false},
    // The reach of the registers, past what the known games use.
    {"tc0190_512k_chr_512k", 33, 512, 512, false, false},
    {"h3001_512k_chr_256k", 65, 512, 256, false, false},
    // The X1-017 in the mask ROM's bank order (mapper 552).
    {"x1_017_552_128k_chr_128k", 552, 128, 128, true, false, 0, false, "X1-017"},
    {"x1_017_552_512k_chr_256k", 552, 512, 256, true, false},
    {"x1_005_128k_chr_128k", 80, 128, 128, true, false, 0, false, "X1-005", 0, 0, 0, "", 128},
    {"x1_005_207_128k_chr_128k", 207, 128, 128, true, false, 0, false, nullptr, 0, 0, 0, "", 128},
    {"g101_128k_chr_128k", 32, 128, 128, false, false, 0, false, "G-101"},
    {"g101_single_screen_256k_chr_128k", 32, 256, 128, false, false, 0, false, nullptr, 1},
    {"h3001_128k_chr_128k", 65, 128, 128, false, false},
    {"h3001_256k_chr_256k", 65, 256, 256, false, false},
    {"irem_77_128k_chr_32k", 77, 128, 32, false, false},
    {"irem_77_64k_chr_16k", 77, 64, 16, false, false},
    {"tam_s1_128k", 97, 128, 0, false, false},
    {"tam_s1_256k", 97, 256, 0, false, true, 0, false, "TAM-S1"},
    // Boards of the multicart and Sachen families, found by their registers.
    {"hes_113_32k_chr_8k", 113, 32, 8, false, false},
    {"hes_113_256k_chr_128k", 113, 256, 128, false, false, 0, false, "NTD-8"},
    {"sachen_150_32k_chr_8k", 150, 32, 8, false, false},
    {"sachen_150_128k_chr_64k", 150, 128, 64, false, false, 0, false, "SA-015"},
    {"sachen_141_32k_chr_16k", 141, 32, 16, false, false},
    {"sachen_141_128k_chr_256k", 141, 128, 256, false, false},
    {"mmc3_multicart_47_128k_chr_128k", 47, 128, 128, false, false},
    {"mmc3_multicart_47_256k_chr_256k", 47, 256, 256, false, false},
    {"mmc3_multicart_37_256k_chr_256k", 37, 256, 256, false, false},
    {"sachen_148_32k_chr_8k", 148, 32, 8, false, false},
    {"sachen_148_64k_chr_64k", 148, 64, 64, false, false, 0, false, "SA-008-A"},
    {"txc_36_32k_chr_16k", 36, 32, 16, false, false},
    {"txc_36_128k_chr_128k", 36, 128, 128, false, false},
    {"txc_36_128k_chr_128k_no_zero_at_fc00", 36, 128, 128, false, false, 0, false, nullptr, 0, 0, 0, "", -1, 0,
     TopOfBank0::kNoZero},
    {"action52_1536k_chr_512k", 228, 1536, 512, false, false},
    {"action52_256k_chr_128k", 228, 256, 128, false, false},
    {"asder_290_64k_chr_32k", 290, 64, 32, false, false},
    {"asder_290_512k_chr_256k", 290, 512, 256, false, false, 0, false, "NTD-03"},
    {"coolboy_256k", 268, 256, 0, false, false, 0, false, "COOLBOY"},
    {"aa6023_found_512k_chr_256k", 268, 512, 256, false, false, 0, false, nullptr, 1},
    {"mindkids_2048k", 268, 2048, 0, false, false, 0, false, "MINDKIDS", 1},
    {"namco108_clone_112_64k_chr_64k", 112, 64, 64, false, false},
    {"namco108_clone_112_256k_chr_256k", 112, 256, 256, false, false},
    {"ntdec_193_32k_chr_32k", 193, 32, 32, false, false},
    {"ntdec_193_128k_chr_256k", 193, 128, 256, false, false, 0, false, "TC-112"},
    {"mmc3_4120_128k_chr_128k", 189, 128, 128, false, false},
    {"mmc3_4120_512k_chr_256k", 189, 512, 256, false, false},
    {"k8025_128k_chr_128k", 176, 128, 128, false, false},
    {"k8025_fk23c_1024k_chr_512k", 176, 1024, 512, false, false, 0, false, "FK23C", 1},
    // Boards built on another's chip or latch, told by what they wire
    // differently.
    {"mmc1a_32k_chr_8k", 155, 32, 8, false, false},
    {"mmc1a_256k_chr_128k_battery", 155, 256, 128, true, false, 0, false, "MMC1A"},
    {"nes_event_256k_ram", 105, 256, 0, false, false, 0, false, "NES-EVENT", 0, 0x2000},
    {"datach_128k", 157, 128, 0, false, false, 0, false, "Datach"},
    {"datach_256k", 157, 256, 0, false, false},
    {"karaoke_studio_128k", 188, 128, 0, false, false},
    {"karaoke_studio_256k_with_expansion", 188, 256, 0, false, false},
    {"oeka_kids_32k", 96, 32, 0, false, true, 0, false, nullptr, 0, 0, 0, "", -1, 0x8000},
    {"oeka_kids_128k", 96, 128, 0, false, true, 0, false, nullptr, 0, 0, 0, "", -1, 0x8000},
    {"caltron_128k_chr_64k", 41, 128, 64, false, false},
    {"caltron_256k_chr_128k", 41, 256, 128, false, false},
    {"death_race_32k_chr_16k", 144, 32, 16, false, false},
    {"death_race_128k_chr_128k", 144, 128, 128, false, false},
    {"death_race_128k_chr_128k_no_zero_at_fc00", 144, 128, 128, false, false, 0, false, nullptr, 0, 0, 0, "", -1, 0,
     TopOfBank0::kNoZero},
    {"death_race_128k_chr_128k_odd_at_fc00", 144, 128, 128, false, false, 0, false, nullptr, 0, 0, 0, "", -1, 0,
     TopOfBank0::kAllOdd},
    {"rumble_station_64k_chr_64k", 46, 64, 64, false, false},
    {"rumble_station_1024k_chr_1024k", 46, 1024, 1024, false, false},
    {"pegasus_256k", 104, 256, 0, false, false},
    {"pegasus_1280k_five_games", 104, 1280, 0, false, false},
};

INSTANTIATE_TEST_SUITE_P(Boards, FamicomDump, ::testing::ValuesIn(kCartridges),
                         test_cases::ByName());

// Cartridges whose board the probes cannot tell from another that reads
// into the same image (the registers that differ drive nametables, or lie
// past what a small ROM fills): the header database names the board.
const std::set<std::string> kNeedDatabase = {
    "cnrom_16k_chr_8k", "axrom_32k", "cprom_32k", "bnrom_32k", "bnrom_128k", "gnrom_32k_chr_8k",
    "camerica_fire_hawk_128k", "nina_03_32k_chr_8k", "tengen_800037_128k_chr_128k", "namcot_3443_64k_chr_64k",
    "namcot_3425_128k_chr_32k", "namcot_3425_128k_chr_64k", "namcot_3453_128k_chr_128k", "txsrom_128k_chr_128k",
    "txsrom_512k_chr_128k_battery", "unrom512_256k", "namco340_256k_chr_128k", "bandai_159_128k_chr_128k",
    "bandai_159_128k_chr_256k", "bandai_159_eeprom_128k_chr_128k", "bandai_70_64k_chr_64k", "bandai_152_64k_chr_64k",
    "bandai_152_128k_chr_128k", "irem_if12_128k_chr_128k", "jaleco_87_16k_chr_8k", "tc0690_128k_chr_128k",
    "tc0690_256k_chr_256k", "x1_005_207_128k_chr_128k", "g101_single_screen_256k_chr_128k",
    "hes_113_32k_chr_8k", "sachen_148_32k_chr_8k", "mmc1a_32k_chr_8k", "oeka_kids_32k",
    "death_race_32k_chr_16k", "rumble_station_64k_chr_64k", "pegasus_256k", "mmc3_multicart_47_128k_chr_128k",
};

// ... and those whose candidates read into different images: the user is
// asked which, and answers with the board.
const std::map<std::string, std::string> kAsked = {
    {"jaleco_87_32k_chr_32k", "87"}, {"jaleco_101_16k_chr_16k", "101"}, {"jaleco_101_32k_chr_64k", "101"},
    {"jf11_32k_chr_16k", "JF-11"},
};

// CALDRIN_DATS set to a fresh folder for the length of a test.
class DatabaseFolder {
public:
    DatabaseFolder() { ::setenv("CALDRIN_DATS", dir_.path().c_str(), 1); }
    ~DatabaseFolder() { ::unsetenv("CALDRIN_DATS"); }
    void add(const std::string& name, const std::string& text) const { write_file(dir_.file(name), text); }

private:
    TempDir dir_;
};

// The NES 2.0 header database's entry for an image, giving that header.
std::string header_entry(const std::vector<uint8_t>& image, const Nes2Header& h) {
    const size_t prg = h.prg_rom, chr = h.chr_rom;
    const std::string sums = "\" sha1=\"0000000000000000000000000000000000000000\" sum16=\"0000\"/>\n";
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nes20db date=\"2024-01-01\">\n"
                       "\t<game>\n\t\t<!-- Licensed Japan\\Test Game.nes -->\n"
                       "\t\t<prgrom size=\"" + std::to_string(prg) + "\" crc32=\"" + crc_text(image, 16, prg) + sums;
    if (chr != 0)
        text += "\t\t<chrrom size=\"" + std::to_string(chr) + "\" crc32=\"" + crc_text(image, 16 + prg, chr) + sums;
    text += "\t\t<rom size=\"" + std::to_string(prg + chr) + "\" crc32=\"" + crc_text(image, 16) +
            "\" sha1=\"0000000000000000000000000000000000000000\"/>\n";
    if (h.prg_nvram != 0) text += "\t\t<prgnvram size=\"" + std::to_string(h.prg_nvram) + "\"/>\n";
    if (h.chr_ram != 0) text += "\t\t<chrram size=\"" + std::to_string(h.chr_ram) + "\"/>\n";
    text += "\t\t<pcb mapper=\"" + std::to_string(h.mapper) + "\" submapper=\"" + std::to_string(h.submapper) +
            "\" mirroring=\"" + (h.vertical ? "V" : "H") + "\" battery=\"" + (h.battery ? "1" : "0") + "\"/>\n";
    return text + "\t</game>\n</nes20db>\n";
}

// No board answered: the dump finds it by probing, and the image and its
// header are those of the answered dump. The boards the probes cannot tell
// apart are dumped with a header database that knows them, or answered
// when asked.
TEST_P(FamicomDump, FoundWithoutAnAnswer) {
    REQUIRE_FUSE();
    const Cartridge& c = GetParam();
    const std::vector<uint8_t> image = image_of(c);
    DevsimMount mount(served(c, image), "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);
    const std::string name = c.name;
    const auto asked = kAsked.find(name);
    DatabaseFolder databases;
    std::string input = std::string(c.before) + dump_command("nes.lua", std::string("game.nes") + (c.vertical ? " v" : ""));
    if (asked != kAsked.end()) input += asked->second + "\n";

    std::string out = run_session(*linux_program(), mount, input);
    int submapper = c.submapper != 0 ? c.submapper : reported_submapper(out);
    if (kNeedDatabase.count(name) != 0) {
        // Without the database the image is the same, under the header of
        // the board the report names first.
        const auto first = work_file(mount, "game.nes");
        ASSERT_TRUE(first) << out;
        EXPECT_TRUE(first->size() == image.size() && std::equal(first->begin() + 16, first->end(), image.begin() + 16))
            << out;
        databases.add("nes20db.xml", header_entry(image, header_of(c, c.submapper)));
        // The header differs from the first dump's: y puts it in its place.
        out = run_session(*linux_program(), mount, input + "y\n");
        submapper = c.submapper;
    }

    const auto dumped = work_file(mount, "game.nes");
    ASSERT_TRUE(dumped) << out;
    expect_nes_dump(*dumped, image, header_of(c, submapper), out);
    EXPECT_NE(report_value(out, "Board").find("found by probing"), std::string::npos) << out;
    EXPECT_EQ(out.find("behaves as any of") != std::string::npos, asked != kAsked.end()) << out;
    if (asked == kAsked.end()) return;

    // With a header database that knows the image, its entry decides among
    // candidates that read differently: no question, the same image.
    databases.add("nes20db.xml", header_entry(image, header_of(c, c.submapper)));
    ASSERT_EQ(std::remove((mount.work() + "/game.nes").c_str()), 0);
    out = run_session(*linux_program(), mount, std::string(c.before) + dump_command("nes.lua", "game.nes"));
    EXPECT_EQ(out.find("behaves as any of"), std::string::npos) << out;
    const auto decided = work_file(mount, "game.nes");
    ASSERT_TRUE(decided) << out;
    expect_nes_dump(*decided, image, header_of(c, c.submapper), out);
    EXPECT_NE(report_value(out, "Candidates").find("the databases know the ROM"), std::string::npos) << out;
}

// What identification alone finds, printed by a script beside the dump
// scripts: the board and the boards it could not tell from it.
const char kIdentifyScript[] =
    "local famicom = require \"dump_famicom\"\n"
    "local identify = require \"dump_identify\"\n"
    "require(\"dump_device\").start()\n"
    "local found = identify.run(famicom)\n"
    "local names = {}\n"
    "for _, e in ipairs(found.alike) do names[#names + 1] = e.number .. \".\" .. (e.submapper or 0) end\n"
    "print(\"Found \" .. found.entry.number .. \".\" .. (found.entry.submapper or 0) .. \" among \" ..\n"
    "    table.concat(names, \" \") .. (found.none and \" none\" or \"\") .. \".\")\n";

using OpenBusCase = std::tuple<Cartridge, const char*>;

class FamicomOpenBus : public ::testing::TestWithParam<OpenBusCase> {};

// An address nobody drives reads as the bus left it on real hardware: the
// board is found alike whatever the open bus shows. One session a board
// and open-bus behaviour; the dumps themselves are compared above.
TEST_P(FamicomOpenBus, BoardFoundWhateverTheOpenBusShows) {
    REQUIRE_FUSE();
    const Cartridge& c = std::get<0>(GetParam());
    const std::string mode = std::get<1>(GetParam());
    DevsimMount mount(served(c, image_of(c)), "cart.nes", {"--open-bus", mode});
    ASSERT_TRUE(mount.ok()) << mount.error();
    write_file(mount.work() + "/identify.lua", kIdentifyScript);

    const std::string out = run_session(*linux_program(), mount, std::string(c.before) + "do identify.lua\n");

    const size_t at = out.find("Found ");
    ASSERT_NE(at, std::string::npos) << out;
    const std::string line = out.substr(at, out.find('\n', at) - at);
    const std::string board = std::to_string(c.mapper) + ".";
    const bool alike = kNeedDatabase.count(c.name) != 0 || kAsked.count(c.name) != 0;
    // The variants a board's own entry tells when it dumps (CHR enable, VRC7
    // wiring, Namco 175 RAM) show in the dumps above.
    if (!alike) {
        EXPECT_EQ(line.substr(6, board.size()), board) << line;
    } else {
        EXPECT_TRUE(line.find(" " + board) != std::string::npos || line.find(" none.") != std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, FamicomOpenBus,
                         ::testing::Combine(::testing::ValuesIn(kCartridges),
                                            ::testing::Values("ff", "00", "high", "random")),
                         [](const auto& info) {
                             const std::string mode = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" + (mode == "00" ? "zero" : mode);
                         });

struct WrongAnswer {
    const char* name;
    Cartridge cart;
    const char* answer;    // what the user answers
    const char* question;  // the question that answer brings, "" for none
    int mapper;            // the board the dump is made as
    int submapper;
};

class FamicomWrongAnswer : public ::testing::TestWithParam<WrongAnswer> {};

// A wrong board answered: one line says what the cartridge behaves as, and
// y dumps it as found; anything else dumps nothing and keeps the older
// file. A chip name with several wirings finds its own without a question.
TEST_P(FamicomWrongAnswer, CaughtBeforeTheDump) {
    REQUIRE_FUSE();
    const WrongAnswer& w = GetParam();
    const std::vector<uint8_t> image = image_of(w.cart);
    DevsimMount mount(served(w.cart, image), "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);
    const std::vector<uint8_t> older = {'o', 'l', 'd'};
    devsim_test::write_bytes(mount.work() + "/game.nes", older);
    const std::string answer = std::string(w.answer) + " game.nes";

    const std::string declined = run_session(*linux_program(), mount, dump_command("nes.lua", answer) + "n\n");
    // y to the board, then y to putting the dump in place of the older file.
    const std::string out = run_session(*linux_program(), mount, dump_command("nes.lua", answer) + "y\ny\n");

    const std::string question = w.question;
    if (!question.empty()) {
        EXPECT_NE(declined.find(question), std::string::npos) << declined;
        EXPECT_NE(declined.find("game.nes was not written; the older game.nes is unchanged."), std::string::npos)
            << declined;
    }
    const auto dumped = work_file(mount, "game.nes");
    ASSERT_TRUE(dumped) << out;
    Cartridge found = w.cart;
    found.mapper = w.mapper;
    std::vector<uint8_t> expected = image;
    expect_nes_dump(*dumped, expected, header_of(found, w.submapper), out);
    EXPECT_EQ(out.find("behaves as") != std::string::npos, !question.empty()) << out;
}

// The answers of the cartridges a user tried, and what they brought before.
const WrongAnswer kWrongAnswers[] = {
    {"tkrom_answered_mmc1", {"tkrom", 4, 256, 128, true, false}, "1",
     "The cartridge behaves as MMC3 (mapper 4), not as MMC1 (mapper 1) as answered. Dump it as mapper 4? [y/n]", 4,
     0},
    {"snrom_answered_nrom", {"snrom", 1, 256, 0, true, false}, "0",
     "The cartridge behaves as MMC1 (mapper 1), not as NROM (mapper 0) as answered. Dump it as mapper 1? [y/n]", 1,
     0},
    {"ekrom_answered_mmc3", {"ekrom", 5, 256, 256, true, false}, "4",
     "The cartridge behaves as MMC5 (mapper 5), not as MMC3 (mapper 4) as answered. Dump it as mapper 5? [y/n]", 5,
     0},
    {"anrom_answered_uxrom", {"anrom", 7, 256, 0, false, false}, "2",
     "The cartridge behaves as AxROM (mapper 7), not as UxROM (mapper 2) as answered. Dump it as mapper 7? [y/n]",
     7, 0},
    {"vrc6_on_26_answered_vrc6", {"vrc6b", 26, 256, 256, false, false}, "VRC6", "", 26, 0},
    {"hkrom_answered_mmc3", {"hkrom", 4, 256, 128, false, false, 0, false, nullptr, 1, 0, 0x400}, "4", "", 4, 1},
    {"bandai_159_answered_16", {"b159", 159, 128, 128, true, false, 0, false, nullptr, 0, 0, 0x80, "", 0x80}, "16",
     "The cartridge behaves as LZ93D50 (24C01) (mapper 159), not as FCG/LZ93D50 (mapper 16) as answered."
     " Dump it as mapper 159? [y/n]",
     159, 0},
    {"bandai_159_answered_lz93d50", {"b159", 159, 128, 128, true, false, 0, false, nullptr, 0, 0, 0x80, "", 0x80},
     "LZ93D50", "", 159, 0},
    {"caltron_answered_nrom", {"caltron", 41, 256, 128, false, false}, "0",
     "The cartridge behaves as Caltron 6-in-1 (mapper 41), not as NROM (mapper 0) as answered."
     " Dump it as mapper 41? [y/n]",
     41, 0},
    {"rumble_station_answered_color_dreams", {"rumble", 46, 1024, 1024, false, false}, "11",
     "The cartridge behaves as Rumble Station (mapper 46), not as Color Dreams (mapper 11) as answered.", 46, 0},
    {"nes_event_answered_mmc1", {"event", 105, 256, 0, false, false, 0, false, nullptr, 0, 0x2000}, "1",
     "The cartridge behaves as NES-EVENT (mapper 105), not as MMC1 (mapper 1) as answered.", 105, 0},
    {"karaoke_studio_answered_uxrom", {"karaoke", 188, 256, 0, false, false}, "UNROM",
     "The cartridge behaves as Karaoke Studio (mapper 188), not as UxROM (mapper 2) as answered.", 188, 0},
    // 47's one 128 KiB block reads as an MMC3, but 47 has no PRG RAM.
    {"mmc3_with_ram_answered_47", {"tkrom", 4, 128, 128, true, false}, "47",
     "The cartridge behaves as MMC3 (mapper 4), not as MMC3 multicart (47) (mapper 47) as answered.", 4, 0},
    // The same chip, but a number names one board: 159 is the X24C01's.
    {"lz93d50_24c02_answered_159", {"lz93d50", 16, 128, 128, true, false, 0, false, "LZ93D50", 5, 0, 0x100, "", 0x100},
     "159", "The cartridge behaves as LZ93D50 (mapper 16.5), not as LZ93D50 (24C01) (mapper 159) as answered.", 16, 5},
    {"bandai_answered_lz93d50_is_fcg", {"fcg", 16, 128, 128, false, false, 0, false, nullptr, 4}, "LZ93D50",
     "The cartridge behaves as FCG-1/FCG-2 (mapper 16.4), not as LZ93D50 (mapper 16.5) as answered.", 16, 4},
};

INSTANTIATE_TEST_SUITE_P(Boards, FamicomWrongAnswer, ::testing::ValuesIn(kWrongAnswers),
                         test_cases::ByName());

// A VRC4 whose first 1 KiB CHR banks all hold the same bytes cannot show
// which halves of its bank registers the wiring test loaded (16 KiB of CHR:
// every bank it loads is one of them): the user is asked, and the answer is
// what the dump uses.
TEST(FamicomDumpVrc, WiringNotToldIsAsked) {
    REQUIRE_FUSE();
    devsim_test::Nes2Extras extras;
    extras.submapper = 2;
    std::vector<uint8_t> image = devsim_test::make_ines(21, 128, 16, false);
    std::vector<uint8_t> file = devsim_test::make_nes2(21, 128, 16, extras);
    const size_t chr = 16 + 128 * 1024;
    for (size_t i = chr + 1024; i < chr + 8 * 1024; ++i) image[i] = file[i] = image[chr + (i - chr) % 1024];
    DevsimMount mount(file, "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);

    const std::string out = run_session(*linux_program(), mount, dump_command("nes.lua", "21 game.nes") + "vrc4c\n");

    EXPECT_NE(out.find("did not tell the board's wiring of mapper 21 apart"), std::string::npos) << out;
    const auto dumped = work_file(mount, "game.nes");
    ASSERT_TRUE(dumped) << out;
    Nes2Header header = dumped_header(21, 128, 16, false, false);
    header.submapper = 2;
    expect_nes_dump(*dumped, image, header, out);
    EXPECT_EQ(report_value(out, "Wiring"), "VRC4c (submapper 2)") << out;
}

// The report's Mirroring line: the mapper's own setting where its
// registers set the nametables, else what the header's bit says.
TEST(FamicomDumpReport, MirroringLineSaysWhoSetsIt) {
    REQUIRE_FUSE();
    const struct {
        int mapper;
        const char* answer;
        const char* mirroring;
    } cases[] = {
        {4, "4 game.nes", "set by the mapper"},
        {7, "AOROM game.nes", "set by the mapper"},
        {0, "0 game.nes v", "vertical"},
        {2, "2 game.nes", "horizontal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        DevsimMount mount(devsim_test::make_ines(c.mapper, 32, c.mapper == 7 ? 0 : 8), "cart.nes");
        ASSERT_TRUE(mount.ok()) << mount.error();
        copy_scripts(mount);
        const std::string out = run_session(*linux_program(), mount, dump_command("nes.lua", c.answer));
        EXPECT_EQ(report_value(out, "Mirroring"), c.mirroring) << out;
    }
}

// The QTa adapter with its game cartridge, found with no answer: both PRG
// ROMs, the adapter's first, and the cartridge's battery RAM (the 8 KiB the
// adapter's RAM registers put at 0x6000), which a save restored before the
// dump brings back out after it, whatever finding the board wrote. The
// Kanji ROM answers only to the PPU's nametable fetches: it is not in the
// image.
TEST(FamicomDumpQta, AdapterAndCartridgeRomsInOneImageAndTheSaveKept) {
    REQUIRE_FUSE();
    devsim_test::Nes2Extras extras;
    extras.prg_ram = 0x2000;
    extras.prg_nvram = 0x2000;
    extras.chr_ram = 0x2000;
    const std::vector<uint8_t> served = devsim_test::make_nes2(547, 640, 128, extras);
    DevsimMount mount(served, "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);
    std::vector<uint8_t> save(0x2000);
    for (size_t i = 0; i < save.size(); ++i) save[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    devsim_test::write_bytes(mount.work() + "/in.sav", save);

    const std::string out = run_session(*linux_program(), mount,
                                        dump_command("sram.lua", "restore in.sav 547") + "y\n" +
                                            dump_command("nes.lua", "game.nes") +
                                            dump_command("sram.lua", "backup out.sav"));

    const auto dumped = work_file(mount, "game.nes");
    ASSERT_TRUE(dumped) << out;
    std::vector<uint8_t> without_kanji(served.begin(), served.begin() + 16 + 640 * 1024);
    Nes2Header header = dumped_header(547, 640, 0, true, false);
    header.prg_ram = 0x2000;
    expect_nes_dump(*dumped, without_kanji, header, out);
    EXPECT_EQ(report_value(out, "PRG parts"), "adapter 128 KiB, game cartridge 512 KiB") << out;
    EXPECT_NE(report_value(out, "Board").find("mapper 547), found by probing"), std::string::npos) << out;
    const auto backup = work_file(mount, "out.sav");
    ASSERT_TRUE(backup) << out;
    EXPECT_TRUE(*backup == save) << out;
}

}  // namespace
