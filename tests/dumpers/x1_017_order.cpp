/*
 * Rearranges a 128 KiB PRG image's sixteen 8 KiB banks by reversing each bank number's four bits,
 * leaving the 16-byte header as copied.
 */
#include "x1_017_order.h"

#include <algorithm>

std::vector<uint8_t> x1_017_other_order(const std::vector<uint8_t>& image) {
    constexpr size_t kHeader = 16, kBank = 0x2000;
    std::vector<uint8_t> out = image;
    for (size_t bank = 0; bank < 16; ++bank) {
        size_t turned = 0;
        for (size_t bit = 0; bit < 4; ++bit)
            if (bank & (size_t{1} << bit)) turned |= size_t{8} >> bit;
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(kHeader + turned * kBank), kBank,
                    out.begin() + static_cast<std::ptrdiff_t>(kHeader + bank * kBank));
    }
    return out;
}
