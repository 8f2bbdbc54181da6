// Dumps and image files checked against database files the tests write for
// the generated cartridges: Logiqx datafiles (CRC-32 and size of the
// headerless image) and the NES 2.0 header database, found through
// CALDRIN_DATS.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "case_names.h"
#include "dump_session.h"
#include "files.h"
#include "temp_dir.h"
#include "test_images.h"
#include "x1_017_order.h"

using devsim_test::DevsimMount;
using Image = std::vector<uint8_t>;

namespace {

// CALDRIN_DATS set to a fresh folder for the length of a test.
class DatsFolder {
public:
    DatsFolder() { ::setenv("CALDRIN_DATS", dir_.path().c_str(), 1); }
    ~DatsFolder() { ::unsetenv("CALDRIN_DATS"); }
    void add(const std::string& name, const std::string& text) const { write_file(dir_.file(name), text); }
    // A file of that size that takes no room (a hole).
    void add_empty(const std::string& name, uintmax_t size) const {
        write_file(dir_.file(name), "");
        std::filesystem::resize_file(dir_.file(name), size);
    }

private:
    TempDir dir_;
};

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct Rom {
    std::string name;
    std::string crc;  // eight hex digits
    size_t size;
};

// A datafile as the preservation groups publish them (lower-case CRCs).
std::string logiqx(const std::vector<Rom>& roms) {
    std::string text =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
        "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"
        "<datafile>\n\t<header>\n\t\t<name>Test set</name>\n\t</header>\n";
    for (const Rom& rom : roms)
        text += "\t<game name=\"" + rom.name + "\">\n\t\t<description>" + rom.name + "</description>\n" +
                "\t\t<rom name=\"" + rom.name + ".bin\" size=\"" + std::to_string(rom.size) + "\" crc=\"" +
                lower(rom.crc) + "\" md5=\"00000000000000000000000000000000\" " +
                "sha1=\"0000000000000000000000000000000000000000\"/>\n\t</game>\n";
    return text + "</datafile>\n";
}

std::string unrelated_games() {
    return logiqx({{"Other Game (Japan)", "0BADF00D", 40960}, {"Another Game (USA)", "DEADBEEF", 24576}});
}

// The whole-cartridge entry of a generated NROM image (32 KiB PRG, 8 KiB CHR).
Rom nrom_rom(const Image& image, const std::string& name = "Test Game (Japan)") {
    return {name, crc_text(image, 16), image.size() - 16};
}

// One entry of the NES 2.0 header database, in its own form (upper-case
// CRCs, the name only in a comment).
std::string header_database(const Image& image, const std::string& board) {
    const size_t prg = 32 * 1024, chr = 8 * 1024;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nes20db date=\"2024-01-01\">\n"
           "\t<game>\n\t\t<!-- Licensed Japan\\Test Game.nes -->\n"
           "\t\t<prgrom size=\"" + std::to_string(prg) + "\" crc32=\"" + crc_text(image, 16, prg) +
           "\" sha1=\"0000000000000000000000000000000000000000\" sum16=\"0000\"/>\n"
           "\t\t<chrrom size=\"" + std::to_string(chr) + "\" crc32=\"" + crc_text(image, 16 + prg, chr) +
           "\" sha1=\"0000000000000000000000000000000000000000\" sum16=\"0000\"/>\n"
           "\t\t<rom size=\"" + std::to_string(prg + chr) + "\" crc32=\"" + crc_text(image, 16) +
           "\" sha1=\"0000000000000000000000000000000000000000\"/>\n" + board +
           "\t</game>\n</nes20db>\n";
}

// Family BASIC's sort of board: 2 KiB of battery RAM, vertical, PAL here.
const char kNromWithSaves[] =
    "\t\t<prgnvram size=\"2048\"/>\n"
    "\t\t<pcb mapper=\"0\" submapper=\"0\" mirroring=\"V\" battery=\"1\"/>\n"
    "\t\t<console type=\"0\" region=\"1\"/>\n"
    "\t\t<expansion type=\"1\"/>\n";

Nes2Header nrom_with_saves() {
    Nes2Header h = dumped_header(0, 32, 8, false, true);
    h.prg_nvram = 2048;
    h.battery = true;
    h.timing = 1;
    h.expansion = 1;
    return h;
}

const char kNotInTheDatabases[] = "\nNot in the databases: a new or a bad dump; dump it again to compare\n";

struct KnownCase {
    const char* name;
    const char* answer;  // to nes.lua, for an NROM cartridge of 32 KiB PRG and 8 KiB CHR
    std::function<void(const DatsFolder&, const Image&)> files;
    std::vector<std::string> said;      // lines (or parts) in the output
    std::vector<std::string> not_said;  // and never
    Nes2Header header = dumped_header(0, 32, 8, false, false);
};

std::vector<KnownCase> known_cases() {
    return {
        {"match", "0 game.nes",
         [](const DatsFolder& d, const Image& i) { d.add("nes.dat", logiqx({nrom_rom(i)})); },
         {"\nVerified    Test Game (Japan) in nes.dat\n"},
         {"Not in the databases"}},
        {"crc_match_with_a_wrong_size", "0 game.nes",
         [](const DatsFolder& d, const Image& i) {
             Rom rom = nrom_rom(i);
             rom.size += 16;
             d.add("nes.dat", logiqx({rom}));
         },
         {kNotInTheDatabases}, {"Verified"}},
        {"no_match", "0 game.nes", [](const DatsFolder& d, const Image&) { d.add("nes.dat", unrelated_games()); },
         {kNotInTheDatabases}, {"Verified"}},
        {"two_databases", "0 game.nes",
         [](const DatsFolder& d, const Image& i) {
             d.add("a.dat", unrelated_games());
             d.add("b.xml", logiqx({{"Other", "12345678", 1}, nrom_rom(i, "Test Game &amp; Friends (World)")}));
         },
         {"\nVerified    Test Game & Friends (World) in b.xml\n"},
         {"Skipped"}},
        {"broken_files_are_skipped", "0 game.nes",
         [](const DatsFolder& d, const Image& i) {
             const std::string whole = logiqx({nrom_rom(i, "From A Cut File")});
             d.add("cut.dat", whole.substr(0, whole.size() - 20));
             d.add("page.xml", "<html><body>Not found</body></html>\n");
             d.add("empty.dat", "");
             d.add("readme.txt", "not looked at");
             d.add_empty("huge.xml", 65u << 20);
             d.add("z.dat", logiqx({nrom_rom(i)}));
         },
         // The progress line is wiped before them, not ended.
         {"Skipped     cut.dat: it ends before </datafile>: cut short?\n",
          "Skipped     empty.dat: neither a list of dumps (Logiqx or clrmamepro) nor an NES 2.0 header database\n",
          "Skipped     page.xml: neither a list of dumps (Logiqx or clrmamepro) nor an NES 2.0 header database\n",
          "Skipped     huge.xml: 65 MiB, larger than any database (64 MiB at most)\n",
          "\nVerified    Test Game (Japan) in z.dat\n"},
         {"readme.txt", "From A Cut File"}},
        // Names are printed without the control characters they hold.
        {"control_characters_in_names", "0 game.nes",
         [](const DatsFolder& d, const Image& i) {
             d.add("nes.dat", logiqx({nrom_rom(i, "&#x1b;[2J Game&#13;Verified    Fake")}));
         },
         {"\nVerified    ?[2J Game?Verified    Fake in nes.dat\n"}, {"\x1b"}},
        {"rom_in_a_comment_is_no_entry", "0 game.nes",
         [](const DatsFolder& d, const Image& i) {
             std::string text = unrelated_games();
             text.insert(text.find("</datafile>"), "<!--\n" + logiqx({nrom_rom(i)}).substr(
                                                       logiqx({}).size() - 12, std::string::npos) + "-->\n");
             d.add("nes.dat", text);
         },
         {kNotInTheDatabases}, {"Verified", "Skipped"}},
        // The clrmamepro text form, with the headerless image...
        {"text_form_headerless", "0 game.nes",
         [](const DatsFolder& d, const Image& i) {
             d.add("nes.dat", "clrmamepro (\n\tname \"Nintendo - NES\"\n)\n\ngame (\n\tname \"Test Game (Japan)\"\n"
                              "\trom ( name \"Test Game (Japan).unh\" size " + std::to_string(i.size() - 16) +
                              " crc " + crc_text(i, 16) + " )\n)\n");
         },
         {"\nVerified    Test Game (Japan) in nes.dat\n"}, {}},
        // ...and with the image as written: header and ROM.
        {"text_form_headered", "0 game.nes",
         [](const DatsFolder& d, const Image& i) {
             Image written = {0x4E, 0x45, 0x53, 0x1A, 0x02, 0x01, 0x00, 0x08, 0, 0, 0, 0, 0, 0, 0, 0};
             written.insert(written.end(), i.begin() + 16, i.end());
             d.add("nes.dat", "clrmamepro ( name \"Nintendo - NES\" )\ngame ( name \"Test Game (Japan)\" "
                              "rom ( name \"Test Game (Japan).nes\" size " + std::to_string(written.size()) +
                              " crc " + crc_text(written) + " ) )\n");
         },
         {"\nVerified    Test Game (Japan) in nes.dat\n"}, {}},
        {"no_database_says_nothing", "0 game.nes", [](const DatsFolder&, const Image&) {}, {"ROM CRC-32"},
         {"Verified", "Not in the databases", "Skipped", "header database"}},
        {"header_database_overrules_the_mapper_answer", "3 game.nes",
         [](const DatsFolder& d, const Image& i) { d.add("nes20db.xml", header_database(i, kNromWithSaves)); },
         {"\nHeader      NES 2.0, mapper 0.0\nHeader      from the header database\n",
          "\nThe header database says mapper 0.0, not 3 as answered: the header follows the database.\n",
          "\nMirroring   vertical\n", "\nVerified    Test Game in nes20db.xml\n"},
         {},
         nrom_with_saves()},
        {"header_database_agreeing_says_no_more", "0 game.nes v",
         [](const DatsFolder& d, const Image& i) { d.add("nes20db.xml", header_database(i, kNromWithSaves)); },
         {"\nHeader      from the header database\n"},
         {"not 0 as answered"},
         nrom_with_saves()},
    };
}

void PrintTo(const KnownCase& c, std::ostream* os) { *os << c.name; }

class KnownDumps : public ::testing::TestWithParam<KnownCase> {};

TEST_P(KnownDumps, ReportAndHeader) {
    REQUIRE_FUSE();
    const KnownCase& c = GetParam();
    const Image image = devsim_test::make_ines(0, 32, 8);
    DatsFolder dats;
    c.files(dats, image);
    DevsimMount mount(image, "cart.nes");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);

