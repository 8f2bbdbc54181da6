#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Whole-file helpers for test fixtures.
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);
// The names in a folder, sorted, without "." and "..".
std::vector<std::string> folder_names(const std::string& folder);
void write_file(const std::string& path, const std::string& bytes);
void make_folder(const std::string& path);
std::string bytes(std::initializer_list<int> values);
// Two digits a byte: lower case as the console's dumps, upper case as the
// text scripts receive.
std::string hex(const std::string& data);
std::string upper_hex(const std::string& data);
