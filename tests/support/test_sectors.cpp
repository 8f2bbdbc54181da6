/*
 * Builds the 512-byte command sectors the tests expect the program to send, from byte layouts and
 * the bitwise CRC-16.
 */
#include "test_sectors.h"

#include "reference_crcs.h"

namespace test_sectors {
namespace {

// Returns the byte at the given shift, e.g. byte_of(0x12345, 8) is 0x23.
uint8_t byte_of(uint32_t value, int shift) { return static_cast<uint8_t>(value >> shift); }

}  // namespace

std::vector<uint8_t> framed(std::vector<uint8_t> body) {
    body.resize(512, 0x00);
    // Byte 0 is set to 'Z' after padding and overwrites whatever the body held there, which is why
    // the callers put 0 first.
    body[0] = 'Z';
    // The bitwise CRC, so the framing of the program is checked against
    // something other than its own table.
    const uint16_t crc = crc16_bitwise(body.data(), 510);
    body[510] = byte_of(crc, 8);
    body[511] = byte_of(crc, 0);
    return body;
}

std::vector<uint8_t> famicom_init_sector(uint8_t argument) {
    return framed({0, 0x0E, 0x01, 0x00, argument});
}

std::vector<uint8_t> famicom_write_sector(uint32_t address, uint8_t value) {
    // The address goes low byte then high byte, so only its low 16 bits are sent; 0x16000 gives
    // 0x00, 0x60.
    return framed({0, 0x0E, 0x05, 0x00, byte_of(address, 0), byte_of(address, 8), 0, 0, 0x01, 0x00, 0,
                   0, value});
}

std::vector<uint8_t> pc_engine_init_sector() { return framed({0, 0x11, 0x01}); }

std::vector<uint8_t> pc_engine_write_sector(uint32_t address, uint8_t value) {
    // Three address bytes, low to high, so 0x123456 gives 0x56, 0x34, 0x12 and any higher bits are
    // dropped.
    return framed({0, 0x11, 0x02, byte_of(address, 0), byte_of(address, 8), byte_of(address, 16), value});
}

}  // namespace test_sectors
