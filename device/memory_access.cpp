/*
 * Writes cartridge memory by building a run of 512-byte command sectors, one per data byte, and
 * handing the whole run to send_command_sectors; reads come from the device's memory image file at
 * the requested address. Each public write pairs a model-specific sector encoder with either
 * consecutive addresses or a caller's address list, and write_memory_run does the shared work of
 * allocating, encoding, sending and freeing.
 */
#include "device/memory_access.h"

#include <cstdlib>

#include "device/command_sectors.h"
#include "device/device_drive.h"
#include "device/device_file.h"
#include "platform/platform.h"

namespace {

// Fills one sector with the model's memory-write command for one byte.
using SectorEncoder = void (*)(uint8_t* sector, uint32_t address, uint8_t data);

// Famicom layout: a 16-bit little-endian address in bytes 4 and 5 (bits above 15 are dropped), a
// little-endian byte count of 1 in bytes 8 and 9, and the data byte at 12.
void encode_famicom_write(uint8_t* sector, uint32_t address, uint8_t data) {
    sector[1] = kFamicomFamily;
    sector[2] = 0x05;
    sector[4] = static_cast<uint8_t>(address);
    sector[5] = static_cast<uint8_t>(address >> 8);
    sector[8] = 0x01;
    sector[9] = 0x00;
    sector[12] = data;
}

// PC Engine layout: a 24-bit little-endian address in bytes 3 to 5 and the data byte at 6, with no
// count field.
void encode_pc_engine_write(uint8_t* sector, uint32_t address, uint8_t data) {
    sector[1] = kPcEngineFamily;
    sector[2] = 0x02;
    sector[3] = static_cast<uint8_t>(address);
    sector[4] = static_cast<uint8_t>(address >> 8);
    sector[5] = static_cast<uint8_t>(address >> 16);
    sector[6] = data;
}

// One sector per data byte, sector i to addresses[i] when given, else to
// address + i, sent as one run.
int32_t write_memory_run(SectorEncoder encode, int32_t address, const uint32_t* addresses,
                         const uint8_t* data, uint32_t length) {
    // The run's byte count must fit 32 bits.
    if (length >= (1u << 23)) return 0;
    // With 512-byte sectors, 3 bytes need 1536 bytes; the earlier bound keeps this product below
    // 2^32.
    const uint32_t run_length = length * kCommandSectorSize;
    // calloc leaves every byte the encoder does not set at zero; one byte is asked for when length
    // is 0, so an empty run is not reported as an allocation failure.
    auto* run = static_cast<uint8_t*>(std::calloc(run_length == 0 ? 1 : run_length, 1));
    if (run == nullptr) return 0;
    for (uint32_t i = 0; i < length; ++i) {
        // The i-th of a consecutive run goes to address + i, e.g. address 0x8000 with 3 bytes
        // writes 0x8000, 0x8001 and 0x8002.
        const uint32_t at = addresses != nullptr ? addresses[i] : static_cast<uint32_t>(address) + i;
        encode(run + i * kCommandSectorSize, at, data[i]);
    }
    const int32_t result = send_command_sectors(run, run_length);
    std::free(run);
    return result;
}

}  // namespace

int32_t read_memory_image(int32_t address, uint8_t* buffer, uint32_t length) {
    return read_device_file(device_file_name("DUMP.ROM").c_str(), buffer, length, address);
}

uint32_t memory_image_sector_size() {
    return platform::device_sector_size(device_file_name("DUMP.ROM").c_str());
}

int32_t write_memory_famicom(int32_t address, const uint8_t* data, uint32_t length) {
    return write_memory_run(encode_famicom_write, address, nullptr, data, length);
}

int32_t write_memory_pc_engine(int32_t address, const uint8_t* data, uint32_t length) {
    return write_memory_run(encode_pc_engine_write, address, nullptr, data, length);
}

int32_t write_scattered_famicom(const uint32_t* addresses, const uint8_t* data, uint32_t length) {
    return write_memory_run(encode_famicom_write, 0, addresses, data, length);
}

int32_t write_scattered_pc_engine(const uint32_t* addresses, const uint8_t* data, uint32_t length) {
    return write_memory_run(encode_pc_engine_write, 0, addresses, data, length);
}