    const std::string out = run_session(*linux_program(), mount, dump_command("nes.lua", c.answer));

    for (const std::string& line : c.said) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    for (const std::string& text : c.not_said) EXPECT_EQ(out.find(text), std::string::npos) << text << "\n" << out;
    const auto dumped = work_file(mount, "game.nes");
    ASSERT_TRUE(dumped) << out;
    expect_nes_dump(*dumped, image, c.header, out);
}

INSTANTIATE_TEST_SUITE_P(Nes, KnownDumps, ::testing::ValuesIn(known_cases()),
                         test_cases::ByName());

TEST(KnownDumps, HuCardVerified) {
    REQUIRE_FUSE();
    const Image card = devsim_test::make_hucard(256);
    DatsFolder dats;
    dats.add("pce.dat", logiqx({{"Test Card (Japan)", crc_text(card), card.size()}}));
    DevsimMount mount(card, "card.pce");
    ASSERT_TRUE(mount.ok()) << mount.error();
    copy_scripts(mount);

    const std::string out = run_session(*linux_program(), mount, dump_command("pce.lua", "game.pce"));

    EXPECT_NE(out.find("\nVerified    Test Card (Japan) in pce.dat\n"), std::string::npos) << out;
}

// verify.lua on files, with no dumper at all.
class VerifyFile : public ::testing::Test {
protected:
    std::string run(const std::string& input, CaldrinRunner& runner = *linux_program()) {
        write_file(work_.file("verify.lua"), read_file(std::string(CALDRIN_PROGRAM).substr(
                                                 0, std::string(CALDRIN_PROGRAM).rfind('/')) +
                                             "/dumpers/verify.lua"));
        const ProgramResult r = runner.run({}, "do verify.lua\n" + input, work_.path());
        EXPECT_EQ(r.status, 0) << runner.name() << ": " << r.err;
        return runner.normalise(r.out);
    }
    Image file(const std::string& name) { return devsim_test::read_bytes(work_.file(name)); }
    void put(const std::string& name, const Image& bytes) { devsim_test::write_bytes(work_.file(name), bytes); }

