// The scripts on each program this build made (the Linux one, and the
// Windows one under Wine where present): run from a folder that holds only
// the script, they find their modules beside the program whatever the
// system's path separator, and put the new image in place of an older one
// (the Windows engine's rename does not replace a file). Their output, a
// pipe here, is whole lines.

#include <gtest/gtest.h>

#include "dump_session.h"
#include "test_images.h"

using devsim_test::DevsimMount;

namespace {

// Output that is no console gets no progress line (its carriage returns
// would stay), and the answer after its question, so what follows starts a
// line of its own.
void expect_whole_lines(const std::string& out, const std::string& answered) {
    EXPECT_EQ(out.find('\r'), std::string::npos) << out;
    EXPECT_NE(out.find("\n" + answered + "\n"), std::string::npos) << out;
}

TEST(EveryProgram, DumpsACartridgeAndACard) {
    REQUIRE_FUSE();
    const std::vector<uint8_t> cartridge = devsim_test::make_ines(4, 128, 128, true);
    const std::vector<uint8_t> card = devsim_test::make_hucard(384);
    for (const auto& runner : every_program()) {
        SCOPED_TRACE(runner->name());
        {
            DevsimMount mount(cartridge, "cart.nes");
            ASSERT_TRUE(mount.ok()) << mount.error();
            copy_scripts(mount);
            devsim_test::write_bytes(mount.work() + "/game.nes", std::vector<uint8_t>(0x4000, 0x55));
            // The older image holds something else: replaced on y.
            const std::string out = run_session(*runner, mount, dump_command("nes.lua", "4 game.nes") + "y\n");
            expect_whole_lines(out, "[Mapper] [file] [h|v]: 4 game.nes");
            expect_whole_lines(out, "game.nes exists (16384 bytes, CRC-32 " +
                                        crc_text(std::vector<uint8_t>(0x4000, 0x55)) + "): replace it? [y/n] y");
            const auto dumped = work_file(mount, "game.nes");
            ASSERT_TRUE(dumped) << out;
            expect_nes_dump(*dumped, cartridge, dumped_header(4, 128, 128, true, false), out);
        }
        {
            // A board named, not numbered, with RAM in four banks.
            devsim_test::Nes2Extras ewrom;
            ewrom.prg_nvram = 0x8000;
            DevsimMount mount(devsim_test::make_nes2(5, 256, 128, ewrom), "cart.nes");
            ASSERT_TRUE(mount.ok()) << mount.error();
            copy_scripts(mount);
            const std::string out = run_session(*runner, mount,
                                                dump_command("nes.lua", "EWROM game.nes") +
                                                    dump_command("sram.lua", "backup game.sav MMC5"));
            expect_whole_lines(out, "backup|restore file [mapper]: backup game.sav MMC5");
            const auto dumped = work_file(mount, "game.nes");
            ASSERT_TRUE(dumped) << out;
            Nes2Header header = dumped_header(5, 256, 128, true, false);
            header.prg_nvram = 0x8000;
            expect_nes_dump(*dumped, devsim_test::make_ines(5, 256, 128, true), header, out);
            const auto save = work_file(mount, "game.sav");
            ASSERT_TRUE(save) << out;
            EXPECT_EQ(save->size(), 0x8000u) << out;
        }
        {
            DevsimMount mount(card, "card.pce");
            ASSERT_TRUE(mount.ok()) << mount.error();
            copy_scripts(mount);
            const std::string out = run_session(*runner, mount, dump_command("pce.lua", "game.pce"));
            expect_whole_lines(out, "File: game.pce");
            const auto dumped = work_file(mount, "game.pce");
            ASSERT_TRUE(dumped) << out;
            EXPECT_TRUE(*dumped == card) << out;
        }
    }
}

}  // namespace
