#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

struct SectorCase {
    uint32_t direct_read_alignment;
    uint32_t logical_block_size;
    uint32_t chosen;
};

// What the file system says wins; then the device; then 4096, which every
// sector size in use divides. Sizes that are no sector are passed over.
const SectorCase kSectorCases[] = {
    {512, 0, 512},      {4096, 512, 4096}, {0, 4096, 4096},   {0, 512, 512},
    {0, 0, 4096},       {1, 0, 512},       {3000, 512, 512},  {0x20000, 0, 4096},
    {0, 256, 4096},     {2048, 4096, 2048},
};

TEST(SectorSize, ChoiceOfAlignment) {
    for (const SectorCase& c : kSectorCases)
        EXPECT_EQ(platform::choose_sector_size(c.direct_read_alignment, c.logical_block_size), c.chosen)
            << c.direct_read_alignment << " " << c.logical_block_size;
}

}  // namespace
