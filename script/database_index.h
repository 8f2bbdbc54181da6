#pragma once
// A dump database file's text turned into what the lookups need, so that
// the text itself need not be kept: memory grows with the entries, not with
// the file's size.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct DatabaseIndex {
    // "dumps": a list of known-good dumps (Logiqx XML or the clrmamepro text
    // form); "header": the NES 2.0 header database.
    std::string form;
    size_t pieces = 0;  // the work the reading took: pieces of markup read
    // Each under a key "CRC32:SIZE" (eight upper-case hex digits, the size
    // in decimal). dumps: an entry's name per ROM. header: an entry, packed
    // as its header_entry_fields' values each followed by "|" (empty where
    // the entry has none; values other than numbers and letters as "?"),
    // the count of miscellaneous ROMs, "\n" and its name; under its PRG ROM
    // and under its whole ROM. In file order; a key may repeat.
    std::vector<std::pair<std::string, std::string>> roms;
    std::vector<std::pair<std::string, std::string>> by_prg;
    std::vector<std::pair<std::string, std::string>> by_rom;
};

// The (child element, attribute) pairs of a packed header entry, in order.
const std::vector<std::pair<std::string, std::string>>& header_entry_fields();

// Reads a database file's text into index. False with why when the text is
// of no known form, not well-formed, cut short or holds more than limit
// pieces of markup: such a file is trusted for nothing.
bool index_database(std::string_view text, size_t limit, DatabaseIndex& index, std::string& why);

// "CRC32:SIZE" of a CRC-32 written in eight hex digits and a size written
// in decimal; empty when either is not one.
std::string database_key(std::string_view crc, std::string_view size);
