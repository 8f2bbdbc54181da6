#pragma once
// Pieces the POSIX files of the operating-system layer share. Paths here are
// host paths, drive letters already mapped.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace platform {

// Reads until length bytes or the end of the file; -1 on an error, errno
// telling which.
int64_t read_fully(int fd, void* buffer, size_t length, off_t offset, bool positioned);

// Writes everything; -1 on an error (a full disk among them).
int64_t write_fully(int fd, const void* data, size_t length);

// The file a name finally stands for, links followed (dangling ones too:
// a save then makes the file the link names). Stops at 40 links.
std::string follow_links(std::string path);

SaveResult replace_file_at(const std::string& host_path, const void* data, uint32_t length);

uint32_t sector_size_at(const std::string& host_path);

}  // namespace platform
