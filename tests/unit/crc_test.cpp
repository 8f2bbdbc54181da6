#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/crc16_xmodem.h"
#include "common/crc32.h"
#include "reference_crcs.h"

namespace {

const uint8_t* text(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

TEST(Crc, CheckValues) {
    EXPECT_EQ(crc32(text("123456789"), 9), 0xCBF43926u);
    EXPECT_EQ(crc16_xmodem(text("123456789"), 9), 0x31C3u);
}

TEST(Crc, NoBytes) {
    EXPECT_EQ(crc32(nullptr, 0), 0u);
    EXPECT_EQ(crc16_xmodem(nullptr, 0), 0u);
}

// Buffers are taken sixteen bytes at a time and the rest one by one: every
// length up to past two slices, a command sector, and long buffers, from an
// odd start so that nothing depends on alignment.
TEST(Crc, AgreeWithBitwiseDefinition) {
    std::vector<uint8_t> data(70002);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 8) + 7);
    std::vector<size_t> counts;
    for (size_t count = 1; count <= 40; ++count) counts.push_back(count);
    for (size_t count : {510u, 1000u, 4097u, 65536u, 70001u}) counts.push_back(count);
    for (size_t count : counts) {
        const uint8_t* p = data.data() + 1;
        EXPECT_EQ(crc32(p, count), crc32_bitwise(p, count)) << count << " bytes";
        EXPECT_EQ(crc16_xmodem(p, count), crc16_bitwise(p, count)) << count << " bytes";
    }
    const std::vector<uint8_t> zeros(65536, 0);
    EXPECT_EQ(crc32(zeros.data(), zeros.size()), 0xD7978EEBu);
}

// Every block count from none to past two steps of four, on blocks that
// all differ and with a gap between them that must not be read.
TEST(Crc, BlocksAgreeWithOneBlockAtATime) {
    constexpr size_t kCount = 510, kStride = 512;
    std::vector<uint8_t> data(10 * kStride);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
    for (size_t blocks = 0; blocks <= 10; ++blocks) {
        std::vector<uint16_t> crcs(blocks + 1, 0xBEEF);
        crc16_xmodem_blocks(data.data(), kCount, kStride, blocks, crcs.data());
        for (size_t k = 0; k < blocks; ++k)
            EXPECT_EQ(crcs[k], crc16_xmodem(data.data() + k * kStride, kCount)) << blocks << " blocks, block " << k;
        EXPECT_EQ(crcs[blocks], 0xBEEF) << "written past the last of " << blocks;
    }
}

}  // namespace
