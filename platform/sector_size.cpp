#include "platform/platform.h"

namespace platform {
namespace {

bool usable(uint32_t size) { return size >= kSectorSize && size <= 0x10000 && (size & (size - 1)) == 0; }

}  // namespace

uint32_t choose_sector_size(uint32_t direct_read_alignment, uint32_t logical_block_size) {
    // A file system may ask for less than a sector (or for nothing); the
    // device never serves less than kSectorSize.
    if (direct_read_alignment != 0 && direct_read_alignment < kSectorSize) direct_read_alignment = kSectorSize;
    if (usable(direct_read_alignment)) return direct_read_alignment;
    if (usable(logical_block_size)) return logical_block_size;
    return 4096;
}

}  // namespace platform
