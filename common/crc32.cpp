/*
 * Computes the reflected CRC-32: the register starts at all ones, the polynomial is 0xEDB88320,
 * and the result is inverted. It works through sixteen bytes per step with the shared slicing
 * tables, then handles the rest byte by byte. The tables are built once during static
 * initialisation.
 */
#include "common/crc32.h"

#include "common/crc_slicing.h"

namespace {

using crc_slicing::kSlice;

constexpr uint32_t kPolynomial = 0xEDB88320u;

// tables[0][b]: the register's change for byte b; tables[k][b]: the same
// followed by k zero bytes.
crc_slicing::Tables<uint32_t> make_tables() {
    crc_slicing::Tables<uint32_t> tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ kPolynomial : c >> 1;
        tables[0][i] = c;
    }
    for (size_t k = 1; k < kSlice; ++k)
        for (size_t i = 0; i < 256; ++i) tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
    return tables;
}

const crc_slicing::Tables<uint32_t> kTables = make_tables();

}  // namespace

uint32_t crc32(const uint8_t* data, size_t count) {
    // Inverting the untouched register would also give 0, so this return does not change the
    // result.
    if (count == 0) return 0;
    uint32_t c = 0xFFFFFFFFu;
    for (; count >= kSlice; count -= kSlice, data += kSlice) {
        // The reflected register overlaps the slice's first four bytes.
        c ^= uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 | uint32_t{data[3]} << 24;
        // Each register byte goes through the table that carries it past the rest of the slice:
        // byte 0 past 15 bytes, byte 3 past 12.
        c = kTables[kSlice - 1][c & 0xFF] ^ kTables[kSlice - 2][(c >> 8) & 0xFF] ^
            kTables[kSlice - 3][(c >> 16) & 0xFF] ^ kTables[kSlice - 4][c >> 24] ^
            crc_slicing::fold_bytes<4>(kTables, data);
    }
    for (; count != 0; --count, ++data) c = kTables[0][(c ^ *data) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}
