#include "host_files.h"

uint32_t read_host_file(const char* name, uint8_t* buffer, uint32_t length, int32_t offset) {
    const int32_t n = platform::read_host_file(name, offset, buffer, length, platform::Sharing::shared);
    return n < 0 ? 0 : static_cast<uint32_t>(n);
}

platform::SaveResult write_host_file(const char* name, const uint8_t* buffer, uint32_t length) {
    return platform::replace_host_file(name, buffer, length);
}
