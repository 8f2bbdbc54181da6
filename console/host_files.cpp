#include "host_files.h"

#include "platform.h"

int32_t read_host_file(const char* name, uint8_t* buffer, uint32_t length, int32_t offset) {
    return platform::read_host_file(name, offset, buffer, length, platform::Sharing::shared);
}

int32_t write_host_file(const char* name, const uint8_t* buffer, uint32_t length) {
    const int32_t n = platform::create_host_file(name, buffer, length);
    if (n < 0) platform::delete_file(name);
    return n;
}
