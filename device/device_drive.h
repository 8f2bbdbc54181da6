#pragma once
// The current drive letter and the device file names built from it.

#include <string>

// Makes letter the one every device file name is built from, in the case in
// which it was handed over.
void set_current_letter(char letter);

// "%c:\NAME" on the given letter.
std::string file_name_on(char letter, const char* name);

// "%c:\NAME" on the current drive letter.
std::string device_file_name(const char* name);
