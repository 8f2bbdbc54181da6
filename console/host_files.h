#pragma once
#include <cstdint>

#include "platform.h"

// Reads up to length bytes of the named file from offset into buffer.
// Returns the count read; -1 when there is no file of that name to open (a
// folder is none) or its read failed.
int32_t read_host_file(const char* name, uint8_t* buffer, uint32_t length, int32_t offset);

// Replaces the named file with length bytes, or makes it. The file is either
// left as it was or holds all the bytes: never part of them.
platform::SaveResult write_host_file(const char* name, const uint8_t* buffer, uint32_t length);
