/*
 * Small file and byte helpers for the fixtures: reading and writing whole files, checking that a
 * path exists with stat, making and listing folders, building byte strings from integers, and
 * writing hex text.
 */
#include "files.h"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string rather than raising an error.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool file_exists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

void write_file(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // A failed write throws, so a fixture that could not be set up stops the test instead of
    // letting it run on a missing or short file.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void make_folder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) != 0) throw std::runtime_error("cannot make " + path);
}

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    // Each value becomes one char, so bytes({0x41, 0x00}) is two bytes long including the zero.
    for (int v : values) out += static_cast<char>(v);
    return out;
}

namespace {

std::string hex_with(const std::string& data, const char* digits) {
    std::string out;
    for (unsigned char c : data) {
        // High nibble first: byte 0xA5 gives "a5" from hex and "A5" from upper_hex.
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace

std::string hex(const std::string& data) { return hex_with(data, "0123456789abcdef"); }

std::string upper_hex(const std::string& data) { return hex_with(data, "0123456789ABCDEF"); }

std::vector<std::string> folder_names(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list. The sort makes the order independent of
    // readdir.
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}
