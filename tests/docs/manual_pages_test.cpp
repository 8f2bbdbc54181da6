// The manual pages name every command and every option the programs' help
// texts name, and no other: they cannot drift apart again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dump_session.h"
#include "files.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

using Names = std::set<std::string>;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> words_of(const std::string& text, const std::string& separators = " ") {
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(separators, at)) != std::string::npos) {
        const size_t end = text.find_first_of(separators, at);
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// What a man page line shows: the font macro's arguments (the alternating
// ones run together, as they print) with the escapes resolved.
std::string shown(const std::string& line) {
    std::string text = line;
    if (!text.empty() && text[0] == '.') {
        const size_t space = text.find(' ');
        const std::string macro = text.substr(1, space == std::string::npos ? std::string::npos : space - 1);
        const bool alternating = macro.size() == 2;  // BR, BI, IR, RI, ...
        text = space == std::string::npos ? "" : text.substr(space + 1);
        std::string joined;
        bool quoted = false;
        for (char c : text) {
            if (c == '"') {
                quoted = !quoted;
            } else if (c != ' ' || quoted || !alternating) {
                joined += c;
            }
        }
        text = joined;
    }
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
        } else if (text[i + 1] == 'f') {
            i += 2;  // a font change
        } else if (text[i + 1] == 'e') {
            plain += '\\';
            ++i;
        } else {
            plain += text[++i];  // \- and the like
        }
    }
    return plain;
}

// The tags of the .TP items in one section of a man page.
std::vector<std::string> item_tags(const std::string& page, const std::string& section) {
    std::vector<std::string> tags;
    const std::vector<std::string> lines = lines_of(page);
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(".SH", 0) == 0) inside = lines[i] == ".SH " + section;
        if (inside && lines[i] == ".TP" && i + 1 < lines.size()) tags.push_back(shown(lines[i + 1]));
    }
    return tags;
}

std::string manual(const std::string& name) {
    return read_file(std::string(CALDRIN_SOURCE_DIR) + "/docs/man/" + name + ".1");
}

// The command words of the COMMANDS items: "h, ?" names two.
Names manual_commands(const std::string& page) {
    Names names;
    for (const std::string& tag : item_tags(page, "COMMANDS"))
        for (const std::string& piece : words_of(tag, ","))
            if (!words_of(piece).empty()) names.insert(lower(words_of(piece).front()));
    return names;
}

// Every word of the OPTIONS items that is an option: "-h, --help, -V, --version".
Names manual_options(const std::string& page) {
    Names names;
    for (const std::string& tag : item_tags(page, "OPTIONS"))
        for (const std::string& word : words_of(tag, " ,"))
            if (word[0] == '-') names.insert(word);
    return names;
}

// The lines of a help text after its heading line, up to a blank line.
std::vector<std::string> help_section(const std::string& out, const std::string& heading) {
    std::vector<std::string> lines = lines_of(out);
    const auto at = std::find(lines.begin(), lines.end(), heading);
    EXPECT_NE(at, lines.end()) << "no \"" << heading << "\" in:\n" << out;
    if (at == lines.end()) return {};
    return {at + 1, std::find(at, lines.end(), "")};
}

// The command words of the program's help text: the first word of each line
// after "Command:", "[H|h|?]" naming three.
Names help_commands(const std::string& out) {
    Names names;
    for (const std::string& line : help_section(out, "Command:")) {
        const std::string form = words_of(line).front();
        if (form.front() == '[') {
            for (const std::string& name : words_of(form.substr(1, form.size() - 2), "|")) names.insert(lower(name));
        } else {
            names.insert(lower(form));
        }
    }
    return names;
}

// The options of the emulator's help text: the lines after "options:" that
// start with an option, each option there up to the first word of the
// description ("-f, --foreground  stay ...", "--model MODEL  famicom ...").
Names help_options(const std::string& out) {
    Names names;
    for (const std::string& line : help_section(out, "options:")) {
        if (line.rfind("  -", 0) != 0) continue;
        for (const std::string& word : words_of(line, " ,")) {
            if (word[0] == '-') {
                names.insert(word);
            } else if (!std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isupper(c); })) {
                break;  // the description; an upper-case word is the option's value
            }
        }
    }
    return names;
}

TEST(ManualPages, CaldrinCommandsAreTheHelpTextsCommands) {
    TempDir work;
    const ProgramResult r = linux_program()->run({}, "", work.path());

    const Names from_help = help_commands(r.out);
    EXPECT_FALSE(from_help.empty()) << r.out;
    EXPECT_EQ(manual_commands(manual("caldrin")), from_help);
}

TEST(ManualPages, DevsimOptionsAreItsHelpOptions) {
    const ProgramResult r = run_program({devsim_test::devsim_program(), "--help"}, "");

    const Names from_help = help_options(r.out);
    EXPECT_FALSE(from_help.empty()) << r.out;
    EXPECT_EQ(manual_options(manual("caldrin-devsim")), from_help);
}

}  // namespace
