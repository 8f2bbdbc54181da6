/*
 * Builds the drive-letter map for a host without drive letters. DriveLetters::current either
 * parses CALDRIN_DRIVES with parse_drive_map or scans /proc/self/mountinfo. The scan keeps mounts
 * whose block device sysfs marks removable or places on USB, and gives them letters from D. The
 * map stays in the object together with flags that record its source, so later calls rebuild it
 * only when the source or the variable's text changes, or when a rescan is asked for.
 */
#include "platform/drive_letters.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

// Octal escapes (\040 for a blank) in /proc/self/mountinfo fields.
std::string unescape_mount_field(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // Exactly three octal digits must follow the backslash: "\040" becomes a blank, while a
        // backslash without them is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && std::all_of(digits.begin(), digits.end(),
                                                  [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool read_sysfs_flag(const std::string& path) {
    std::ifstream in(path);
    int value = 0;
    // A missing file or unreadable content counts as not set.
    return (in >> value) && value == 1;
}

// A block device counts as removable media when the kernel says so, for the
// device or the disk a partition belongs to, or when it sits on a USB bus.
bool is_removable_block_device(const std::string& major_minor) {
    const std::string link = "/sys/dev/block/" + major_minor;
    char real[4096];
    // readlink writes no terminator, so one byte is kept free for it; the link resolves to the
    // device's sysfs directory path.
    const ssize_t n = readlink(link.c_str(), real, sizeof real - 1);
    if (n <= 0) return false;
    real[n] = '\0';
    if (std::strstr(real, "/usb") != nullptr) return true;
    if (read_sysfs_flag(link + "/removable")) return true;
    // A partition's directory sits inside its disk's directory, and the removable flag lives on
    // the disk, one level up.
    return read_sysfs_flag(link + "/../removable");
}

// Mounted removable media get the letters D upward, in order of mount point.
DriveMap detect_removable_drives() {
    std::vector<std::string> mount_points;
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, major_minor, root, mount_point;
        // The first five mountinfo fields are mount ID, parent ID, major:minor, root and mount
        // point; a line with fewer is skipped.
        if (!(fields >> id >> parent >> major_minor >> root >> mount_point)) continue;
        if (major_minor.rfind("0:", 0) == 0) continue;  // no backing block device
        if (is_removable_block_device(major_minor))
            mount_points.push_back(unescape_mount_field(mount_point));
    }
    std::sort(mount_points.begin(), mount_points.end());
    // The list is sorted before duplicates are dropped, so a mount point listed twice takes a
    // single letter.
    mount_points.erase(std::unique(mount_points.begin(), mount_points.end()), mount_points.end());
    DriveMap drives{};
    char letter = 'D';
    for (const std::string& mount_point : mount_points) {
        // At most 23 drives get letters, D to Z; any further mount points go without.
        if (letter > 'Z') break;
        drives[letter - 'A'] = Drive{DriveType::removable, mount_point};
        ++letter;
    }
    return drives;
}

}  // namespace

const DriveMap& DriveLetters::current(bool rescan) {
    const char* text = std::getenv("CALDRIN_DRIVES");
    if (text != nullptr) {
        // The text is parsed again only when the map last came from detection or the text has
        // changed; reported_ persists across calls, so a complaint is printed only once.
        if (!from_environment_ || parsed_text_ != text) {
            std::vector<std::string> errors;
            drives_ = parse_drive_map(text, errors);
            for (const std::string& error : errors) {
                if (std::find(reported_.begin(), reported_.end(), error) != reported_.end())
                    continue;
                std::fprintf(stderr, "%s\n", error.c_str());
                reported_.push_back(error);
            }
            parsed_text_ = text;
            from_environment_ = true;
        }
    } else if (from_environment_ || !detected_ || rescan) {
        drives_ = detect_removable_drives();
        from_environment_ = false;
        detected_ = true;
    }
    return drives_;
}

}  // namespace platform
