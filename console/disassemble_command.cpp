#include "console/disassemble_command.h"

#include <cstdio>

#include "console/command_tokens.h"
#include "console/disassembly.h"
#include "console/hex_number.h"
#include "console/memory_commands.h"
#include "device/device_link.h"
#include "device/device_slots.h"

namespace {

constexpr uint32_t kInstructionsPerListing = 32;
constexpr uint32_t kLongestInstruction = 7;  // the HuC6280's block transfers

// Enough for a whole listing, so a listing costs one device read.
uint8_t listing_bytes[kInstructionsPerListing * kLongestInstruction];

struct CpuModel {
    const InstructionSet& (*instructions)();
    int32_t reset_vector;  // device address of the little-endian reset vector
    uint32_t branch_wrap;
    // Where the code the vector names sits in the device's addressing.
    bool (*reset_entry)(unsigned vector, int32_t& start);
};

// The Famicom device reads CPU addresses.
bool famicom_entry(unsigned vector, int32_t& start) {
    start = static_cast<int32_t>(vector);
    return true;
}

// At power-on the HuC6280 maps the HuCard's first 8 KiB bank at 0xE000 and
// nothing defined anywhere else.
bool pc_engine_entry(unsigned vector, int32_t& start) {
    if (vector < 0xE000) return false;
    start = static_cast<int32_t>(vector - 0xE000);
    return true;
}

// Labels on the PC Engine are image offsets, and branches are followed in
// that space so their targets match the labels.
const CpuModel kFamicomCpu = {nmos_6502_instructions, 0xFFFC, 0xFFFF, famicom_entry};
const CpuModel kPcEngineCpu = {huc6280_instructions, 0x1FFE, 0xFFFFFFFF, pc_engine_entry};

// Where the last listing stopped, while a bare "a" may go on from there.
struct Continuation {
    bool valid;
    uint32_t next;
};
Continuation continuation;

// The bytes a read delivered, or nothing after printing why there are none.
bool read_bytes(int32_t address, uint8_t* buffer, uint32_t length, int32_t& delivered) {
    delivered = read_memory(address, buffer, length);
    if (delivered < 0) {
        std::printf("dump error,read device failed\n");
        return false;
    }
    if (delivered == 0) {
        std::printf("dump error,nothing read\n");
        return false;
    }
    return true;
}

bool reset_entry(const CpuModel& cpu, int32_t& start) {
    uint8_t vector_bytes[2];
    int32_t delivered = 0;
    if (!read_bytes(cpu.reset_vector, vector_bytes, sizeof vector_bytes, delivered)) return false;
    if (delivered < 2) {
        std::printf("dump error,nothing read\n");
        return false;
    }
    const unsigned vector = static_cast<unsigned>(vector_bytes[0] | vector_bytes[1] << 8);
    if (!cpu.reset_entry(vector, start)) {
        std::printf("dump error,reset vector %.4X outside bank 0\n", vector);
        return false;
    }
    return true;
}

void list_from(const CpuModel& cpu, int32_t start) {
    int32_t delivered = 0;
    if (!read_bytes(start, listing_bytes, sizeof listing_bytes, delivered)) return;
    const ListingPlace place = {&cpu.instructions(), static_cast<uint32_t>(start), cpu.branch_wrap};
    uint32_t used = print_listing(place, listing_bytes, static_cast<uint32_t>(delivered), kInstructionsPerListing);
    // The image ends inside the first instruction: its bytes are still
    // there to be seen.
    if (used == 0) used = print_data_bytes(place, listing_bytes, static_cast<uint32_t>(delivered));
    continuation = {true, static_cast<uint32_t>(start) + used};
}

}  // namespace

void disassemble_command(int word_count, bool follows_itself) {
    const bool goes_on = word_count == 1 && follows_itself && continuation.valid;
    continuation.valid = false;
    if (!numbers_typed(1, word_count < 2 ? word_count : 2)) return;
    const DeviceFamily family = selected_family();
    if (family == DeviceFamily::none) {
        // Without a device only the not-initialised lines show.
        read_memory(0, listing_bytes, sizeof listing_bytes);
        return;
    }
    const CpuModel& cpu = family == DeviceFamily::famicom ? kFamicomCpu : kPcEngineCpu;
    int32_t start = 0;
    if (word_count >= 2)
        start = parse_hex_number(CommandTokens[1]);
    else if (goes_on)
        start = static_cast<int32_t>(continuation.next);
    else if (!reset_entry(cpu, start))
        return;
    list_from(cpu, start);
}
