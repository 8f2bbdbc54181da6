#pragma once
// What a Famicom cartridge address nobody drives reads as. On real hardware
// the data bus keeps what it last held (often the high byte of the address,
// the last byte of the instruction that read it) or floats; a dump script
// must not take any one value for "nothing there". The emulator picks one
// behaviour for the whole run (caldrin-devsim --open-bus).

#include <cstdint>
#include <optional>
#include <string>

namespace devsim {

enum class OpenBus {
    ff,      // every bit high (the default)
    zero,    // every bit low
    high,    // the high byte of the address
    random,  // a new byte at each read
};

// "ff", "00", "high", "random"; nullopt for any other text.
std::optional<OpenBus> open_bus_from(const std::string& text);

void set_open_bus(OpenBus behaviour);

// The byte an undriven address reads as now.
uint8_t open_bus(uint32_t address);

// count undriven bytes from address.
void fill_open_bus(uint8_t* out, uint32_t address, uint32_t count);

}  // namespace devsim
