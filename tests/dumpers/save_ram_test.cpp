// Battery RAM: sram.lua's backup and restore, and the dump that must leave
// a save as it found it although its RAM test writes over the first bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "case_names.h"
#include "dump_session.h"
#include "files.h"
#include "test_images.h"

using devsim_test::DevsimMount;

namespace {

// A restore answered y at its question.
std::string restore_command(const std::string& answer) {
    return dump_command("sram.lua", "restore " + answer) + "y\n";
}

// A save with no run of equal bytes, so a shifted or partial copy shows.
std::vector<uint8_t> a_save(size_t size = 0x2000) {
    std::vector<uint8_t> save(size);
    for (size_t i = 0; i < save.size(); ++i) save[i] = static_cast<uint8_t>((i * 37 + (i >> 8) * 11 + 5) & 0xFF);
    return save;
}

struct BatteryBoard {
    const char* name;
    int mapper;
    const char* answer;  // the board as the user names it
    uint32_t prg_kib;
    uint32_t chr_kib;
    int submapper;
    uint32_t prg_ram;    // RAM on the board beside the battery-backed part
    uint32_t prg_nvram;  // 0 with prg_ram 0: the iNES battery bit, 8 KiB
    size_t save;         // bytes the .sav holds
    // PRG RAM the dump's header gives, when not the whole save: a save
    // inside the mapper chip is no RAM the dump finds at 6000 (-1: the
    // save's size; a serial EEPROM's is its own).
    int header_ram = -1;
};
void PrintTo(const BatteryBoard& c, std::ostream* os) { *os << c.name; }

// The image the emulator serves: a NES 2.0 header where the board needs
// its variant or RAM sizes told.
std::vector<uint8_t> served(const BatteryBoard& b, const std::vector<uint8_t>& image) {
    if (b.submapper == 0 && b.prg_ram == 0 && b.prg_nvram == 0 && b.mapper <= 255) return image;
    devsim_test::Nes2Extras extras;
    extras.submapper = b.submapper;
    extras.prg_ram = b.prg_ram;
    extras.prg_nvram = b.prg_nvram;
    std::vector<uint8_t> file = devsim_test::make_nes2(b.mapper, b.prg_kib, b.chr_kib, extras);
    file[6] |= 0x02;  // the battery bit the iNES image has
    return file;
}

// Restores in.sav, dumps to game.nes and backs up to out.sav, each answer
// after its file ("" for none).
std::string restore_dump_backup(const DevsimMount& mount, const std::string& board) {
    const std::string m = board.empty() ? "" : " " + board;
    return run_session(*linux_program(), mount,
                       restore_command("in.sav" + m) +
                           dump_command("nes.lua", (board.empty() ? "" : board + " ") + "game.nes") +
                           dump_command("sram.lua", "backup out.sav" + m));
}

class SaveRoundTrip : public ::testing::TestWithParam<BatteryBoard> {};

// Restore, dump the whole cartridge, back up, with ANSWER given each time
// ("" lets the scripts find the board): the backup must be the save put in.
// Hands back what the dump wrote, with the script output and the image.
struct RoundTrip {
    std::string out;
    std::vector<uint8_t> image;
    std::optional<std::vector<uint8_t>> dumped;
};

RoundTrip round_trip(const BatteryBoard& b, const std::string& answer) {
    RoundTrip r;
    r.image = devsim_test::make_ines(b.mapper, b.prg_kib, b.chr_kib, true);
    DevsimMount mount(served(b, r.image), "cart.nes");
    EXPECT_TRUE(mount.ok()) << mount.error();
    if (!mount.ok()) return r;
    copy_scripts(mount);
    const std::vector<uint8_t> save = a_save(b.save);
    devsim_test::write_bytes(mount.work() + "/in.sav", save);

    r.out = restore_dump_backup(mount, answer);

    const auto backup = work_file(mount, "out.sav");
    EXPECT_TRUE(backup && *backup == save) << r.out;
    r.dumped = work_file(mount, "game.nes");
    EXPECT_TRUE(r.dumped) << r.out;
    return r;
}

// Restore, dump the whole cartridge, back up, the board answered each time:
// the backup is the save put in, and the dump is the cartridge.
void answered_round_trip(const BatteryBoard& b) {
    REQUIRE_FUSE();
    const RoundTrip r = round_trip(b, b.answer);
    if (!r.dumped) return;
    const std::string& out = r.out;
    const auto& dumped = r.dumped;
    const std::vector<uint8_t>& image = r.image;
    // Every byte of RAM the dump finds is kept by the battery as far as the
    // header can tell.
    Nes2Header header = dumped_header(b.mapper, b.prg_kib, b.chr_kib, true, false);
    header.submapper = reported_submapper(out);
    header.prg_nvram = static_cast<uint32_t>(b.header_ram >= 0 ? static_cast<size_t>(b.header_ram) : b.save);
    expect_nes_dump(*dumped, image, header, out);
}

TEST_P(SaveRoundTrip, SaveGoesInSurvivesADumpAndComesBackOut) { answered_round_trip(GetParam()); }

// Restore, dump and back up with no board answered: whatever the probes
// wrote to find the board, the save comes back out as it went in (Namco
// 163's chip RAM and the EEPROMs included), and the dump is the
// cartridge's ROM.
TEST_P(SaveRoundTrip, SaveSurvivesFindingTheBoard) {
    REQUIRE_FUSE();
    const RoundTrip r = round_trip(GetParam(), "");
    if (!r.dumped) return;
    const std::string& out = r.out;
    const auto& dumped = r.dumped;
    const std::vector<uint8_t>& image = r.image;
    EXPECT_TRUE(dumped->size() == image.size() && std::equal(dumped->begin() + 16, dumped->end(), image.begin() + 16))
        << out;
}

// The boards that keep saves: none (plain RAM), MMC1 with one to four RAM
// banks, MMC3 and MMC6, MMC5 with one chip, two chips and four banks, MMC4
// and TxSROM.
const BatteryBoard kBatteryBoards[] = {
    {"mapper_0", 0, "0", 32, 8, 0, 0, 0, 0x2000},
    {"mapper_1", 1, "1", 128, 8, 0, 0, 0, 0x2000},
    {"sorom", 1, "SOROM", 256, 0, 0, 0x2000, 0x2000, 0x4000},
    {"sxrom", 1, "SXROM", 512, 0, 0, 0, 0x8000, 0x8000},
    {"mapper_4", 4, "4", 128, 8, 0, 0, 0, 0x2000},
    {"mmc6", 4, "MMC6", 256, 128, 1, 0, 0x400, 0x400},
    {"mmc6_answered_4", 4, "4", 256, 128, 1, 0, 0x400, 0x400},
    {"mmc5_ekrom", 5, "EKROM", 256, 128, 0, 0, 0x2000, 0x2000},
    {"mmc5_etrom", 5, "ETROM", 256, 128, 0, 0x2000, 0x2000, 0x4000},
    {"mmc5_ewrom", 5, "EWROM", 256, 128, 0, 0, 0x8000, 0x8000},
    {"mmc4", 10, "10", 128, 64, 0, 0, 0, 0x2000},
    {"tksrom", 118, "TKSROM", 256, 128, 0, 0, 0, 0x2000},
    // The Japanese makers' boards: RAM behind a chip's enable, keys or
    // write protect; the Namco 163's save also holds its chip's 128 bytes;
    // Bandai's LZ93D50 keeps it in a serial EEPROM.
    {"vrc4c", 21, "21", 128, 128, 2, 0, 0x2000, 0x2000},
    {"vrc6", 24, "VRC6", 128, 128, 0, 0, 0, 0x2000},
    {"vrc7", 85, "85", 128, 128, 2, 0, 0x2000, 0x2000},
    {"namco163", 19, "163", 128, 128, 0, 0, 0x2000, 0x2080, 0x2000},
    {"namco175", 210, "175", 128, 128, 1, 0, 0x800, 0x800},
    {"sunsoft4", 68, "68", 128, 128, 0, 0, 0, 0x2000},
    {"fme7", 69, "FME-7", 128, 128, 0, 0, 0, 0x2000},
    {"bandai153", 153, "153", 512, 0, 0, 0, 0, 0x2000},
    {"ss88006", 18, "SS88006", 128, 128, 0, 0, 0, 0x2000},
    {"x1_005", 80, "X1-005", 128, 128, 0, 0, 0, 0x80},
    {"x1_017", 552, "X1-017", 128, 128, 0, 0, 0, 0x1400, 0x2000},
    {"lz93d50_24c02", 16, "LZ93D50", 256, 256, 5, 0, 0x100, 0x100},
    {"bandai_16_24c02", 16, "16", 128, 128, 0, 0, 0x100, 0x100},
    {"lz93d50_x24c01", 159, "159", 128, 128, 0, 0, 0x80, 0x80},
    // NES-EVENT's RAM behind an MMC1; the Datach game cartridge's own
    // X24C01, on its own clock line.
    {"nes_event", 105, "NES-EVENT", 256, 0, 0, 0, 0, 0x2000},
    {"datach_x24c01", 157, "Datach", 128, 0, 0, 0, 0x80, 0x80},
};

INSTANTIATE_TEST_SUITE_P(Boards, SaveRoundTrip, ::testing::ValuesIn(kBatteryBoards),
                         test_cases::ByName());

// A save of the wrong size for a board with RAM banks: refused, and every
// bank, including the bytes the bank search wrote through, as it was.
TEST(SaveRam, BankedRamRefusesASaveOfOneBank) {
    REQUIRE_FUSE();
    devsim_test::Nes2Extras sxrom;
    sxrom.prg_nvram = 0x8000;
    DevsimMount mount(devsim_test::make_nes2(1, 512, 0, sxrom), "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);
    const std::vector<uint8_t> save = a_save(0x8000);
    devsim_test::write_bytes(mount.work() + "/in.sav", save);
    devsim_test::write_bytes(mount.work() + "/short.sav", a_save(0x2000));

    const std::string out = run_session(*linux_program(), mount,
                                        restore_command("in.sav SXROM") +
                                            dump_command("sram.lua", "restore short.sav SXROM") +
                                            dump_command("sram.lua", "backup out.sav SXROM"));

    EXPECT_NE(out.find("short.sav is not a 32 KiB save (32768 bytes)."), std::string::npos) << out;
    const auto backup = work_file(mount, "out.sav");
    ASSERT_TRUE(backup) << out;
    EXPECT_TRUE(*backup == save) << out;
}

// A Namco 163 board without PRG RAM keeps its save in the chip's 128 bytes
// alone: the .sav holds just those, and a dump between leaves them. The
// dump cannot tell that RAM is battery-backed, so only the ROM is compared.
TEST(SaveRam, Namco163ChipRamAloneRoundTrips) {
    REQUIRE_FUSE();
    devsim_test::Nes2Extras extras;
    extras.submapper = 2;
    DevsimMount mount(devsim_test::make_nes2(19, 128, 128, extras), "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);
    const std::vector<uint8_t> save = a_save(0x80);
    devsim_test::write_bytes(mount.work() + "/in.sav", save);

    const std::string out = restore_dump_backup(mount, "163");

    const auto backup = work_file(mount, "out.sav");
    ASSERT_TRUE(backup) << out;
    EXPECT_TRUE(*backup == save) << out;
    const std::vector<uint8_t> image = devsim_test::make_ines(19, 128, 128, false);
    const auto dumped = work_file(mount, "game.nes");
    ASSERT_TRUE(dumped) << out;
    EXPECT_TRUE(std::equal(image.begin() + 16, image.end(), dumped->begin() + 16, dumped->end())) << out;
}

// A Namco 163 save is the board's RAM and the chip's own 128 bytes: a save
// of the RAM alone is refused with the sum spelled out.
TEST(SaveRam, Namco163SaysWhatItsSaveHolds) {
    REQUIRE_FUSE();
    DevsimMount mount(devsim_test::make_ines(19, 128, 128, true), "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);
    devsim_test::write_bytes(mount.work() + "/in.sav", a_save(0x2000));

    const std::string out = run_session(*linux_program(), mount, dump_command("sram.lua", "restore in.sav 163"));

    EXPECT_NE(out.find("in.sav is not a save of 8320 bytes"
                       " (8 KiB of RAM at 6000 and the Namco 163 RAM's 128 bytes).\n"),
              std::string::npos)
        << out;
}

// Written and read back with the console's own commands, so the scripts'
// RAM switching plays no part in what is compared.
TEST(SaveRam, DumpLeavesTheSaveAsItWas) {
    REQUIRE_FUSE();
    DevsimMount mount(devsim_test::make_ines(0, 32, 8, true), "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);
    const std::vector<uint8_t> save = a_save();
    devsim_test::write_bytes(mount.work() + "/in.sav", save);

    const std::string out = run_session(*linux_program(), mount,
                                        "w 6000 2000 in.sav\n" + dump_command("nes.lua", "0 game.nes") +
                                            "d 6000 2000 after.sav\n");

    const auto after = work_file(mount, "after.sav");
    ASSERT_TRUE(after) << out;
    EXPECT_TRUE(*after == save) << out;
    EXPECT_NE(report_value(out, "PRG RAM"), "none") << out;
}

// The RAM tests probe memory that takes writes (battery RAM at 0x6000, CHR
// RAM at 0) and leave the bytes they found there.
TEST(SaveRam, RamTestsPutBackWhatTheyFound) {
    REQUIRE_FUSE();
    DevsimMount mount(devsim_test::make_ines(0, 32, 0, true), "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    const std::string save = "A0A1A2A3A4A5A6A7A8A9";
    const std::string tiles = "50515253545556575859";
    write_file(mount.work() + "/t.lua",
               "fd_CpuWriteAscii(0x6000, '" + save + "')\nfd_PpuWriteAscii(0, '" + tiles + "')\n"
               "print(fd_CheckSRAM(), fd_CheckVROM())\n"
               "print(select(2, fd_CpuReadAscii(0x6000, 10)), select(2, fd_PpuReadAscii(0, 10)))\n");

    const std::string out = run_session(*linux_program(), mount, "do t.lua\n");

    EXPECT_NE(out.find("-1\t0\n" + save + "\t" + tiles + "\n"), std::string::npos) << out;
}

struct Refusal {
    const char* name;
    bool prg_ram;               // the cartridge has RAM at 0x6000
    std::vector<uint8_t> file;  // in.sav before the run; empty: none
    const char* answer;
    const char* message;        // part of what the script says
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class SaveRefused : public ::testing::TestWithParam<Refusal> {};

// Nothing reaches the RAM and no file is left behind.
TEST_P(SaveRefused, RamAndFilesStayAsTheyWere) {
    REQUIRE_FUSE();
    const Refusal& r = GetParam();
    DevsimMount mount(devsim_test::make_ines(4, 128, 8, r.prg_ram), "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);
    const std::vector<uint8_t> save = a_save();
    devsim_test::write_bytes(mount.work() + "/keep.sav", save);
    if (!r.file.empty()) devsim_test::write_bytes(mount.work() + "/in.sav", r.file);

    const std::string out = run_session(*linux_program(), mount,
                                        restore_command("keep.sav 4") +
                                            dump_command("sram.lua", r.answer) +
                                            dump_command("sram.lua", "backup after.sav 4"));

    EXPECT_NE(out.find(r.message), std::string::npos) << out;
    EXPECT_FALSE(work_file(mount, "out.sav")) << out;
    if (r.prg_ram) {
        const auto after = work_file(mount, "after.sav");
        ASSERT_TRUE(after) << out;
        EXPECT_TRUE(*after == save) << out;
    }
}

const Refusal kRefusals[] = {
    {"short_file", true, std::vector<uint8_t>(0x1000, 0xAA), "restore in.sav 4", "is not an 8 KiB save"},
    {"long_file", true, std::vector<uint8_t>(0x2001, 0xAA), "restore in.sav 4", "is not an 8 KiB save"},
    {"missing_file", true, {}, "restore in.sav 4", "Cannot open in.sav"},
    {"no_ram_on_the_board", false, {}, "backup out.sav 4", "No RAM answers at 6000"},
};

INSTANTIATE_TEST_SUITE_P(Answers, SaveRefused, ::testing::ValuesIn(kRefusals),
                         test_cases::ByName());

// Racermate keeps the rider's data in the battery half of its CHR RAM, not
// at 0x6000: sram.lua backs up those 32 KiB, a dump leaves them, and the
// dump's header has both halves of the CHR RAM.
TEST(SaveRam, RacermateBatteryChrRamRoundTrips) {
    REQUIRE_FUSE();
    const std::vector<uint8_t> image = devsim_test::make_ines(168, 64, 0, true);
    DevsimMount mount(image, "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);
    const std::vector<uint8_t> save = a_save(0x8000);
    devsim_test::write_bytes(mount.work() + "/in.sav", save);

    const std::string out = run_session(*linux_program(), mount,
                                        restore_command("in.sav 168") +
                                            dump_command("nes.lua", "168 game.nes") +
                                            dump_command("sram.lua", "backup out.sav 168"));

    const auto backup = work_file(mount, "out.sav");
    ASSERT_TRUE(backup) << out;
    EXPECT_TRUE(*backup == save) << out;
    const auto dumped = work_file(mount, "game.nes");
    ASSERT_TRUE(dumped) << out;
    Nes2Header header = dumped_header(168, 64, 0, true, false);
    header.prg_nvram = 0;
    header.chr_ram = 0x8000;
    header.chr_nvram = 0x8000;
    expect_nes_dump(*dumped, image, header, out);
}

// A Datach game without an EEPROM of its own: nothing is backed up, and
// the user learns where such games keep their saves.
TEST(SaveRam, DatachCartridgeWithoutEepromSaysWhereSavesAre) {
    REQUIRE_FUSE();
    DevsimMount mount(devsim_test::make_ines(157, 128, 0, false), "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);

    const std::string out = run_session(*linux_program(), mount, dump_command("sram.lua", "backup out.sav Datach"));

    EXPECT_NE(out.find("No X24C01 (cartridge) EEPROM answers (Datach games keep their saves in the Datach unit's own "
                       "EEPROM; only Battle Rush has one of its own)."),
              std::string::npos)
        << out;
    EXPECT_FALSE(work_file(mount, "out.sav")) << out;
}

}  // namespace

namespace {

struct EepromMismatch {
    const char* name;
    int mapper;                // the cartridge's: 16 holds a 24C02, 159 an X24C01
    size_t size;               // the EEPROM's bytes
    const char* right;         // the answer for its chip
    const char* wrong;         // an answer for the other chip
    const char* message;
};

class EepromOfTheOtherKind : public ::testing::TestWithParam<EepromMismatch> {};

// Each chip takes the other's traffic as writes (0xA0 is an X24C01 write at
// 0x50; X24C01 address bytes reach a 24C02 as device bytes). Named as the
// other chip, in a backup, a restore and a dump, the board is caught by
// read traffic alone and, declined, the EEPROM holds the same bytes,
// compared whole.
TEST_P(EepromOfTheOtherKind, IsRefusedAndLeftByteForByte) {
    REQUIRE_FUSE();
    const EepromMismatch& e = GetParam();
    DevsimMount mount(devsim_test::make_ines(e.mapper, 128, 128, true), "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);
    const std::vector<uint8_t> save = a_save(e.size);
    devsim_test::write_bytes(mount.work() + "/in.sav", save);
    // A save of the size the wrong answer expects, so the restore gets as far as the EEPROM.
    devsim_test::write_bytes(mount.work() + "/other.sav", a_save(e.size == 0x80 ? 0x100 : 0x80));
    const std::string right = std::string(" ") + e.right;
    const std::string wrong = std::string(" ") + e.wrong;

    // Each wrong answer is caught by the board's probes, which ask whether
    // to go on as the board found: n.
    const std::string out = run_session(*linux_program(), mount,
                                        restore_command("in.sav" + right) +
                                            dump_command("sram.lua", "backup wrong.sav" + wrong) + "n\n" +
                                            dump_command("sram.lua", "restore other.sav" + wrong) + "n\n" +
                                            dump_command("nes.lua", std::string(e.wrong) + " game.nes") + "n\n" +
                                            dump_command("sram.lua", "backup out.sav" + right));

    EXPECT_NE(out.find(e.message), std::string::npos) << out;
    EXPECT_FALSE(work_file(mount, "wrong.sav")) << out;
    const auto backup = work_file(mount, "out.sav");
    ASSERT_TRUE(backup) << out;
    EXPECT_TRUE(*backup == save) << out;
}

const EepromMismatch kEepromMismatches[] = {
    {"x24c01_named_16", 159, 0x80, "159", "16",
     "The cartridge behaves as LZ93D50 (24C01) (mapper 159), not as FCG/LZ93D50 (mapper 16) as answered."},
    {"24c02_named_x24c01", 16, 0x100, "16", "159",
     "The cartridge behaves as FCG/LZ93D50 (mapper 16), not as LZ93D50 (24C01) (mapper 159) as answered."},
};

INSTANTIATE_TEST_SUITE_P(Chips, EepromOfTheOtherKind, ::testing::ValuesIn(kEepromMismatches),
                         test_cases::ByName());

}  // namespace
