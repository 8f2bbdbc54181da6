#include "platform/posix_io.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

int64_t read_fully(int fd, void* buffer, size_t length, off_t offset, bool positioned) {
    size_t total = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    while (total < length) {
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
        if (n <= 0) return -1;
        total += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(total);
}

}  // namespace platform
