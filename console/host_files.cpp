/*
 * Console-side wrappers over the platform file calls: reads open the file shared and turn the
 * platform's failure code into -1, and writes pass straight to replace_host_file.
 */
#include "host_files.h"

#include "platform.h"

int32_t read_host_file(const char* name, uint8_t* buffer, uint32_t length, int32_t offset) {
    const int32_t count = platform::read_host_file(name, buffer, length, offset, platform::Sharing::shared);
    return count == platform::kReadFailed ? -1 : count;
}

platform::SaveResult write_host_file(const char* name, const uint8_t* buffer, uint32_t length) {
    return platform::replace_host_file(name, buffer, length);
}
