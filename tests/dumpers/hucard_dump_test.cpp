// pce.lua against emulated HuCards: each size the card space lays out its
// own way, and the large card behind its bank port, dumped and compared byte
// for byte with the card's ROM.

#include <gtest/gtest.h>

#include "dump_session.h"
#include "test_images.h"

using devsim_test::DevsimMount;

namespace {

class HuCardDump : public ::testing::TestWithParam<uint32_t> {};

TEST_P(HuCardDump, ImageEqualsTheCard) {
    REQUIRE_FUSE();
    const uint32_t kib = GetParam();
    const std::vector<uint8_t> rom = devsim_test::make_hucard(kib);
    CountedMount counted(rom, "card.pce");
    const DevsimMount& mount = counted.mount;
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);

    std::string traffic;
    const std::string out = run_counted(*linux_program(), counted, dump_command("pce.lua", "game.pce"), traffic);

    const auto dumped = work_file(mount, "game.pce");
    ASSERT_TRUE(dumped) << out;
    ASSERT_EQ(dumped->size(), rom.size()) << out;
    EXPECT_TRUE(*dumped == rom) << "the dump differs from the card\n" << out;
    EXPECT_EQ(report_value(out, "HuCard").substr(0, std::to_string(kib).size() + 4), std::to_string(kib) + " KiB");
    EXPECT_EQ(report_value(out, "CRC-32"), crc_text(rom)) << out;
    EXPECT_EQ(report_value(out, "Device"), traffic) << out;
}

// Repeated (128, 256, 512), split (384), three quarters (768), the whole
// space (1024) and the banked 2.5 MiB card.
INSTANTIATE_TEST_SUITE_P(Sizes, HuCardDump, ::testing::Values(128u, 256u, 384u, 512u, 768u, 1024u, 2560u),
                         [](const auto& info) { return std::to_string(info.param) + "k"; });

}  // namespace
