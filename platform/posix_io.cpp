/*
 * Whole-buffer I/O loops and a symbolic-link follower for the POSIX layer: reads and writes repeat
 * until the count is met, retrying calls a signal interrupts, and the follower turns a chain of
 * links into the name at its end.
 */
#include "platform/posix_io.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int64_t read_fully(int fd, void* buffer, size_t length, off_t offset, bool positioned) {
    size_t total = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    while (total < length) {
        // When positioned, pread reads at offset plus what is already read, leaving the file
        // position alone; otherwise offset is ignored.
        const ssize_t n = positioned ? ::pread(fd, out + total, length - total, offset + total)
                                     : ::read(fd, out + total, length - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        total += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(total);
}

int64_t write_fully(int fd, const void* data, size_t length) {
    size_t total = 0;
    const auto* in = static_cast<const unsigned char*>(data);
    while (total < length) {
        const ssize_t n = ::write(fd, in + total, length - total);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as a failure rather than looping forever.
        if (n <= 0) return -1;
        total += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(total);
}

std::string follow_links(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0) return path;
        target[n] = '\0';
        if (target[0] == '/') {
            path = target;
        } else {
            const size_t slash = path.rfind('/');
            // A relative target is taken from the link's own folder: link "/a/b" to "c" gives
            // "/a/c".
            path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
        }
    }
    return path;
}

}  // namespace platform
