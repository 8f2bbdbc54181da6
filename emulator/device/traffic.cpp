/*
 * Compares traffic counters and writes them out as text. format_traffic builds four "name value"
 * lines. write_traffic_file writes them to the path plus ".new" and then renames that over the
 * path, so the old file is replaced in one step. Each failure returns "file: reason" and removes
 * the temporary file.
 */
#include "device/traffic.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace devsim {

bool Traffic::operator==(const Traffic& other) const {
    return reads == other.reads && bytes_read == other.bytes_read && commands == other.commands &&
           sectors == other.sectors;
}

std::string format_traffic(const Traffic& traffic) {
    // The longest text is four names of at most 11 characters, each with a 20-digit value and a
    // newline, which is about 120 bytes and fits in 160.
    char text[160];
    std::snprintf(text, sizeof text, "reads %llu\nbytes-read %llu\ncommands %llu\nsectors %llu\n",
                  static_cast<unsigned long long>(traffic.reads),
                  static_cast<unsigned long long>(traffic.bytes_read),
                  static_cast<unsigned long long>(traffic.commands),
                  static_cast<unsigned long long>(traffic.sectors));
    return text;
}

std::string write_traffic_file(const std::string& path, const Traffic& traffic) {
    const std::string text = format_traffic(traffic);
    const std::string temporary = path + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return temporary + ": " + std::strerror(errno);
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // errno is saved before close, since close may overwrite it. A failed write reports this saved
    // value, and a failed close reports its own.
    const int error = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.c_str());
        return temporary + ": " + std::strerror(written ? errno : error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // The message is built before unlink, because unlink may change errno.
        const std::string why = path + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return why;
    }
    return {};
}

}  // namespace devsim
