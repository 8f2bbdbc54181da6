// Sector size of a device file on Linux.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <string>

#include "platform/posix_io.h"

namespace platform {
namespace {

uint32_t read_sysfs_number(const std::string& path) {
    std::ifstream in(path);
    uint32_t value = 0;
    return (in >> value) ? value : 0;
}

// The logical block size of the block device behind a file system: the
// device's own, or for a partition its disk's. Kept per device, since it
// never changes while the device is there.
uint32_t logical_block_size(unsigned major_number, unsigned minor_number) {
    static dev_t known_device = 0;
    static uint32_t known_size = 0;
    const dev_t device = makedev(major_number, minor_number);
    if (device == known_device && known_size != 0) return known_size;
    const std::string base =
        "/sys/dev/block/" + std::to_string(major_number) + ":" + std::to_string(minor_number);
    uint32_t size = read_sysfs_number(base + "/queue/logical_block_size");
    if (size == 0) size = read_sysfs_number(base + "/../queue/logical_block_size");
    known_device = device;
    known_size = size;
    return size;
}

}  // namespace

uint32_t sector_size_at(const std::string& host_path) {
    struct statx st{};
    if (::statx(AT_FDCWD, host_path.c_str(), 0, STATX_DIOALIGN, &st) != 0) return choose_sector_size(0, 0);
    const uint32_t alignment = (st.stx_mask & STATX_DIOALIGN) != 0 ? st.stx_dio_offset_align : 0;
    if (alignment != 0) return choose_sector_size(alignment, 0);
    // A file system on no disk (a network or FUSE one) may still say what it
    // serves in: its block size.
    const uint32_t disk = logical_block_size(st.stx_dev_major, st.stx_dev_minor);
    return choose_sector_size(0, disk != 0 ? disk : st.stx_blksize);
}

}  // namespace platform
