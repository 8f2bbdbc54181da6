// A restore puts another save over the one on the cartridge: that one is
// read first and kept beside the file, both CRC-32s are shown, and only a y
// writes. A restore that stops part way says which parts are new, which
// old, and where the older save is kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "case_names.h"
#include "dump_session.h"
#include "files.h"
#include "temp_dir.h"
#include "test_images.h"

using devsim_test::DevsimMount;

namespace {

std::string a_save(size_t size, int seed) {
    std::string save(size, '\0');
    for (size_t i = 0; i < size; ++i) save[i] = static_cast<char>(seed + i * 13 + (i >> 8));
    return save;
}

// The files named NAME.before-restore-YYYYMMDD-HHMMSS.sav in the folder.
std::vector<std::string> copies_before_restore(const DevsimMount& mount, const std::string& stem) {
    std::vector<std::string> names;
    const std::regex form(stem + "\\.before-restore-\\d{8}-\\d{6}\\.sav");
    for (const std::string& name : folder_names(mount.work()))
        if (std::regex_match(name, form)) names.push_back(name);
    return names;
}

struct Restore {
    const char* name;
    const char* file;     // what is restored: new.sav, or old.sav, the same save
    const char* answer;   // the line after the question; nullptr: the input ends
    bool written;         // the cartridge holds new.sav afterwards
    const char* says;     // part of what the script says
};

class RestoreOverASave : public ::testing::TestWithParam<Restore> {};

// The cartridge holds old.sav; after the restore it holds what the answer
// chose, and the copy beside the file is old.sav, byte for byte.
TEST_P(RestoreOverASave, KeepsACopyAndWritesOnlyOnYes) {
    REQUIRE_FUSE();
    const Restore& r = GetParam();
    DevsimMount mount(devsim_test::make_ines(0, 32, 8, true), "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);
    const std::string older = a_save(0x2000, 1), newer = a_save(0x2000, 2);
    write_file(mount.work() + "/old.sav", older);
    write_file(mount.work() + "/new.sav", newer);

    std::string input = "w 6000 2000 old.sav\n" + dump_command("sram.lua", std::string("restore ") + r.file + " 0");
    if (r.answer) input += std::string(r.answer) + "\n";
    const std::string out = run_session(*linux_program(), mount, input);
    run_session(*linux_program(), mount, "d 6000 2000 after.bin\n");

    EXPECT_NE(out.find(r.says), std::string::npos) << out;
    EXPECT_EQ(read_file(mount.work() + "/after.bin"), r.written ? newer : older) << out;
    const std::string stem = std::string(r.file).substr(0, 3);
    const std::vector<std::string> copies = copies_before_restore(mount, stem);
    if (std::string(r.file) == "old.sav") {
        EXPECT_TRUE(copies.empty()) << out;
        return;
    }
    ASSERT_EQ(copies.size(), 1u) << out;
    EXPECT_EQ(read_file(mount.work() + "/" + copies[0]), older);
    EXPECT_NE(out.find("On the cartridge  CRC-32 " + crc_text({older.begin(), older.end()}) + ", kept in " +
                       copies[0] + "\nnew.sav           CRC-32 " + crc_text({newer.begin(), newer.end()}) +
                       "\nWrite new.sav over the save on the cartridge? [y/n] "),
              std::string::npos)
        << out;
}

const Restore kRestores[] = {
    {"yes_writes", "new.sav", "y", true, "Restored  battery RAM at 6000-7FFF from new.sav, read back the same"},
    {"no_keeps", "new.sav", "n", false, "Restored  nothing: battery RAM at 6000-7FFF keeps its save"},
    {"anything_else_keeps", "new.sav", "yes please", false, "keeps its save"},
    {"end_of_input_keeps", "new.sav", nullptr, false, "keeps its save"},
    {"the_same_save_writes_nothing", "old.sav", nullptr, false,
     "Restored  nothing: battery RAM at 6000-7FFF already holds old.sav"},
};

INSTANTIATE_TEST_SUITE_P(Answers, RestoreOverASave, ::testing::ValuesIn(kRestores),
                         test_cases::ByName());

struct Board {
    const char* name;
    std::vector<uint8_t> image;
    const char* answer;
    size_t save;
    std::vector<std::string> parts;  // as the message names them, in order
    // Pulled out after each count of reads from a whole restore's reads
    // less most_before_end to its reads less least_before_end: the restore's
    // writes and read-backs come last.
    int most_before_end, least_before_end;
};

class RestoreStoppedPartWay : public ::testing::TestWithParam<Board> {};

// The reads of the memory image a restore of in.sav makes, answered y, as
// the emulator counts them from its mount.
int reads_of_a_whole_restore(const Board& b) {
    TempDir dir;
    const std::string stats = dir.file("stats");
    DevsimMount mount(b.image, "cart.nes", {"--stats", stats});
    if (!mount.ok()) return 0;
    copy_scripts(mount);
    write_file(mount.work() + "/in.sav", a_save(b.save, 3));
    run_session(*linux_program(), mount, dump_command("sram.lua", std::string("restore in.sav ") + b.answer) + "y\n");
    const std::string counters = read_file(stats);
    const size_t at = counters.find("reads ");
    return at == std::string::npos ? 0 : std::stoi(counters.substr(at + 6));
}

// For every point the dumper may be pulled out during the writes, the
// message lists each part: the file's before the one it stopped in, the
// older save's after; and the older save is kept whole.
TEST_P(RestoreStoppedPartWay, SaysWhatTheCartridgeHoldsAndWhereTheOlderSaveIs) {
    REQUIRE_FUSE();
    const Board& b = GetParam();
    std::vector<bool> stopped_in(b.parts.size(), false);
    const int whole = reads_of_a_whole_restore(b);
    ASSERT_GT(whole, b.most_before_end);
    for (int reads = whole - b.most_before_end; reads <= whole - b.least_before_end; ++reads) {
        SCOPED_TRACE("pulled out after " + std::to_string(reads) + " reads");
        DevsimMount mount(b.image, "cart.nes", {"--eject-after", std::to_string(reads)});
        ASSERT_TRUE(mount.ok()) << mount.error();
        copy_scripts(mount);
        write_file(mount.work() + "/in.sav", a_save(b.save, 3));

        const std::string out =
            run_session(*linux_program(), mount, dump_command("sram.lua", std::string("restore in.sav ") + b.answer) + "y\n");

        const size_t told = out.find("The restore stopped part way; the cartridge now:\n");
        if (told == std::string::npos) continue;
        const std::vector<std::string> copies = copies_before_restore(mount, "in");
        ASSERT_EQ(copies.size(), 1u) << out;
        EXPECT_NE(out.find("The save it held before is in " + copies[0] +
                           ": restore that when the dumper answers again."),
                  std::string::npos)
            << out;
        EXPECT_EQ(read_file(mount.work() + "/" + copies[0]).size(), b.save);
        std::string expected;
        size_t at = std::string::npos;
        for (size_t i = 0; i < b.parts.size(); ++i) {
            if (out.find("  " + b.parts[i] + " may hold some of each", told) != std::string::npos) at = i;
        }
        ASSERT_NE(at, std::string::npos) << out;
        stopped_in[at] = true;
        for (size_t i = 0; i < b.parts.size(); ++i) {
            expected += "  " + b.parts[i] +
                        (i < at    ? " holds in.sav's bytes\n"
                         : i == at ? " may hold some of each, in.sav's and the older save's\n"
                                   : " holds the older save, as it was\n");
        }
        EXPECT_NE(out.find(expected, told), std::string::npos) << out;
    }
    for (size_t i = 0; i < b.parts.size(); ++i) EXPECT_TRUE(stopped_in[i]) << b.parts[i] << " never seen stopped in";
}

devsim_test::Nes2Extras sxrom() {
    devsim_test::Nes2Extras extras;
    extras.prg_nvram = 0x8000;
    return extras;
}

const Board kBoards[] = {
    {"sxrom", devsim_test::make_nes2(1, 512, 0, sxrom()), "SXROM", 0x8000,
     {"RAM bank 0", "RAM bank 1", "RAM bank 2", "RAM bank 3"}, 8, 0},
    {"nrom_8k", devsim_test::make_ines(0, 32, 8, true), "0", 0x2000, {"battery RAM at 6000"}, 3, 0},
    // Its pages being written: the read-back after them takes a thousand
    // reads, a bit each.
    {"x24c01", devsim_test::make_ines(159, 128, 128, true), "159", 0x80, {"X24C01 EEPROM"}, 1040, 1040},
};

INSTANTIATE_TEST_SUITE_P(Boards, RestoreStoppedPartWay, ::testing::ValuesIn(kBoards),
                         test_cases::ByName());

}  // namespace
