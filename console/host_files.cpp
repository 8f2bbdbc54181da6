#include "host_files.h"

#include "platform.h"

int32_t read_host_file(const char* name, uint8_t* buffer, uint32_t length, int32_t offset) {
    return platform::read_host_file(name, offset, buffer, length, platform::Sharing::shared);
}

platform::SaveResult write_host_file(const char* name, const uint8_t* buffer, uint32_t length) {
    return platform::replace_host_file(name, buffer, length);
}
