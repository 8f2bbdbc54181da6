/*
 * Reads the databases' two markup forms in one pass without building a tree. read_xml and
 * read_text_form call a MarkupReader's open, close and comment as elements or blocks begin and
 * end, passing the nesting depth, which is 1 for the outermost. Names, values and comments reach
 * the reader as views into the text. Each XML tag, comment or declaration, and each text-form
 * block start, close or pair, counts as one piece, and reading fails once the count passes limit.
 * xml_root_name and is_text_form inspect a file's start to choose a reader, and decode_entities
 * turns references in an XML value into bytes.
 */
#include "script/database_markup.h"

#include <cstdlib>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Bytes 0x80 and up count as name characters, so UTF-8 names pass byte by byte without being
// decoded.
bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '.' || c == '-' || static_cast<unsigned char>(c) >= 0x80;
}

size_t skip_blanks(std::string_view text, size_t at) {
    while (at < text.size() && is_blank(text[at])) ++at;
    return at;
}

size_t name_end(std::string_view text, size_t at) {
    while (at < text.size() && is_name_char(text[at])) ++at;
    return at;
}

MarkupResult failed(std::string why) {
    MarkupResult result;
    result.why = std::move(why);
    return result;
}

// Positions are shown counting from 1: an at of 0 reads "at byte 1".
std::string at_byte(const char* what, size_t at) { return std::string(what) + " at byte " + std::to_string(at + 1); }

// Where markup that holds no elements and starts at at ("<!" or "<?") ends:
// the position after it, or npos when it never ends. comment gets the text
// of a comment.
size_t skip_special(std::string_view text, size_t at, std::string_view& comment) {
    // A null view means no comment. An empty comment, "<!---->", gives a non-null empty view,
    // which read_xml still passes on.
    comment = {};
    if (text.compare(at, 4, "<!--") == 0) {
        const size_t close = text.find("-->", at + 4);
        if (close == std::string_view::npos) return close;
        comment = text.substr(at + 4, close - at - 4);
        return close + 3;
    }
    // CDATA is skipped whole; no reader is given text content.
    if (text.compare(at, 9, "<![CDATA[") == 0) {
        const size_t close = text.find("]]>", at + 9);
        return close == std::string_view::npos ? close : close + 3;
    }
    if (text.compare(at, 2, "<?") == 0) {
        const size_t close = text.find("?>", at + 2);
        return close == std::string_view::npos ? close : close + 2;
    }
    // A declaration (DOCTYPE), with an internal subset in brackets.
    size_t stop = text.find_first_of("[>", at + 2);
    // With an internal subset, the declaration ends at the first > after the first ]. Example: in
    // "<!DOCTYPE x [<!ENTITY a 'b'>]>" the > inside the brackets is passed over.
    if (stop != std::string_view::npos && text[stop] == '[') {
        const size_t close = text.find(']', stop + 1);
        stop = close == std::string_view::npos ? close : text.find('>', close + 1);
    }
    return stop == std::string_view::npos ? stop : stop + 1;
}

// Reads a start tag's attributes from at (after its name) into attributes.
// Returns the position after the tag and whether the tag closes its element
// itself; npos when the tag is malformed.
size_t read_attributes(std::string_view text, size_t at, Attributes& attributes, bool& closes) {
    // attributes is refilled for every tag, so a reader's Attributes last only until the next tag,
    // though their views point into text.
    attributes.clear();
    for (;;) {
        const size_t after_blanks = skip_blanks(text, at);
        if (after_blanks >= text.size()) return std::string_view::npos;
        if (text[after_blanks] == '>') {
            closes = false;
            return after_blanks + 1;
        }
        if (text.compare(after_blanks, 2, "/>") == 0) {
            closes = true;
            return after_blanks + 2;
        }
        // Two attributes with no blank between them, as in name="a"size="1", make the tag
        // malformed here.
        if (after_blanks == at) return std::string_view::npos;  // attributes are set apart by blanks
        const size_t name_stop = name_end(text, after_blanks);
        if (name_stop == after_blanks) return std::string_view::npos;
        size_t p = skip_blanks(text, name_stop);
        if (p >= text.size() || text[p] != '=') return std::string_view::npos;
        p = skip_blanks(text, p + 1);
        if (p >= text.size() || (text[p] != '"' && text[p] != '\'')) return std::string_view::npos;
        // The value ends at the next quote of the same kind, so the other kind may appear inside.
        // Values stay raw, with entities not decoded, and a < in one makes the tag malformed. A
        // repeated name is kept twice.
        const size_t close = text.find(text[p], p + 1);
        if (close == std::string_view::npos) return std::string_view::npos;
        const std::string_view value = text.substr(p + 1, close - p - 1);
        if (value.find('<') != std::string_view::npos) return std::string_view::npos;
        attributes.emplace_back(text.substr(after_blanks, name_stop - after_blanks), value);
        at = close + 1;
    }
}

}  // namespace

