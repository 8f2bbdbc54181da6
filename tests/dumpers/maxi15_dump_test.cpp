// The Maxi 15 (234) dumped through its locking bank register: a menu whose
// library of values sits at 0xFF80-0xFF9F of bank 0, games whose inner
// values sit at 0xFFE8-0xFFF7, every other byte apart. Whole at both sizes,
// refused with nothing written where a bank cannot be reached, and where
// the dumper's init leaves the cartridge locked.

#include <gtest/gtest.h>

#include <vector>

#include "case_names.h"
#include "dump_session.h"
#include "test_images.h"

using devsim_test::DevsimMount;

namespace {

constexpr uint32_t kBank = 0x8000;

// Where a PRG address of bank n lies in the image.
size_t at(uint32_t bank, uint32_t address) { return 16 + bank * kBank + (address - 0x8000); }

enum class Library {
    erased,      // the games' values, the unused bytes left FF as erased
    zeros,       // the games' values, the unused bytes 00: nothing holds bank 0
    no_odd_nina  // the games' values and 10 (bank 0 held): no byte lets bank 9 through
};

// A menu in bank 0 and games after it: CNROM games on PRG banks 1-7, NINA-03
// games (two banks each) on 8-15; with 1024 KiB, CNROM games on the upper
// ROMs too. Each game bank holds its inner values.
std::vector<uint8_t> maxi15_image(uint32_t kib, Library library) {
    std::vector<uint8_t> image = devsim_test::make_ines(234, kib, kib);
    const uint32_t banks = kib / 32;
    std::vector<uint8_t> values;
    for (uint8_t n = 1; n < 8; ++n) values.push_back(static_cast<uint8_t>(n % 2 ? n : 0x80 | n));
    for (uint8_t group = 4; group < 8; ++group) values.push_back(static_cast<uint8_t>(0x40 | group << 1));
    if (banks > 16)
        for (uint8_t n = 0; n < 8; ++n) values.push_back(static_cast<uint8_t>(0x20 | (n * 2 + 1)));
    if (library == Library::no_odd_nina) values.push_back(0x10);
    const uint8_t unused = library == Library::erased ? 0xFF : 0x00;
    for (uint32_t j = 0; j < 32; ++j) image[at(0, 0xFF80 + j)] = j < values.size() ? values[j] : unused;
    for (uint32_t bank = 0; bank < banks; ++bank) {
        const bool nina = bank % 16 >= 8 && bank < 16;
        for (uint32_t i = 0; i < 16; ++i)
            image[at(bank, 0xFFE8 + i)] = static_cast<uint8_t>(nina ? (i / 2) << 4 | (i % 2) : (i % 4) << 4);
    }
    return image;
}

struct Size {
    const char* name;
    uint32_t kib;
    int resets;  // one before each PRG bank, and one to look at the upper ROMs of 512 KiB
    const char* answer;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.name; }

class Maxi15Dump : public ::testing::TestWithParam<Size> {};

TEST_P(Maxi15Dump, ImageEqualsTheCartridge) {
    REQUIRE_FUSE();
    const Size& size = GetParam();
    const std::vector<uint8_t> image = maxi15_image(size.kib, Library::erased);
    CountedMount counted(image, "cart.nes");
    ASSERT_TRUE(counted.mount.ok()) << counted.mount.error();
    copy_scripts(counted.mount);

    std::string traffic;
    const std::string out = run_counted(*linux_program(), counted, dump_command("nes.lua", size.answer), traffic);

    const auto dumped = work_file(counted.mount, "game.nes");
    ASSERT_TRUE(dumped) << out;
    expect_nes_dump(*dumped, image, dumped_header(234, size.kib, size.kib, false, false), out);
    EXPECT_EQ(report_value(out, "Mapper"), "234 (Maxi 15)") << out;
    EXPECT_NE(report_value(out, "Board").find(std::string(size.answer) == "game.nes" ? "found by probing" : "as answered"),
              std::string::npos)
        << out;
    EXPECT_EQ(report_value(out, "Mirroring"), "set by the mapper") << out;
    EXPECT_EQ(report_value(out, "Device"), traffic) << out;
    EXPECT_EQ(report_value(out, "Resets").substr(0, 3), std::to_string(size.resets) + ":") << out;
}

INSTANTIATE_TEST_SUITE_P(Sizes, Maxi15Dump, ::testing::Values(Size{"prg_512k_chr_512k", 512, 17, "234 game.nes"},
                                                              Size{"prg_1024k_chr_1024k", 1024, 32, "234 game.nes"},
                                                              Size{"found_512k_chr_512k", 512, 17, "game.nes"}),
                         test_cases::ByName());

struct Refusal {
    const char* name;
    Library library;
    std::vector<std::string> devsim_options;
    std::string answers;  // after the dump's answer
    const char* says;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class Maxi15Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Maxi15Refused, WritesNothingAndSaysWhy) {
    REQUIRE_FUSE();
    const Refusal& r = GetParam();
    DevsimMount mount(maxi15_image(512, r.library), "cart.nes", r.devsim_options);
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);

    const std::string out = run_session(*linux_program(), mount, dump_command("nes.lua", "234 game.nes") + r.answers);

    EXPECT_FALSE(work_file(mount, "game.nes")) << out;
    EXPECT_NE(out.find(r.says), std::string::npos) << out;
    EXPECT_NE(out.find("Nothing was written."), std::string::npos) << out;
}

const Refusal kRefusals[] = {
    {"no_byte_holds_bank_0", Library::zeros, {}, "",
     "The menu's bank (PRG bank 0) past its bank library cannot be reached: no byte of the library at FF80-FF9F"
     " has bit 4"},
    {"no_byte_lets_a_bank_through", Library::no_odd_nina, {}, "",
     "PRG ROM bank 9 (32 KiB banks) cannot be reached: no byte of the menu's bank library (FF80-FF9F) lets the"
     " value 09 through a write."},
    // The emulator cannot take a cartridge out: put back, it is still locked.
    {"init_keeps_the_cartridge_and_it_is_not_put_back", Library::erased, {"--init-keeps-cartridge"}, "q\n",
     "the cartridge was not taken out and put back"},
    {"init_keeps_the_cartridge_and_the_input_ends", Library::erased, {"--init-keeps-cartridge"}, "",
     "the cartridge was not taken out and put back"},
    {"init_keeps_the_cartridge_put_back_still_locked", Library::erased, {"--init-keeps-cartridge"}, "\n\n",
     "the Maxi 15's bank register did not reset."},
};

INSTANTIATE_TEST_SUITE_P(Cases, Maxi15Refused, ::testing::ValuesIn(kRefusals),
                         test_cases::ByName());

}  // namespace
