/*
 * Computes CRC-16/XMODEM and CRC-32 one bit at a time, with no lookup tables.
 */
#include "reference_crcs.h"

uint16_t crc16_bitwise(const uint8_t* data, size_t count) {
    uint16_t crc = 0;
    for (size_t i = 0; i < count; ++i) {
        // Each byte enters the top of the register and bits shift out most significant first; e.g.
        // empty input leaves 0.
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

uint32_t crc32_bitwise(const uint8_t* data, size_t count) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        // Reflected form: each byte enters the low bits and the register shifts right. Empty input
        // gives 0xFFFFFFFF ^ 0xFFFFFFFF = 0.
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}
