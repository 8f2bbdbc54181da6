// Standard descriptors on POSIX.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace platform {

void open_missing_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open takes the lowest free descriptor, which is this one.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened > fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

bool wait_for_standard_input() {
    pollfd input{0, POLLIN, 0};
    for (;;) {
        if (::poll(&input, 1, -1) >= 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace platform