MarkupResult read_xml(std::string_view text, MarkupReader& reader, size_t limit) {
    std::vector<std::string_view> open_names;
    Attributes attributes;
    const Attributes none;
    size_t pieces = 0;
    size_t at = 0;
    for (;;) {
        const size_t start = text.find('<', at);
        if (start == std::string_view::npos) break;
        // Each < is counted before it is read, so with limit 0 the first tag fails, while a text
        // with no < succeeds with 0 pieces. Text between tags is skipped unread.
        if (++pieces > limit)
            return failed("more than " + std::to_string(limit) + " pieces of markup, more than any database");
        const char kind = start + 1 < text.size() ? text[start + 1] : '\0';
        // A start tag's open gets depth + 1, with the root at 1. A comment gets the depth it
        // stands in. An end tag's close gets the depth its open got, because the element is popped
        // only after close.
        const int depth = static_cast<int>(open_names.size());
        if (kind == '!' || kind == '?') {
            std::string_view comment;
            at = skip_special(text, start, comment);
            if (at == std::string_view::npos) return failed(at_byte("markup that never ends", start));
            if (comment.data() != nullptr) reader.comment(comment, depth);
        } else if (kind == '/') {
            const size_t stop = name_end(text, start + 2);
            const std::string_view name = text.substr(start + 2, stop - start - 2);
            const size_t close = skip_blanks(text, stop);
            // An end tag must name the innermost open element exactly and may have blanks before
            // >. Example: </b> while a is innermost, or any end tag with nothing open, stops the
            // read.
            if (close >= text.size() || text[close] != '>' || open_names.empty() || open_names.back() != name)
                return failed(at_byte(("an unexpected </" + std::string(name.substr(0, 40)) + ">").c_str(), start));
            // XML closes carry no attributes, so readers take what they need at open.
            reader.close(name, none, depth);
            open_names.pop_back();
            at = close + 1;
        } else {
            const size_t stop = name_end(text, start + 1);
            if (stop == start + 1) return failed(at_byte("a stray <", start));
            const std::string_view name = text.substr(start + 1, stop - start - 1);
            bool closes = false;
            at = read_attributes(text, stop, attributes, closes);
            if (at == std::string_view::npos)
                return failed(at_byte(("a malformed <" + std::string(name.substr(0, 40)) + "> tag").c_str(), start));
            reader.open(name, attributes, depth + 1);
            // A self-closing tag gets open and close at once, at the same depth, and is never
            // pushed.
            if (closes)
                reader.close(name, none, depth + 1);
            else
                open_names.push_back(name);
        }
    }
    // The message names the outermost open element, cut to 40 characters like the other names in
    // messages.
    if (!open_names.empty())
        return failed("it ends before </" + std::string(open_names.front().substr(0, 40)) + ">: cut short?");
    MarkupResult result;
    result.ok = true;
    result.pieces = pieces;
    return result;
}

