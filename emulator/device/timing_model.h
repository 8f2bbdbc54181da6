#pragma once
// How long the real device takes: a read of the memory image costs a fixed
// latency plus its bytes over the bandwidth, and a run of command sectors
// (one open, write and close of the command file) a fixed latency. All off
// by default, so tests run at the emulator's own speed.

#include <chrono>
#include <cstdint>

namespace devsim {

struct TimingModel {
    double read_latency_ms = 0;
    double bandwidth_kbps = 0;  // 1000 bytes per second each; 0: no limit
    double command_latency_ms = 0;

    std::chrono::nanoseconds read_cost(uint64_t bytes) const;
    std::chrono::nanoseconds command_cost() const;
};

// A USB mass-storage dumper: 1 ms a read, 1000 KB/s, 8 ms a command run.
TimingModel usb_timing();

}  // namespace devsim
