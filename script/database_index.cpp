/*
 * Turns a whole database text into a DatabaseIndex without keeping the text. index_database drops
 * a byte order mark, picks the form from the first 4096 bytes, and runs read_xml or read_text_form
 * with one of two MarkupReader subclasses. DumpList gathers the ROM keys inside each game or
 * machine and, when that entry closes, files the entry's shown name under each key. HeaderList
 * collects one value per header_entry_fields pair from a game's children, packs them when the game
 * closes, and files the result under the PRG ROM key and the whole-ROM key.
 */
#include "script/database_index.h"

#include <cctype>

#include "script/database_markup.h"

namespace {

// Names kept for the report; a longer one is cut.
constexpr size_t kLongestName = 200;
// Header values are numbers and letters; anything longer or other cannot be
// written in a header whatever it is, and is kept as "?".
constexpr size_t kLongestValue = 24;

// Example: a 250-character name becomes its first 200 characters plus "...", 203 in all; a name of
// 200 or fewer comes back unchanged.
std::string short_name(std::string name) {
    if (name.size() > kLongestName) name = name.substr(0, kLongestName) + "...";
    return name;
}

// When a tag repeats a name, the first one wins. An absent attribute gives a view whose data() is
// null, which add_child tells apart from a value that is present but empty.
std::string_view attribute(const Attributes& attributes, std::string_view name) {
    for (const auto& [key, value] : attributes)
        if (key == name) return value;
    return {};
}

bool is_entry(std::string_view name) { return name == "game" || name == "machine"; }

// Lists of known-good dumps, either form: each rom directly inside a game or
// machine at entry_depth gives the entry's name under its key.
class DumpList : public MarkupReader {
public:
    // entry_depth is 2 for XML, where the datafile root is depth 1, and 1 for the text form, whose
    // game blocks stand at the top. xml picks when a rom's attributes and the name are read: at
    // open for XML, at close for the text form, whose reader hands over pairs only then.
    DumpList(DatabaseIndex& index, int entry_depth, bool xml) : index_(index), depth_(entry_depth), xml_(xml) {}

    void open(std::string_view name, const Attributes& attributes, int depth) override {
        if (depth == depth_ && is_entry(name)) {
            in_entry_ = true;
            keys_.clear();
            // Only XML names have entities decoded; text-form names are taken as written, at
            // close.
            name_ = xml_ ? decode_entities(attribute(attributes, "name")) : std::string();
        } else if (xml_ && in_entry_ && depth == depth_ + 1 && name == "rom") {
            add_rom(attributes);
        }
    }

    void close(std::string_view name, const Attributes& pairs, int depth) override {
        if (!in_entry_) return;
        if (!xml_ && depth == depth_ + 1 && name == "rom") add_rom(pairs);
        if (depth != depth_) return;
        if (!xml_) name_ = std::string(attribute(pairs, "name"));
        // An entry without a name is shown as "?". Each key gathered for the entry gets the same
        // name, and an entry with no valid rom key adds nothing.
        const std::string shown = short_name(name_.empty() ? "?" : name_);
        for (std::string& key : keys_) index_.roms.emplace_back(std::move(key), shown);
        in_entry_ = false;
    }

private:
    void add_rom(const Attributes& attributes) {
        std::string key = database_key(attribute(attributes, "crc"), attribute(attributes, "size"));
        // A rom whose crc or size is missing or malformed gives an empty key and is dropped.
        if (!key.empty()) keys_.push_back(std::move(key));
    }

    DatabaseIndex& index_;
    const int depth_;
    const bool xml_;
    bool in_entry_ = false;
    std::string name_;
    std::vector<std::string> keys_;
};

}  // namespace

// The children of a header database <game> that the header needs, and of
// each the attributes kept, in the order an entry is packed in; "" stands
// for the child being there at all.
const std::vector<std::pair<std::string, std::string>>& header_entry_fields() {
    static const std::vector<std::pair<std::string, std::string>> fields = {
        {"prgrom", "size"},   {"prgrom", "crc32"}, {"chrrom", "size"},     {"chrrom", "crc32"},
        {"rom", "size"},      {"rom", "crc32"},    {"prgram", "size"},     {"prgnvram", "size"},
        {"chrram", "size"},   {"chrnvram", "size"}, {"pcb", "mapper"},     {"pcb", "submapper"},
        {"pcb", "mirroring"}, {"pcb", "battery"},  {"console", "type"},    {"console", "region"},
        {"vs", "hardware"},   {"vs", "ppu"},       {"expansion", "type"},  {"trainer", ""},
    };
    return fields;
}

namespace {

// Example: "1.5" and "NTSC+" pass; "", a 25-character value and "a b" fail, and the caller stores
// "?" for them.
bool is_plain_value(std::string_view value) {
    if (value.empty() || value.size() > kLongestValue) return false;
    for (const char c : value)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '+' && c != '-') return false;
    return true;
}

