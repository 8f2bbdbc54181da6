/*
 * Routes the console's memory reads and writes through a table of function pointers that starts as
 * stubs, which print a prompt to init and report 0 bytes. select_device swaps in a model's
 * operations, and reset_device_slots puts the stubs back.
 */
#include "device/device_slots.h"

#include <cstdio>

#include "device/command_sectors.h"

namespace {

void print_not_initialised() {
    std::printf("please init device first\n");
    std::printf("get more infomation,type h[enter].\n");
}

int32_t read_not_initialised(int32_t, uint8_t*, uint32_t) {
    print_not_initialised();
    // Returns 0 rather than -1, so a dump sees an empty read and, after this prompt, reports that
    // nothing was read.
    return 0;
}

int32_t write_not_initialised(int32_t, const uint8_t*, uint32_t) {
    print_not_initialised();
    return 0;
}

int32_t write_scattered_not_initialised(const uint32_t*, const uint8_t*, uint32_t) {
    print_not_initialised();
    return 0;
}

}  // namespace

DeviceSlots device_slots = {read_not_initialised, write_not_initialised, write_scattered_not_initialised};

int32_t read_memory(int32_t address, uint8_t* buffer, uint32_t length) {
    return device_slots.read_memory(address, buffer, length);
}

int32_t write_memory(int32_t address, const uint8_t* data, uint32_t length) {
    return device_slots.write_memory(address, data, length);
}

int32_t write_scattered(const uint32_t* addresses, const uint8_t* data, uint32_t length) {
    return device_slots.write_scattered(addresses, data, length);
}

void reset_device_slots() {
    device_slots = {read_not_initialised, write_not_initialised, write_scattered_not_initialised};
}

bool device_selected() { return device_slots.write_memory != write_not_initialised; }

bool write_arrived(int32_t result, uint32_t length) {
    // Arrival means the result is exactly length whole command sectors. The 64-bit product keeps a
    // large length from wrapping, and any negative result fails.
    return result >= 0 && static_cast<uint64_t>(result) == uint64_t{length} * kCommandSectorSize;
}
