// Standard streams on Windows.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdio>

#include "platform/platform.h"

namespace platform {

void open_missing_standard_streams() {
    const DWORD ids[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    FILE* const streams[3] = {stdin, stdout, stderr};
    for (int i = 0; i < 3; ++i) {
        const HANDLE handle = ::GetStdHandle(ids[i]);
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
        // The stream gets a descriptor of its own on the null device, so a
        // file opened later cannot take the stream's place.
        (void)std::freopen("NUL", i == 0 ? "r" : "w", streams[i]);
    }
}

// The console and pipes on Windows block; a read never asks to try again.
bool wait_for_standard_input() { return false; }

}  // namespace platform