MarkupResult read_text_form(std::string_view text, MarkupReader& reader, size_t limit) {
    // A block's pairs are gathered here and handed over only with its close; its open gets none.
    struct Block {
        std::string_view name;
        Attributes pairs;
    };
    std::vector<Block> blocks;
    const Attributes none;
    size_t pieces = 0;
    size_t at = 0;
    for (;;) {
        at = skip_blanks(text, at);
        if (at >= text.size()) break;
        if (++pieces > limit) return failed("more than " + std::to_string(limit) + " pieces, more than any database");
        if (text[at] == ')') {
            if (blocks.empty()) return failed(at_byte("a stray )", at));
            const int depth = static_cast<int>(blocks.size());
            reader.close(blocks.back().name, blocks.back().pairs, depth);
            blocks.pop_back();
            ++at;
            continue;
        }
        const size_t key_end = name_end(text, at);
        if (key_end == at) return failed(at_byte("neither a pair nor a block", at));
        const std::string_view key = text.substr(at, key_end - at);
        size_t p = skip_blanks(text, key_end);
        if (p >= text.size()) return failed(at_byte("a name without a value", at));
        // The block check comes before the blank rule below, so "game(" is accepted as well as
        // "game (".
        if (text[p] == '(') {
            blocks.push_back({key, {}});
            reader.open(key, none, static_cast<int>(blocks.size()));
            at = p + 1;
            continue;
        }
        if (blocks.empty()) return failed(at_byte("a pair outside every block", at));
        // A pair needs a blank between key and value: crc"1A2B3C4D" fails here.
        if (p == key_end) return failed(at_byte("a name run into its value", at));
        std::string_view value;
        if (text[p] == '"') {
            // A quoted value ends at the next quote and may not span a line. There is no escape,
            // so a value cannot contain a quote.
            const size_t close = text.find_first_of("\"\n", p + 1);
            if (close == std::string_view::npos || text[close] != '"') return failed(at_byte("an unclosed text", p));
            value = text.substr(p + 1, close - p - 1);
            at = close + 1;
        } else {
            size_t stop = p;
            // An unquoted value runs to the next blank, parenthesis or quote. Example: in "size
            // 40976)" the value is "40976", and the ) is read next as the block's close.
            while (stop < text.size() && !is_blank(text[stop]) && text[stop] != '(' && text[stop] != ')' &&
                   text[stop] != '"')
                ++stop;
            if (stop == p) return failed(at_byte("a name without a value", at));
            value = text.substr(p, stop - p);
            at = stop;
        }
        // A pair goes only to the innermost block.
        blocks.back().pairs.emplace_back(key, value);
    }
    if (!blocks.empty())
        return failed("it ends inside " + std::string(blocks.front().name.substr(0, 40)) + " ( ... ): cut short?");
    MarkupResult result;
    result.ok = true;
    result.pieces = pieces;
    return result;
}

// Skips comments, processing instructions and a DOCTYPE to reach the first element's name. Gives
// an empty view when start holds no element, ends inside such markup, or begins with an end tag,
// since / is not a name character.
std::string_view xml_root_name(std::string_view start) {
    size_t at = 0;
    for (;;) {
        const size_t lt = start.find('<', at);
        if (lt == std::string_view::npos || lt + 1 >= start.size()) return {};
        const char kind = start[lt + 1];
        if (kind != '!' && kind != '?') {
            const size_t stop = name_end(start, lt + 1);
            return start.substr(lt + 1, stop - lt - 1);
        }
        std::string_view comment;
        at = skip_special(start, lt, comment);
        if (at == std::string_view::npos) return {};
    }
}

bool is_text_form(std::string_view start) {
    const size_t at = skip_blanks(start, 0);
    // The marker must come first after blanks and be followed, after blanks, by (. "clrmamepro ("
    // passes; "clrmamepro_x (" does not.
    if (start.compare(at, 10, "clrmamepro") != 0) return false;
    const size_t p = skip_blanks(start, at + 10);
    return p < start.size() && start[p] == '(';
}

std::string decode_entities(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // An & is tried as a reference only if a ; lies at most 12 bytes after it. Otherwise the &
        // is copied and reading goes on from the next byte.
        const size_t end = value[i] == '&' ? value.find(';', i + 1) : std::string_view::npos;
        if (end == std::string_view::npos || end - i > 12) {
            out += value[i];
            continue;
        }
        const std::string_view name = value.substr(i + 1, end - i - 1);
        long code = -1;
        if (name == "amp") code = '&';
        else if (name == "lt") code = '<';
        else if (name == "gt") code = '>';
        else if (name == "quot") code = '"';
        else if (name == "apos") code = '\'';
        else if (name.size() > 1 && name[0] == '#') {
            // The digits after "#x" or "#X" are hex; after "#" alone they are decimal, so "&#65;"
            // and "&#x41;" both give "A". An empty or partly numeric run, such as "&#x;" or
            // "&#65a;", leaves code at -1.
            const std::string digits(name.substr(name[1] == 'x' || name[1] == 'X' ? 2 : 1));
            char* stop = nullptr;
            const long number = std::strtol(digits.c_str(), &stop, name[1] == 'x' || name[1] == 'X' ? 16 : 10);
            if (!digits.empty() && *stop == '\0' && number >= 0) code = number;
        }
        // Only codes 0 to 255 are decoded, each to the single byte of that value. "&#9731;" and
        // unknown names such as "&nbsp;" are copied as written.
        if (code < 0 || code > 255) {
            out += value[i];
            continue;
        }
        out += static_cast<char>(code);
        // i jumps to the ;, and the loop's ++i moves past it.
        i = end;
    }
    return out;
}
