/*
 * Turns console words into base-16 numbers, tells a typed zero apart from a typo, and bounds
 * lengths to the transfer buffer.
 */
#include "console/hex_number.h"

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int32_t parse_hex_number(const char* word) {
    const char* p = word;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // The prefix is skipped only when a digit follows, so "0x" alone reads as the digit 0 and
    // stops at the x.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hex_digit(p[2]) >= 0) p += 2;
    uint64_t magnitude = 0;
    for (int d; (d = hex_digit(*p)) >= 0; ++p) {
        magnitude = magnitude * 16 + static_cast<uint64_t>(d);
        // Pinning at 0x80000001 keeps the 64-bit total from overflowing on long words while
        // staying above both limits tested below.
        if (magnitude > 0x80000000u) magnitude = 0x80000001u;  // saturated
    }
    if (negative) return magnitude >= 0x80000000u ? INT32_MIN : -static_cast<int32_t>(magnitude);
    return magnitude > 0x7FFFFFFFu ? INT32_MAX : static_cast<int32_t>(magnitude);
}

bool has_hex_digits(const char* word) {
    const char* p = word;
    if (*p == '+' || *p == '-') ++p;
    return hex_digit(*p) >= 0;
}

uint32_t parse_transfer_length(const char* word) {
    // Example: "8000" gives 0x8000 unchanged; "20000" gives 0x20000, which is cut to 0x10000.
    const uint32_t length = static_cast<uint32_t>(parse_hex_number(word));
    return length > kMaximumTransferLength ? kMaximumTransferLength : length;
}
