#include <cerrno>
#include <cstdio>

#include "platform/platform.h"

namespace platform {

// A non-blocking standard input reports "nothing yet" as a failed read:
// that is a wait, not the end of the input.
int read_input_char() {
    for (;;) {
        errno = 0;
        const int c = std::getchar();
        if (c != EOF || !std::ferror(stdin) || (errno != EAGAIN && errno != EWOULDBLOCK)) return c;
        std::clearerr(stdin);
        if (!wait_for_standard_input()) return EOF;
    }
}

}  // namespace platform