// The header database names an entry only in a comment, written as the
// image file's path.
std::string header_entry_name(std::string_view comment) {
    while (!comment.empty() && std::isspace(static_cast<unsigned char>(comment.front()))) comment.remove_prefix(1);
    while (!comment.empty() && std::isspace(static_cast<unsigned char>(comment.back()))) comment.remove_suffix(1);
    // Only the last path part is kept, after either separator. Example: " roms\Game (U).NES "
    // trims to "roms\Game (U).NES", cuts to "Game (U).NES", then loses its ending to become "Game
    // (U)". A comment that ends in a separator keeps its whole text.
    const size_t slash = comment.find_last_of("\\/");
    if (slash != std::string_view::npos && slash + 1 < comment.size()) comment.remove_prefix(slash + 1);
    // The name must be longer than four characters, so a bare ".nes" stays as the name.
    if (comment.size() > 4) {
        std::string ending(comment.substr(comment.size() - 4));
        for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ending == ".nes") comment.remove_suffix(4);
    }
    return short_name(comment.empty() ? "?" : std::string(comment));
}

class HeaderList : public MarkupReader {
public:
    explicit HeaderList(DatabaseIndex& index) : index_(index), values_(header_entry_fields().size()) {}

    void open(std::string_view name, const Attributes& attributes, int depth) override {
        // Games sit directly under the root. Every field is reset here so that nothing carries
        // over from the previous game.
        if (depth == 2 && name == "game") {
            in_entry_ = true;
            for (std::string& value : values_) value.clear();
            comment_ = {};
            has_comment_ = false;
            misc_ = 0;
            seen_.clear();
        } else if (in_entry_ && depth == 3) {
            add_child(name, attributes);
        }
    }

    // Only the first comment directly inside the game counts, cut to 1024 bytes. comment_ views
    // the database text, which outlives the reading.
    void comment(std::string_view text, int depth) override {
        if (in_entry_ && depth == 2 && !has_comment_) {
            comment_ = text.substr(0, 1024);
            has_comment_ = true;
        }
    }

    // The packed text is twenty values, each followed by "|", then the miscrom count, "\n" and the
    // name. The keys come from fields 1 and 0 (PRG ROM) and fields 5 and 4 (whole ROM). A game
    // with neither key is dropped; a game with both goes into both lists.
    void close(std::string_view, const Attributes&, int depth) override {
        if (!in_entry_ || depth != 2) return;
        in_entry_ = false;
        std::string packed;
        for (const std::string& value : values_) packed += value + "|";
        packed += std::to_string(misc_) + "\n" + header_entry_name(has_comment_ ? comment_ : std::string_view());
        const std::string prg = database_key(values_[1], values_[0]);
        const std::string rom = database_key(values_[5], values_[4]);
        if (!prg.empty()) index_.by_prg.emplace_back(prg, packed);
        if (!rom.empty()) index_.by_rom.emplace_back(rom, packed);
    }

private:
    void add_child(std::string_view name, const Attributes& attributes) {
        // Every miscrom counts, repeats included; it fills no field.
        if (name == "miscrom") {
            ++misc_;
            return;
        }
        // The first of each child stands.
        for (const std::string_view seen : seen_)
            if (seen == name) return;
        // seen_ views names in the text. A second pcb or prgrom child leaves the first one's
        // values in place.
        seen_.push_back(name);
        const auto& fields = header_entry_fields();
        for (size_t i = 0; i < fields.size(); ++i) {
            if (name != fields[i].first) continue;
            // A pair with an empty attribute name (trainer) records only that the child is
            // present, as "1".
            if (fields[i].second.empty()) {
                values_[i] = "1";
                continue;
            }
            const std::string_view value = attribute(attributes, fields[i].second);
            // An absent attribute leaves the field empty.
            if (value.data() != nullptr) values_[i] = is_plain_value(value) ? std::string(value) : std::string("?");
        }
    }

    DatabaseIndex& index_;
    bool in_entry_ = false;
    std::vector<std::string> values_;
    std::string_view comment_;
    bool has_comment_ = false;
    int misc_ = 0;
    std::vector<std::string_view> seen_;
};

}  // namespace

// Example: ("1a2b3c4d", "0040960") gives "1A2B3C4D:40960", and a size of "000" becomes "0". A crc
// that is not eight hex digits, or a size that is empty, longer than 15 characters or not all
// digits, gives an empty key, which callers treat as no key.
std::string database_key(std::string_view crc, std::string_view size) {
    if (crc.size() != 8 || size.empty() || size.size() > 15) return {};
    std::string key;
    for (const char c : crc) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
        key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    for (const char c : size)
        if (c < '0' || c > '9') return {};
    while (size.size() > 1 && size.front() == '0') size.remove_prefix(1);
    return key + ":" + std::string(size);
}

bool index_database(std::string_view text, size_t limit, DatabaseIndex& index, std::string& why) {
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);  // a UTF-8 byte order mark
    // Only these bytes are searched for the root name or the clrmamepro marker. A root that starts
    // later leaves the form unknown.
    const std::string_view start = text.substr(0, 4096);
    const std::string_view root = xml_root_name(start);
    MarkupResult result;
    if (root == "datafile") {
        index.form = "dumps";
        DumpList reader(index, 2, true);
        result = read_xml(text, reader, limit);
    } else if (root == "nes20db") {
        index.form = "header";
        HeaderList reader(index);
        result = read_xml(text, reader, limit);
    } else if (is_text_form(start)) {
        index.form = "dumps";
        DumpList reader(index, 1, false);
        result = read_text_form(text, reader, limit);
    } else {
        why = "neither a list of dumps (Logiqx or clrmamepro) nor an NES 2.0 header database";
        return false;
    }
    // On failure the index is cleared, so entries gathered before the error are not handed back.
    if (!result.ok) {
        why = result.why;
        index = DatabaseIndex();
        return false;
    }
    index.pieces = result.pieces;
    return true;
}
