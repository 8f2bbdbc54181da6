#pragma once
#include <cstdint>

// The operations installed in the slots while a device is selected.
int32_t read_memory_image(int32_t address, uint8_t* buffer, uint32_t length);
// The sector size read_memory_image's reads are cut into on the current
// drive (see read_device_file).
uint32_t memory_image_sector_size();
int32_t write_memory_famicom(int32_t address, const uint8_t* data, uint32_t length);
int32_t write_memory_pc_engine(int32_t address, const uint8_t* data, uint32_t length);
// Byte i to addresses[i], every byte in one run of command sectors: writes
// to registers far apart cost one command rather than one each.
int32_t write_scattered_famicom(const uint32_t* addresses, const uint8_t* data, uint32_t length);
int32_t write_scattered_pc_engine(const uint32_t* addresses, const uint8_t* data, uint32_t length);
