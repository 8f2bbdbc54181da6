#pragma once
// Command sectors as the device receives them, built for the tests from the
// sector layouts alone: byte 0 'Z', the body's bytes 1-509, the CRC-16 of
// bytes 0-509 in bytes 510-511, high byte first.

#include <cstdint>
#include <vector>

namespace test_sectors {

// The body padded or cut to 512 bytes, then framed.
std::vector<uint8_t> framed(std::vector<uint8_t> body);

std::vector<uint8_t> famicom_init_sector(uint8_t argument = 1);
// The sector carries the low 16 bits of the address.
std::vector<uint8_t> famicom_write_sector(uint32_t address, uint8_t value);
std::vector<uint8_t> pc_engine_init_sector();
// The sector carries the low 24 bits of the address.
std::vector<uint8_t> pc_engine_write_sector(uint32_t address, uint8_t value);

}  // namespace test_sectors
