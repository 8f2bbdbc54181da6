#include "common/crc16_xmodem.h"

#include "common/crc_slicing.h"

namespace {

using crc_slicing::kSlice;

// tables[0][b]: the register's change for byte b; tables[k][b]: the same
// followed by k zero bytes.
crc_slicing::Tables<uint16_t> make_tables() {
    crc_slicing::Tables<uint16_t> tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i << 8;
        for (int bit = 0; bit < 8; ++bit) c = (c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1;
        tables[0][i] = static_cast<uint16_t>(c);
    }
    for (size_t k = 1; k < kSlice; ++k)
        for (size_t i = 0; i < 256; ++i)
            tables[k][i] = static_cast<uint16_t>((tables[k - 1][i] << 8) ^ tables[0][tables[k - 1][i] >> 8]);
    return tables;
}

const crc_slicing::Tables<uint16_t> kTables = make_tables();

// The register kept wider than 16 bits: only bits 8 to 15 pick the entry and
// the bits above 15 are dropped once at the end, which saves a step per byte.
inline uint32_t crc16_step(uint32_t c, uint8_t b) { return (c << 8) ^ kTables[0][((c >> 8) ^ b) & 0xFF]; }

}  // namespace

uint16_t crc16_xmodem(const uint8_t* data, size_t count) {
    uint32_t c = 0;
    for (; count >= kSlice; count -= kSlice, data += kSlice) {
        // The register, most significant byte first, overlaps the slice's first two bytes.
        c = kTables[kSlice - 1][((c >> 8) ^ data[0]) & 0xFF] ^ kTables[kSlice - 2][(c ^ data[1]) & 0xFF] ^
            crc_slicing::fold_bytes<2>(kTables, data);
    }
    for (; count != 0; --count, ++data) c = crc16_step(c, *data);
    return static_cast<uint16_t>(c);
}

void crc16_xmodem_blocks(const uint8_t* data, size_t count, size_t stride, size_t blocks,
                         uint16_t* crcs) {
    for (size_t block = 0; block < blocks; ++block) crcs[block] = crc16_xmodem(data + block * stride, count);
}
