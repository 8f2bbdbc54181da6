/*
 * Turns the timing settings into device costs: a memory-image read costs its latency plus its
 * bytes over the bandwidth, and a command run costs its fixed latency. Each cost is rounded to
 * whole nanoseconds.
 */
#include "device/timing_model.h"

#include <cmath>

namespace devsim {

namespace {

std::chrono::nanoseconds from_ms(double ms) {
    return std::chrono::nanoseconds(static_cast<int64_t>(std::llround(ms * 1e6)));
}

}  // namespace

std::chrono::nanoseconds TimingModel::read_cost(uint64_t bytes) const {
    // bytes / (kbps * 1000) seconds = bytes / kbps milliseconds.
    const double transfer_ms = bandwidth_kbps > 0 ? static_cast<double>(bytes) / bandwidth_kbps : 0;
    // With usb_timing, a 4096-byte read costs 1 + 4096 / 1000 = 5.096 ms, which is 5096000 ns. A
    // bandwidth of zero drops the transfer term.
    return from_ms(read_latency_ms + transfer_ms);
}

std::chrono::nanoseconds TimingModel::command_cost() const { return from_ms(command_latency_ms); }

TimingModel usb_timing() {
    TimingModel usb;
    usb.read_latency_ms = 1;
    usb.bandwidth_kbps = 1000;
    usb.command_latency_ms = 8;
    return usb;
}

}  // namespace devsim
