/*
 * Converts byte blocks to and from hex text. Encoding writes two upper-case digits per byte from
 * the digit string. Decoding looks each character up in the table and pairs the digits it finds
 * into bytes. hex_decoded_size counts digits the same way, so a caller can check a decode's size
 * before running it.
 */
#include "script/hex_codec.h"

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Digit values for the codes 0x00 to 0x7F, -1 for every non-digit.
constexpr int8_t kDecodeTable[128] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 0x00
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 0x10
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 0x20
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  -1, -1, -1, -1, -1, -1,  // 0x30
    -1, 10, 11, 12, 13, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 0x40
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 0x50
    -1, 10, 11, 12, 13, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 0x60
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 0x70
};

}  // namespace

int hex_encode(const uint8_t* bytes, uint32_t count, char* text, uint32_t* length) {
    // Computed in 64 bits so that 2 * count + 1 cannot wrap for a count near the uint32_t limit;
    // for example, a count of 3 needs 7 characters: six digits and the NUL.
    const uint64_t needed = 2 * static_cast<uint64_t>(count) + 1;
    if (*length < needed || bytes == nullptr || text == nullptr) {
        *length = 0;
        return 0;
    }
    char* out = text;
    for (uint32_t i = 0; i < count; ++i) {
        *out++ = kDigits[bytes[i] >> 4];
        *out++ = kDigits[bytes[i] & 0x0F];
    }
    *out = '\0';
    *length = 2 * count;
    return 1;
}

int hex_decode(const char* text, uint8_t* bytes, uint32_t* count) {
    if (text == nullptr || bytes == nullptr || count == nullptr) return 0;
    const uint32_t capacity = *count;
    uint32_t written = 0;
    int high = -1;  // the pending high nibble, -1 while none is held
    for (const char* p = text; *p != '\0' && written < capacity; ++p) {
        const auto code = static_cast<unsigned char>(*p);
        if (code >= 0x80) continue;
        const int digit = kDecodeTable[code];
        if (digit < 0) continue;
        if (high < 0) {
            high = digit;
        } else {
            // For example, "4a 1" gives one byte: '4' then 'a' make 4 * 16 + 10 = 0x4A, the space
            // is skipped, and the lone '1' stays pending and is dropped.
            bytes[written++] = static_cast<uint8_t>(high * 16 + digit);
            high = -1;
        }
    }
    *count = written;
    return 1;
}

uint64_t hex_decoded_size(const char* text) {
    uint64_t digits = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const auto code = static_cast<unsigned char>(*p);
        if (code < 0x80 && kDecodeTable[code] >= 0) ++digits;
    }
    // The halving truncates, so an odd last digit counts for nothing, as in hex_decode.
    return digits / 2;
}
