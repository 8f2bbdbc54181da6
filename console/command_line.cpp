#include "console/command_line.h"

#include <cstdio>
#include <cstring>

#include "console/command_tokens.h"
#include "console/disassemble_command.h"
#include "console/help_text.h"
#include "console/memory_commands.h"
#include "device/device_link.h"
#include "platform/platform.h"
#include "script/script_runner.h"

char CommandTokens[kCommandWordCount][kCommandWordSize];

namespace {

// Whether the command running now is the one the previous command line
// ran ("a" goes on where its listing stopped).
bool follows_itself = false;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n'; }

// A GBK double-byte character: a first byte of 0x81-0xFE, then a second
// byte of 0x40-0xFE other than 0x7F, which may look like an ASCII letter.
bool starts_double_byte(const unsigned char* p) {
    return p[0] >= 0x81 && p[0] <= 0xFE && p[1] >= 0x40 && p[1] <= 0xFE && p[1] != 0x7F;
}

const char* word(int index) { return CommandTokens[index]; }

bool is_word(int index, const char* text) { return std::strcmp(word(index), text) == 0; }

bool starts_with(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The word that names a host file: the fourth of "d" and "w", the second of
// "do"; -1 for commands without one.
int file_word(int word_count) {
    if ((is_word(0, "d") || is_word(0, "w")) && word_count == 4) return 3;
    if (is_word(0, "do") && word_count == 2) return 1;
    return -1;
}

// Command words, numbers and drive letters are taken in any case. A file
// name keeps its case where the file system tells names apart by it.
void lower_case_words(int word_count) {
    lower_case_letters(CommandTokens[0]);
    const int file = platform::file_names_keep_case() ? file_word(word_count) : -1;
    for (int i = 1; i < word_count; ++i)
        if (i != file) lower_case_letters(CommandTokens[i]);
}

void init_command(int word_count) {
    const char letter = word_count >= 2 ? word(1)[0] : 0;
    if (select_device(letter) == 0) std::printf("init error,not find dump device\n");
}

void do_command(int word_count) {
    if (word_count != 2) {
        std::printf("invalid parameter\n");
        return;
    }
    run_script(word(1));
}

void help_command(int) { print_help_text(); }

void list_command(int) { list_devices(); }

void disassemble(int word_count) { disassemble_command(word_count, follows_itself); }

struct ConsoleCommand {
    const char* word;
    // "init" and "list" accept anything after them ("initialise", "listing").
    bool prefix;
    // Null for "q", which ends the console loop.
    void (*run)(int word_count);
};

// Tried in order; the first row whose word matches runs.
const ConsoleCommand kConsoleCommands[] = {
    {"h", false, help_command},
    {"?", false, help_command},
    {"w", false, memory_write_command},
    {"d", false, memory_dump_command},
    {"a", false, disassemble},
    {"q", false, nullptr},
    {"init", true, init_command},
    {"do", false, do_command},
    {"list", true, list_command},
};

// The command the previous command line ran; nullptr after a line that ran
// none (an unknown word).
const ConsoleCommand* previous_command = nullptr;

bool matches(const ConsoleCommand& command, const char* text) {
    return command.prefix ? starts_with(text, command.word) : std::strcmp(text, command.word) == 0;
}

}  // namespace

SplitResult split_command_line(const char* line, int& word_count) {
    std::memset(CommandTokens, 0, sizeof CommandTokens);
    word_count = 0;
    const char* p = line;
    while (word_count < static_cast<int>(kCommandWordCount)) {
        while (*p != '\0' && is_blank(*p)) ++p;
        if (*p == '\0') break;
        const char* start = p;
        while (*p != '\0' && !is_blank(*p)) ++p;
        const size_t length = static_cast<size_t>(p - start);
        if (length >= kCommandWordSize) {
            std::memset(CommandTokens, 0, sizeof CommandTokens);
            word_count = 0;
            return SplitResult::word_too_long;
        }
        std::memcpy(CommandTokens[word_count], start, length);
        ++word_count;
    }
    return SplitResult::ok;
}

void lower_case_letters(char* text) {
    for (auto* p = reinterpret_cast<unsigned char*>(text); *p != '\0'; ++p) {
        if (starts_double_byte(p)) {
            ++p;
            continue;
        }
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<unsigned char>(*p - 'A' + 'a');
    }
}

void report_line_too_long() { std::printf("invalid command,line too long\n"); }

int handle_command_line(const char* line) {
    int word_count = 0;
    if (split_command_line(line, word_count) == SplitResult::word_too_long) {
        std::printf("invalid command,word too long\n");
        return 0;
    }
    if (word_count == 0) return 0;
    lower_case_words(word_count);

    const ConsoleCommand* before = previous_command;
    previous_command = nullptr;
    for (const ConsoleCommand& command : kConsoleCommands) {
        if (!matches(command, word(0))) continue;
        if (command.run == nullptr) return -1;
        previous_command = &command;
        follows_itself = before == &command;
        command.run(word_count);
        return 0;
    }
    std::printf("invalid command\n");
    return 0;
}
