#include "command_line.h"

#include <cstdio>
#include <cstring>

#include "command_tokens.h"
#include "device_link.h"
#include "disassemble_command.h"
#include "help_text.h"
#include "memory_commands.h"
#include "platform.h"
#include "script_runner.h"

char CommandTokens[kCommandWordCount][kCommandWordSize];

namespace {

unsigned long lines_run = 0;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n'; }

// A GBK double-byte character: a first byte of 0x81-0xFE, then a second
// byte of 0x40-0xFE other than 0x7F, which may look like an ASCII letter.
bool starts_double_byte(const unsigned char* p) {
    return p[0] >= 0x81 && p[0] <= 0xFE && p[1] >= 0x40 && p[1] <= 0xFE && p[1] != 0x7F;
}

const char* word(int index) { return CommandTokens[index]; }

bool is_word(int index, const char* text) { return std::strcmp(word(index), text) == 0; }

// "init" and "list" are recognised by their first four characters.
bool starts_with(int index, const char* text) { return std::strncmp(word(index), text, 4) == 0; }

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

unsigned long command_lines_run() { return lines_run; }

void report_line_too_long() { std::printf("invalid command,line too long\n"); }

int handle_command_line(const char* line) {
    int word_count = 0;
    if (split_command_line(line, word_count) == SplitResult::word_too_long) {
        std::printf("invalid command,word too long\n");
        return 0;
    }
    if (word_count == 0) return 0;
    lower_case_words(word_count);
    ++lines_run;

    if (is_word(0, "h") || is_word(0, "?")) {
        print_help_text();
    } else if (is_word(0, "w")) {
        memory_write_command(word_count);
    } else if (is_word(0, "d")) {
        memory_dump_command(word_count);
    } else if (is_word(0, "a")) {
        disassemble_command(word_count);
    } else if (is_word(0, "q")) {
        return -1;
    } else if (starts_with(0, "init")) {
        init_command(word_count);
    } else if (is_word(0, "do")) {
        do_command(word_count);
    } else if (starts_with(0, "list")) {
        list_devices();
    } else {
        std::printf("invalid command\n");
    }
    return 0;
}
