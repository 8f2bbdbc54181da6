// Standard descriptors on Windows.

#include <fcntl.h>
#include <io.h>

#include "platform.h"

namespace platform {

void open_missing_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::_get_osfhandle(fd) != -1) continue;
        const int opened = ::_open("NUL", _O_RDWR);
        if (opened > fd) {
            ::_dup2(opened, fd);
            ::_close(opened);
        }
    }
}

// The console and pipes on Windows block; a read never asks to try again.
bool wait_for_standard_input() { return false; }

}  // namespace platform
