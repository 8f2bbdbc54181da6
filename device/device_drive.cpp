/*
 * Keeps the selected device's drive letter and builds paths like E:\NAME on it. Before a letter is
 * set, the 0 letter ends the buffer at once, giving an empty path.
 */
#include "device/device_drive.h"

#include <cstdio>

namespace {

// 0 before the first selection.
char current_letter = 0;

}  // namespace

void set_current_letter(char letter) { current_letter = letter; }

std::string file_name_on(char letter, const char* name) {
    char path[32];
    std::snprintf(path, sizeof path, "%c:\\%s", letter, name);
    return path;
}

std::string device_file_name(const char* name) { return file_name_on(current_letter, name); }
