#pragma once
// What the host asked of the device, counted by the drive and written out
// for benchmarks, which would otherwise have to trace the host's calls.

#include <cstdint>
#include <string>

namespace devsim {

struct Traffic {
    uint64_t reads = 0;       // read requests of the memory image, failed ones too
    uint64_t bytes_read = 0;  // bytes those reads returned
    uint64_t commands = 0;    // command runs: closes of the command file after writes to it
    uint64_t sectors = 0;     // command sectors carried out

    bool operator==(const Traffic& other) const;
    bool operator!=(const Traffic& other) const { return !(*this == other); }
};

// One "name value" line per counter.
std::string format_traffic(const Traffic& traffic);

// Replaces the file at path with the counters, whole or not at all (a reader
// never sees half of it). Empty text on success, else why not.
std::string write_traffic_file(const std::string& path, const Traffic& traffic);

}  // namespace devsim
