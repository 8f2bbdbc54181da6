// The dump databases' reading on any text: it never reads outside the text,
// stops within its piece limit, and what it takes holds only well-formed
// keys ("CRC32:SIZE") and, for the header database, entries packed with
// every field.

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "script/database_index.h"

namespace {

bool is_key(const std::string& key) {
    if (key.size() < 10 || key[8] != ':') return false;
    for (size_t i = 0; i < 8; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(key[i])) || std::islower(static_cast<unsigned char>(key[i])))
            return false;
    for (size_t i = 9; i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    return key.size() == 10 || key[9] != '0';
}

void check_packed(const std::string& packed) {
    const size_t line = packed.find('\n');
    require(line != std::string::npos, "a packed entry has its name after a line break");
    size_t bars = 0;
    for (size_t i = 0; i < line; ++i) bars += packed[i] == '|';
    require(bars == header_entry_fields().size(), "a packed entry has every field");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A small limit, so that the fuzzer reaches it too.
    const size_t limit = 64;
    DatabaseIndex index;
    std::string why;
    const bool read = index_database(std::string_view(reinterpret_cast<const char*>(data), size), limit, index, why);
    if (!read) {
        require(!why.empty(), "a file not read says why");
        require(index.roms.empty() && index.by_prg.empty() && index.by_rom.empty(), "a file not read gives nothing");
        return 0;
    }
    require(index.pieces <= limit, "the reading stops at its limit");
    require(index.form == "dumps" || index.form == "header", "a file read is of a known form");
    for (const auto& [key, name] : index.roms) {
        require(is_key(key), "list keys are CRC32:SIZE");
        require(!name.empty() && name.size() <= 203, "names are there and cut");
    }
    for (const auto* list : {&index.by_prg, &index.by_rom})
        for (const auto& [key, packed] : *list) {
            require(is_key(key), "header keys are CRC32:SIZE");
            check_packed(packed);
        }
    return 0;
}