    DatsFolder dats_;  // empty unless a test adds to it
    TempDir work_;
};

// On every program: the folder is listed, the files read and the copy put
// in place by each system's own calls.
TEST_F(VerifyFile, WrongHeaderGetsACorrectedCopy) {
    const Image cart = devsim_test::make_ines(0, 32, 8);
    Image wrong = cart;
    wrong[6] = 0x10;  // mapper 1, horizontal
    dats_.add("nes20db.xml", header_database(cart, kNromWithSaves));
    dats_.add("nes.dat", logiqx({nrom_rom(cart)}));
    for (const auto& runner : every_program()) {
        SCOPED_TRACE(runner->name());
        put("game.nes", wrong);
        std::remove(work_.file("game.fixed.nes").c_str());

        const std::string out = run("game.nes\ny\n", *runner);

        EXPECT_NE(out.find("\nROM CRC-32  " + crc_text(cart, 16) + " (without the header)\n"), std::string::npos)
            << out;
        EXPECT_NE(out.find("\nHeader      differs from the header database: iNES, not NES 2.0, mapper 1.0 (database "
                           "0.0), mirroring horizontal (database vertical), battery false (database true)\n"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("\nVerified    Test Game (Japan) in nes.dat\n"), std::string::npos) << out;
        EXPECT_NE(out.find("Write a corrected copy game.fixed.nes? [y/n] "), std::string::npos) << out;
        EXPECT_TRUE(file("game.nes") == wrong) << "the original changed";
        const Image fixed = file("game.fixed.nes");
        expect_nes_dump(fixed, cart, nrom_with_saves(), out);

        // The corrected copy agrees, and nothing more is asked.
        const std::string again = run("game.fixed.nes\n", *runner);
        EXPECT_NE(again.find("\nHeader      agrees with the header database\n"), std::string::npos) << again;
        EXPECT_EQ(again.find("[y/n]"), std::string::npos) << again;
    }
}

// An X1-017 image in mapper 82's bank order, whose ROM the databases know
// in the chip's own order: the copy is that order with mapper 552.
TEST_F(VerifyFile, Mapper82ImageOfA552RomGetsTheChipsOrder) {
    const Image old_form = devsim_test::make_ines(82, 128, 128, true);
    const Image chip_order = x1_017_other_order(old_form);
    put("game.nes", old_form);
    dats_.add("nes.dat", logiqx({{"Taito Game (Japan)", crc_text(chip_order, 16), chip_order.size() - 16}}));

    const std::string out = run("game.nes\ny\n");

    EXPECT_NE(out.find("\nBank order  mapper 82's; the databases know the ROM in the chip's order, mapper 552 (CRC-32 " +
                       crc_text(chip_order, 16) + ")\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\nVerified    Taito Game (Japan) in nes.dat\n"), std::string::npos) << out;
    Nes2Header header = dumped_header(552, 128, 128, false, false);
    header.battery = true;
    header.chr_ram = 0;
    expect_nes_dump(file("game.fixed.nes"), chip_order, header, out);
    EXPECT_TRUE(file("game.nes") == old_form) << "the original changed";
}

TEST_F(VerifyFile, DeclinedCopyIsNotWritten) {
    const Image cart = devsim_test::make_ines(0, 32, 8);
    put("game.nes", cart);
    dats_.add("nes20db.xml", header_database(cart, kNromWithSaves));

    const std::string out = run("game.nes\nn\n");

    EXPECT_NE(out.find("game.fixed.nes was not written."), std::string::npos) << out;
    EXPECT_FALSE(file_exists(work_.file("game.fixed.nes")));
}

// Databases are looked for beside the program, in the user's data folder
// and in CALDRIN_DATS; finding none names every folder looked in.
TEST_F(VerifyFile, DatabasesAreLookedForInTheUsersDataFolder) {
    const Image save(8192, 0x5A);
    put("game.sav", save);
    TempDir data;
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    const std::string user_dats = data.path() + "/caldrin/dats";

    const std::string none = run("game.sav\n");

    EXPECT_NE(none.find("No dump databases found: put their *.dat and *.xml files in one of " +
                        std::string(CALDRIN_PROGRAM).substr(0, std::string(CALDRIN_PROGRAM).rfind('/')) +
                        "/dats, " + user_dats + ", " + std::string(::getenv("CALDRIN_DATS")) + ".\n"),
              std::string::npos)
        << none;
    EXPECT_NE(none.find("\nCRC-32      " + crc_text(save) + "\n"), std::string::npos) << none;

    std::filesystem::create_directories(user_dats);
    write_file(user_dats + "/saves.dat", logiqx({{"Test Save", crc_text(save), save.size()}}));
    const std::string found = run("game.sav\n");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_NE(found.find("\nVerified    Test Save in saves.dat\n"), std::string::npos) << found;
}

TEST_F(VerifyFile, AFolderIsNoImage) {
    make_folder(work_.file("d.nes"));

    const std::string out = run("d.nes\n");

    EXPECT_NE(out.find("d.nes cannot be read (a folder, not a file).\n"), std::string::npos) << out;
}

// A header database entry that cannot make a header is passed over with a
// line: no corrected copy is offered, and the verdict still comes.
TEST_F(VerifyFile, EntryThatCannotMakeAHeaderIsSkipped) {
    const Image cart = devsim_test::make_ines(0, 32, 8);
    put("game.nes", cart);
    dats_.add("nes.dat", logiqx({nrom_rom(cart)}));
    const struct {
        const char* prg_size;
        const char* said;
    } cases[] = {
        {"12345", "Skipped     the entry Test Game of nes20db.xml: PRG ROM size 12345: more than an NES 2.0 header "
                  "can hold\n"},
        {"-1", "Skipped     the entry Test Game of nes20db.xml: PRG ROM size -1: more than"},
        // A size a header can hold, but not the entry's own ROM size.
        {"16384", "Skipped     the entry Test Game of nes20db.xml: its PRG ROM (16384 bytes) and CHR ROM (8192 bytes) "
                  "do not add up to its ROM (40960 bytes)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prg_size);
        std::string database = header_database(cart, kNromWithSaves);
        const std::string written = "prgrom size=\"32768\"";
        database.replace(database.find(written), written.size(), std::string("prgrom size=\"") + c.prg_size + "\"");
        dats_.add("nes20db.xml", database);

        const std::string out = run("game.nes\n");

        EXPECT_NE(out.find(c.said), std::string::npos) << out;
        EXPECT_NE(out.find("\nHeader      the header database's entry cannot make a header\n"), std::string::npos)
            << out;
        EXPECT_NE(out.find("\nVerified    Test Game (Japan) in nes.dat\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("[y/n]"), std::string::npos) << out;
        EXPECT_FALSE(file_exists(work_.file("game.fixed.nes")));
    }
}

// A save is backed up, not dumped: the verdict says so.
TEST_F(VerifyFile, UnknownSaveIsToBeBackedUpAgain) {
    put("game.sav", Image(8192, 0x5A));
    dats_.add("nes.dat", unrelated_games());

    const std::string out = run("game.sav\n");

    EXPECT_NE(out.find("\nNot in the databases: a new or a bad dump; back it up again to compare\n"),
              std::string::npos)
        << out;
}

// What is not part of the ROM stays out of its CRC: a .nes trainer, a
// HuCard copier header; a .sav is taken whole.
TEST_F(VerifyFile, HeadersAndTrainersAreSkipped) {
    const Image cart = devsim_test::make_ines(0, 32, 8);
    Image trained(cart.begin(), cart.begin() + 16);
    trained[6] |= 0x04;
    trained.insert(trained.end(), 512, 0xEE);
    trained.insert(trained.end(), cart.begin() + 16, cart.end());
    put("trained.nes", trained);
    const Image card = devsim_test::make_hucard(256, true);
    put("card.pce", card);
    const Image save(8192, 0x5A);
    put("game.sav", save);
    dats_.add("all.dat", logiqx({nrom_rom(cart), {"Test Card (Japan)", crc_text(card, 512), card.size() - 512},
                                 {"Test Save", crc_text(save), save.size()}}));

    const std::string nes = run("trained.nes\n");
    EXPECT_NE(nes.find("(without the header and the trainer)"), std::string::npos) << nes;
    EXPECT_NE(nes.find("\nVerified    Test Game (Japan) in all.dat\n"), std::string::npos) << nes;
    const std::string pce = run("card.pce\n");
    EXPECT_NE(pce.find("\nCRC-32      " + crc_text(card, 512) + " (without the 512-byte copier header)\n"),
              std::string::npos)
        << pce;
    EXPECT_NE(pce.find("\nVerified    Test Card (Japan) in all.dat\n"), std::string::npos) << pce;
    const std::string sav = run("game.sav\n");
    EXPECT_NE(sav.find("\nVerified    Test Save in all.dat\n"), std::string::npos) << sav;
}

}  // namespace

namespace {

// The number of reads in the report's Device line ("59 reads (800 KiB), ...").
int device_reads(const std::string& out) { return std::atoi(report_value(out, "Device").c_str()); }

// With a database that knows the ROM each bank is read once; with one that
// does not, every bank is read a second time and compared. Either way the
// image is the cartridge.
TEST(SinglePass, KnownRomIsReadOnce) {
    REQUIRE_FUSE();
    const Image image = devsim_test::make_ines(1, 128, 64);
    const Nes2Header header = dumped_header(1, 128, 64, false, false);
    int reads[2] = {0, 0};
    for (const bool known : {true, false}) {
        SCOPED_TRACE(known ? "known" : "not known");
        DatsFolder dats;
        dats.add("nes.dat", known ? logiqx({nrom_rom(image)}) : unrelated_games());
        DevsimMount mount(image, "cart.nes");
        ASSERT_TRUE(mount.ok()) << mount.error();
        copy_scripts(mount);

        const std::string out = run_session(*linux_program(), mount, dump_command("nes.lua", "1 game.nes"));

        EXPECT_EQ(report_value(out, "Reads"), known ? "once: the databases know this ROM"
                                                    : "twice, compared: the databases do not know this ROM")
            << out;
        const auto dumped = work_file(mount, "game.nes");
        ASSERT_TRUE(dumped) << out;
        expect_nes_dump(*dumped, image, header, out);
        reads[known ? 0 : 1] = device_reads(out);
    }
    EXPECT_LT(reads[0], reads[1]);
}

// The compare pass on scripted reads: a bank whose second read differs is
// read until two agree, as in a dump without databases.
TEST(SinglePass, ComparePassCatchesABadFirstRead) {
    TempDir dir;
    write_file(dir.file("t.lua"), R"(local banks = require "dump_banks"
local reads = 0
local answers = { "AAAA", "BCBC", "AAAA", "BBBB", "BBBB" }
fd_CpuReadAscii = function(address, length)
    reads = reads + 1
    local hex = answers[reads] or ""
    return #hex, hex
end
fd_CpuWriteAscii = function() end
local memory = { name = "PRG ROM", size = 2, least = 2, banks = 2, select = function() return 0x8000 end }
local list = banks.read(memory, nil, true)
print(list[1].hex, list[2].hex, reads)
banks.confirm(memory, list)
print(list[1].hex, list[2].hex, reads)
)");
    const ProgramResult r = linux_program()->run({}, "do t.lua\n", dir.path());
    EXPECT_NE(r.out.find("-AAAA\tBCBC\t2\nAAAA\tBBBB\t5\n"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// The header writer on fields no generated cartridge reaches (12-bit
// mappers, sizes in the exponent form, every RAM kind, Vs. and extended
// consoles), read back by the independent reader.
TEST(Nes2Writer, FieldsReadBackByTheFormatsDefinition) {
    struct WriterCase {
        const char* fields;  // a Lua table of dump_nes_header fields
        Nes2Header expected;
    };
    std::vector<WriterCase> cases;
    {
        Nes2Header h;
        h.mapper = 4095, h.submapper = 15, h.prg_rom = 24 * 1024, h.chr_rom = 4096;
        h.prg_ram = 2048, h.prg_nvram = 8192, h.chr_ram = 8192, h.chr_nvram = 32768;
        h.four_screen = true, h.battery = true, h.timing = 3, h.misc_roms = 1, h.expansion = 42;
        cases.push_back({"{ mapper = 4095, submapper = 15, prg_size = 24576, chr_size = 4096, prg_ram = 2048,"
                         " prg_nvram = 8192, chr_ram = 8192, chr_nvram = 32768, mirroring = 8, battery = true,"
                         " timing = 3, misc_roms = 1, expansion = 42 }",
                         h});
    }
    {
        Nes2Header h;
        h.mapper = 0x1A5, h.prg_rom = 0x123 * 16384ull, h.chr_rom = 0x45 * 8192ull, h.vertical = true;
        h.console = 1, h.byte13 = 0x32, h.trainer = true;
        cases.push_back({"{ mapper = 0x1A5, prg_size = 0x123 * 16384, chr_size = 0x45 * 8192, mirroring = 1,"
                         " console = 1, vs_hardware = 3, vs_ppu = 2, trainer = true }",
                         h});
    }
    {
        Nes2Header h;
        h.prg_rom = 3ull << 30, h.console = 3, h.byte13 = 0x0B;
        cases.push_back({"{ prg_size = 3 * 2^30, console = 11 }", h});
    }
    TempDir dir;
    std::string script = "local header = require 'dump_nes_header'\n";
    for (const WriterCase& c : cases) script += "print(header.nes2(" + std::string(c.fields) + "))\n";
    write_file(dir.file("t.lua"), script);

    const ProgramResult r = linux_program()->run({}, "do t.lua\n", dir.path());

    size_t at = r.out.find("\n-") + 2;  // after the prompt
    for (const WriterCase& c : cases) {
        const std::string hex = r.out.substr(at, 32);
        at += 33;
        Image bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        EXPECT_EQ(describe(read_nes2_header(bytes)), describe(c.expected)) << c.fields << "\n" << r.out;
    }
}

}  // namespace

namespace {

// The header a dump gets from the header database, asked of the scripts
// directly: an entry whose values an NES 2.0 header cannot hold, or whose
// sizes disagree, is passed over with one line and the dump's own findings
// stand; where a usable entry is silent, the dump's finding fills the field.
TEST(HeaderDatabase, EntriesAreUsedOnlyWhenAHeaderCanHoldThem) {
    // The dump: NROM, 32 KiB PRG (CRC 0000000A), 8 KiB CHR ROM (0000000B)
    // or CHR RAM, no PRG RAM, horizontal.
    const auto entry = [](const std::string& chr, const std::string& pcb, const std::string& more = "") {
        return "<?xml version=\"1.0\"?>\n<nes20db>\n<game>\n<!-- Licensed\\Test Game.nes -->\n"
               "<prgrom size=\"32768\" crc32=\"0000000A\"/>\n" + chr + "<pcb " + pcb + "/>\n" + more +
               "</game>\n</nes20db>\n";
    };
    const std::string chr_rom = "<chrrom size=\"8192\" crc32=\"0000000B\"/>\n";
    const struct {
        const char* name;
        std::string database;
        bool chr_ram;
        std::string said;      // a line of the output, "" for none
        bool dumps_own_header;  // the header is the one the dump makes without the database
    } cases[] = {
        {"usable", entry(chr_rom, "mapper=\"3\" submapper=\"0\" mirroring=\"V\" battery=\"0\""), false, "", false},
        {"mapper_too_large", entry(chr_rom, "mapper=\"99999\" mirroring=\"V\""), false,
         "Skipped     the entry Test Game of nes20db.xml: mapper 99999: more than an NES 2.0 header can hold\n", true},
        {"mapper_negative", entry(chr_rom, "mapper=\"-1\""), false, "mapper -1: more than", true},
        {"mapper_fraction", entry(chr_rom, "mapper=\"1.5\""), false, "mapper 1.5: more than", true},
        {"submapper_too_large", entry(chr_rom, "mapper=\"0\" submapper=\"16\""), false, "submapper 16: more than",
         true},
        {"console_type_and_region", entry(chr_rom, "mapper=\"0\"", "<console type=\"255\" region=\"7\"/>\n"), false,
         "console type 255, region 7: more than", true},
        {"mirroring_unknown", entry(chr_rom, "mapper=\"0\" mirroring=\"Q\""), false, "mirroring Q: more than", true},
        {"sizes_disagree", entry(chr_rom, "mapper=\"3\"", "<rom size=\"16384\" crc32=\"0000000C\"/>\n"), false,
         "do not add up to its ROM (16384 bytes)", true},
        {"chr_ram_silent", entry("", "mapper=\"0\" mirroring=\"H\" battery=\"0\""), true, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DatsFolder dats;
        dats.add("nes20db.xml", c.database);
        TempDir dir;
        const std::string dump = std::string("{ mapper = 0, submapper = 0, vertical = false, prg_crc = 10,") +
                                 " prg_size = 32768, chr_crc = 11, chr_size = " + (c.chr_ram ? "0" : "8192") +
                                 ", prg_ram = 0, battery = false }";
        write_file(dir.file("t.lua"), "local known = require 'dump_known'\n"
                                      "local with = known.nes_header(known.open(), " + dump + ")\n"
                                      "local without = known.nes_header({ files = {}, say = print }, " + dump + ")\n"
                                      "print('HEADERS', with, without)\n");

        const ProgramResult r = linux_program()->run({}, "do t.lua\n", dir.path());

        if (!c.said.empty()) {
            EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        }
        EXPECT_EQ(r.out.find("Skipped") != std::string::npos, !c.said.empty() && c.dumps_own_header) << r.out;
        const size_t at = r.out.find("HEADERS\t");
        ASSERT_NE(at, std::string::npos) << r.out;
        const std::string with = r.out.substr(at + 8, 32), without = r.out.substr(at + 41, 32);
        EXPECT_EQ(with == without, c.dumps_own_header) << with << " " << without;
        if (c.chr_ram) {
            EXPECT_EQ(with.substr(22, 2), "07") << "8 KiB of CHR RAM: " << with;
        }
    }
}

}  // namespace
