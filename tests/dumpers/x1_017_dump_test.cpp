// The X1-017 dumped in the mask ROM's bank order (mapper 552) whichever form
// the emulator was given, and in mapper 82's order with the old header.

#include <gtest/gtest.h>

#include "dump_session.h"
#include "test_images.h"
#include "x1_017_order.h"

using devsim_test::DevsimMount;

namespace {

struct Form {
    const char* name;
    bool served_as_552;  // else the mapper 82 image
    const char* answer;
    bool ines1;          // the old header asked for: the 82 form comes out
};

// The cartridge's contents in each order: the 82 image made by the test
// helpers, and the same ROM turned.
std::vector<uint8_t> image_82() { return devsim_test::make_ines(82, 128, 128, true); }

std::vector<uint8_t> image_552() {
    std::vector<uint8_t> image = x1_017_other_order(image_82());
    devsim_test::Nes2Extras extras;
    std::vector<uint8_t> file = devsim_test::make_nes2(552, 128, 128, extras);
    std::copy(image.begin() + 16, image.end(), file.begin() + 16);
    file[6] |= 0x02;
    return file;
}

class X1017Dump : public ::testing::TestWithParam<Form> {};

TEST_P(X1017Dump, ComesOutInTheOrderAsked) {
    REQUIRE_FUSE();
    const Form& f = GetParam();
    DevsimMount mount(f.served_as_552 ? image_552() : image_82(), "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);

    const std::string out = run_session(*linux_program(), mount,
                                        dump_command("nes.lua", std::string(f.answer) + (f.ines1 ? " ines1" : "")));

    const auto dumped = work_file(mount, "game.nes");
    ASSERT_TRUE(dumped) << out;
    if (f.ines1) {
        EXPECT_TRUE(*dumped == image_82()) << out;
        EXPECT_EQ(report_value(out, "Header"), "iNES, mapper 82") << out;
        EXPECT_EQ(report_value(out, "Bank order"), "mapper 82's, as emulators without mapper 552 expect") << out;
    } else {
        Nes2Header header = dumped_header(552, 128, 128, true, false);
        expect_nes_dump(*dumped, image_552(), header, out);
        EXPECT_EQ(report_value(out, "Mapper"), "552 (X1-017)") << out;
    }
    EXPECT_EQ(report_value(out, "Mirroring"), "set by the mapper") << out;
}

const Form kForms[] = {
    {"image_82_answer_82", false, "82 game.nes", false},
    {"image_552_answer_chip", true, "X1-017 game.nes", false},
    {"image_82_old_header", false, "X1-017 game.nes", true},
    {"image_552_old_header", true, "552 game.nes", true},
};

INSTANTIATE_TEST_SUITE_P(Forms, X1017Dump, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

// Mapper 82 reaches 128 KiB: a larger chip asked for in its order is
// turned down, with the way that works.
TEST(X1017Dump, LargerThanMapper82ReachesIsTurnedDown) {
    REQUIRE_FUSE();
    DevsimMount mount(devsim_test::make_nes2(552, 512, 256, devsim_test::Nes2Extras{}), "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);

    const std::string out = run_session(*linux_program(), mount, dump_command("nes.lua", "82 game.nes ines1"));

    EXPECT_NE(out.find("The PRG ROM is larger than 128 KiB, more than mapper 82 reaches."), std::string::npos) << out;
    EXPECT_FALSE(work_file(mount, "game.nes")) << out;
}

}  // namespace
