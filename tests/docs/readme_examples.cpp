/*
 * Reads the README's marked example sessions and checks them against what the program prints.
 * marked_examples collects each marker with the fenced block after it. typed_lines_problem checks
 * that the block shows the marker's typed lines in order. missing_from looks for the block's
 * pieces in the captured output, after steady has blanked the parts that change from run to run on
 * both sides.
 */
#include "readme_examples.h"

#include <regex>
#include <sstream>

#include "caldrin_runner.h"

namespace {

// A block line of only this stands for output left out and starts a new piece.
const std::string kLeftOut = "…";

// Empty parts are kept: "list / q" gives "list" and "q", and a trailing " / " adds an empty last
// part.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (size_t next; (next = text.find(separator, at)) != std::string::npos; at = next + separator.size())
        parts.push_back(text.substr(at, next - at));
    parts.push_back(text.substr(at));
    return parts;
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The build date and the report's times differ from run to run.
std::string steady(const std::string& text) {
    // "Time   1.5 s, 20.3 KiB/s" at a line start becomes "Time   TIME"; the rate part is optional.
    static const std::regex times(R"((^|\n)(Time +)[0-9.]+ s(, [0-9.]+ KiB/s)?)");
    return std::regex_replace(without_build_date(text), times, "$1$2TIME");
}

}  // namespace

std::vector<ReadmeExample> marked_examples(const std::string& readme) {
    static const std::regex marker(R"(^<!-- checked example: cartridge (.+); typed: (.+) -->$)");
    std::vector<ReadmeExample> examples;
    const std::vector<std::string> lines = split(readme, "\n");
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_match(lines[i], m, marker)) continue;
        ReadmeExample example;
        // Counted from 1, for the test's trace message.
        example.line = static_cast<int>(i + 1);
        example.cartridge = m[1];
        example.typed = split(m[2], " / ");
        // Only a ```text block right after the marker is read; otherwise lines stays empty, and
        // the test reports that.
        if (i + 1 < lines.size() && lines[i + 1] == "```text") {
            for (size_t k = i + 2; k < lines.size() && lines[k] != "```"; ++k)
                if (lines[k].rfind("$ ", 0) != 0) example.lines.push_back(lines[k]);
        }
        examples.push_back(example);
    }
    return examples;
}

std::string typed_lines_problem(const ReadmeExample& example) {
    size_t next = 0;
    for (const std::string& line : example.lines) {
        // A command shows as "-" and the typed text, as at the prompt; a lone "-" is output.
        const bool command = line.size() > 1 && line[0] == '-';
        if (next == example.typed.size()) {
            if (command) return "\"" + line + "\" is typed in the example but not in its marker";
            continue;
        }
        const std::string& typed = example.typed[next];
        // The next typed line must be exactly this command; a different command is reported at
        // once.
        if (command && line != "-" + typed) return "\"" + line + "\" where the marker types \"" + typed + "\"";
        // An answer counts when its line ends in a space and the answer, e.g. "[Mapper] [file]
        // [h|v]: 0 game.nes" for "0 game.nes". Other lines are output and are passed over.
        if (command || ends_with(line, " " + typed)) ++next;
    }
    if (next < example.typed.size()) return "\"" + example.typed[next] + "\" is typed but not in the example";
    return "";
}

std::string missing_from(const ReadmeExample& example, const std::string& out) {
    // The example as the output has it, in pieces between the lines left out.
    std::vector<std::string> pieces(1);
    for (const std::string& line : example.lines) {
        if (line == kLeftOut) {
            pieces.emplace_back();
        } else if (line.size() > 1 && line[0] == '-') {
            pieces.back() += "-";
        } else {
            pieces.back() += line + "\n";
        }
    }
    // The block's last line may be the output's last, which has no line end.
    if (!pieces.back().empty() && pieces.back().back() == '\n') pieces.back().pop_back();

    const std::string text = steady(out);
    size_t from = 0;
    for (const std::string& raw : pieces) {
        const std::string piece = steady(raw);
        // A block that starts or ends with "…", or has two in a row, yields empty pieces, which
        // match anything.
        if (piece.empty()) continue;
        size_t at = text.find(piece, from);
        while (at != std::string::npos && at != 0 && text[at - 1] != '\n') at = text.find(piece, at + 1);
        if (at == std::string::npos) return piece;
        // The next piece is searched for only after this one, keeping their order.
        from = at + piece.size();
    }
    return "";
}
