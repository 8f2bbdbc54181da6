// Hostile dump database files in both written forms, made here and small:
// the index keeps only entries, trusts no file that is not well-formed, and
// the work of reading is counted in pieces of markup, never in hits of a
// value inside long text.

#include <gtest/gtest.h>

#include <string>

#include "script/database_index.h"

namespace {

constexpr size_t kLimit = 4000000;

std::string datafile(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
           "\"http://www.logiqx.com/Dats/datafile.dtd\">\n<datafile>\n<header><name>T</name></header>\n" +
           body + "</datafile>\n";
}

const std::string kGame =
    "<game name=\"Real (Japan)\"><description>Real</description>"
    "<rom name=\"Real.nes\" size=\"40960\" crc=\"1a2b3c4d\"/></game>\n";

std::string text_form(const std::string& body) {
    return "clrmamepro (\n\tname \"Nintendo - NES\"\n\tversion 20260101\n)\n\n" + body;
}

// Every key of the index and its value, in order, as "KEY=value" lines.
std::string listing(const DatabaseIndex& index) {
    std::string out;
    for (const auto* list : {&index.roms, &index.by_prg, &index.by_rom})
        for (const auto& [key, value] : *list) out += key + "=" + value + "\n";
    return out;
}

struct HostileCase {
    const char* name;
    std::string text;
    bool read;             // whether the file is taken at all
    std::string entries;   // listing() when read; part of why when not
};

TEST(DatabaseIndex, HostileFilesGiveNoWrongEntry) {
    const std::string crc_run = [] {
        std::string run;
        for (int i = 0; i < 32768; ++i) run += "5EED5EED";
        return run;
    }();
    const std::vector<HostileCase> cases = {
        {"plain_datafile", datafile(kGame), true, "1A2B3C4D:40960=Real (Japan)\n"},
        // Entries a comment, a CDATA section or a processing instruction
        // holds are no entries.
        {"rom_in_a_comment",
         datafile("<!-- <game name=\"Fake\"><rom name=\"f\" size=\"16\" crc=\"5eed5eed\"/></game> -->\n" + kGame),
         true, "1A2B3C4D:40960=Real (Japan)\n"},
        {"rom_in_cdata",
         datafile("<game name=\"Real (Japan)\"><description><![CDATA[<rom name=\"f\" size=\"16\" "
                  "crc=\"5eed5eed\"/>]]></description><rom name=\"Real.nes\" size=\"40960\" "
                  "crc=\"1a2b3c4d\"/></game>\n"),
         true, "1A2B3C4D:40960=Real (Japan)\n"},
        {"rom_in_a_processing_instruction",
         datafile("<?note <rom name=\"f\" size=\"16\" crc=\"5eed5eed\"/> ?>\n" + kGame), true,
         "1A2B3C4D:40960=Real (Japan)\n"},
        {"rom_outside_a_game", datafile("<rom name=\"f\" size=\"16\" crc=\"5eed5eed\"/>\n" + kGame), true,
         "1A2B3C4D:40960=Real (Japan)\n"},
        {"names_decoded_and_cut",
         datafile("<game name=\"A &amp; B&#x1b;[2J" + std::string(300, 'x') +
                  "\"><rom name=\"a\" size=\"0016\" crc=\"0000000A\"/><rom name=\"b\" size=\"-1\" crc=\"0000000B\"/>"
                  "<rom name=\"c\" size=\"1\" crc=\"00000C\"/></game>\n"),
         true, "0000000A:16=A & B\x1b[2J" + std::string(191, 'x') + "...\n"},
        // The CRC-32 32,768 times in one 256 KiB attribute is one tag.
        {"crc_repeated_in_an_attribute", datafile("<game name=\"" + crc_run + "\"/>\n" + kGame), true,
         "1A2B3C4D:40960=Real (Japan)\n"},
        {"cut_short", datafile(kGame).substr(0, datafile(kGame).size() - 12), false,
         "it ends before </datafile>: cut short?"},
        {"lt_in_a_value", datafile("<game name=\"x\"><rom name=\"a<b\" size=\"16\" crc=\"5eed5eed\"/></game>\n"),
         false, "a malformed <rom> tag"},
        {"ends_in_a_value", datafile("<game name=\"x>y\"><rom name=\"a\" size=\"16\" crc=\"5eed5eed\"/></gam>\n"),
         false, "an unexpected </gam>"},
        {"stray_lt", datafile("<game name=\"x\">< rom/></game>\n"), false, "a stray <"},
        {"comment_never_ends", datafile("<!-- " + kGame), false, "never ends"},
        {"another_root", "<?xml version=\"1.0\"?><html><body>Not found</body></html>", false,
         "neither a list of dumps"},
        {"empty", "", false, "neither a list of dumps"},
        // The text form: the headered image and the headerless one.
        {"text_form",
         text_form("game (\n\tname \"Real (Japan) (Rev 1)\"\n\tdescription \"Real\"\n"
                   "\trom ( name \"Real (Japan).nes\" size 40976 crc 9A8B7C6D md5 00 sha1 00 )\n"
                   "\trom ( name \"Real (Japan).unh\" size 40960 crc 1A2B3C4D )\n)\n"
                   "game ( name \"Other\" rom ( name \"o\" size 16 crc 0000000E ) )\n"),
         true, "9A8B7C6D:40976=Real (Japan) (Rev 1)\n1A2B3C4D:40960=Real (Japan) (Rev 1)\n0000000E:16=Other\n"},
        {"text_form_rom_outside_a_game",
         text_form("resource ( name \"Bios\" )\nrom ( name \"f\" size 16 crc 5EED5EED )\n"), true, ""},
        {"text_form_cut_short", text_form("game ( name \"x\" rom ( name \"x\" size 16 crc 5EED5EED )\n"), false,
         "cut short?"},
        {"text_form_unclosed_text", text_form("game ( name \"x\n rom ( size 16 crc 5EED5EED ) )\n"), false,
         "an unclosed text"},
        {"text_form_stray_close", text_form(")\n"), false, "a stray )"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        DatabaseIndex index;
        std::string why;
        const bool read = index_database(c.text, kLimit, index, why);
        EXPECT_EQ(read, c.read) << why;
        if (read)
            EXPECT_EQ(listing(index), c.entries);
        else
            EXPECT_NE(why.find(c.entries), std::string::npos) << why;
    }
}

// The work and the memory follow the markup and the entries: a value
// repeated in long text, or megabytes of text around one entry, cost one
// piece and keep nothing.
TEST(DatabaseIndex, WorkAndMemoryFollowTheEntries) {
    std::string run;
    for (int i = 0; i < 32768; ++i) run += "1a2b3c4d";
    const std::string padding(4 << 20, 'p');
    const std::string text = datafile("<game name=\"" + run + "\"/>\n<!-- " + padding + " -->\n<game name=\"G\">" +
                                      "<description>" + padding + "</description>" +
                                      "<rom name=\"g\" size=\"40960\" crc=\"1a2b3c4d\"/></game>\n");
    DatabaseIndex index;
    std::string why;
    ASSERT_TRUE(index_database(text, kLimit, index, why)) << why;
    // The declaration, the DOCTYPE, the comment and twelve tags: the
    // padding and the repeated CRC-32 add nothing.
    EXPECT_EQ(index.pieces, 15u);
    size_t kept = 0;
    for (const auto& [key, value] : index.roms) kept += key.size() + value.size();
    EXPECT_EQ(kept, std::string("1A2B3C4D:40960G").size());

    std::string many;
    for (int i = 0; i < 100; ++i) many += "<a/>";
    EXPECT_FALSE(index_database(datafile(many), 50, index, why));
    EXPECT_EQ(why, "more than 50 pieces of markup, more than any database");
}

// The header database's entries, packed with the fields the header needs:
// values that are not plain numbers or letters are kept as "?", the name
// comes from the entry's first comment.
TEST(DatabaseIndex, HeaderEntriesKeepTheirFields) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nes20db date=\"2024-01-01\">\n"
        "<game>\n<!-- Licensed\\Japan\\Game &amp; Co.NES -->\n<!-- second -->\n"
        "<prgrom size=\"32768\" crc32=\"0000000a\" sha1=\"0\" sum16=\"0\"/>\n"
        "<chrrom size=\"8192\" crc32=\"0000000B\"/>\n<rom size=\"40960\" crc32=\"0000000C\"/>\n"
        "<prgnvram size=\"2048\"/>\n<pcb mapper=\"99999\" submapper=\"1 2\" mirroring=\"V\" battery=\"1\"/>\n"
        "<console type=\"0\" region=\"1\"/>\n<miscrom number=\"0\"/><miscrom number=\"1\"/>\n<trainer size=\"512\"/>\n"
        "</game>\n<game><prgrom size=\"16384\" crc32=\"0000000a\"/></game>\n</nes20db>\n";
    DatabaseIndex index;
    std::string why;
    ASSERT_TRUE(index_database(text, kLimit, index, why)) << why;
    EXPECT_EQ(index.form, "header");
    const std::string first = "32768|0000000a|8192|0000000B|40960|0000000C||2048|||99999|?|V|1|0|1||||1|2\n"
                              "Game &amp; Co";
    EXPECT_EQ(listing(index), "0000000A:32768=" + first + "\n0000000A:16384=16384|0000000a|||||||||||||||||||0\n?\n" +
                                  "0000000C:40960=" + first + "\n");
}

}  // namespace
