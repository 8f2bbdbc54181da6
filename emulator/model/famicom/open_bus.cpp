/*
 * Keeps the single open-bus behaviour chosen for the run and produces every undriven byte from it.
 * open_bus_from turns the option text into a behaviour, set_open_bus stores it, and open_bus and
 * fill_open_bus read it on each call.
 */
#include "model/famicom/open_bus.h"

namespace devsim {

namespace {

OpenBus behaviour_ = OpenBus::ff;
// The seed must stay nonzero, since xorshift maps 0 to 0 forever.
uint32_t noise_ = 0x2545F491u;

// xorshift32: a new byte for every read, the same sequence every run.
uint8_t next_noise() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<uint8_t>(noise_ >> 24);
}

}  // namespace

std::optional<OpenBus> open_bus_from(const std::string& text) {
    if (text == "ff") return OpenBus::ff;
    if (text == "00") return OpenBus::zero;
    if (text == "high") return OpenBus::high;
    if (text == "random") return OpenBus::random;
    return std::nullopt;
}

void set_open_bus(OpenBus behaviour) { behaviour_ = behaviour; }

uint8_t open_bus(uint32_t address) {
    switch (behaviour_) {
        case OpenBus::zero:
            return 0x00;
        case OpenBus::high:
            // For example, 0x7123 reads as 0x71.
            return static_cast<uint8_t>(address >> 8);
        case OpenBus::random:
            return next_noise();
        case OpenBus::ff:
            break;
    }
    // ff breaks out to here, so the switch has a return after it.
    return 0xFF;
}

void fill_open_bus(uint8_t* out, uint32_t address, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) out[i] = open_bus(address + i);
}

}  // namespace devsim
