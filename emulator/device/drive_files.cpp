/*
 * Serves the dumper's three files to the mount: a fixed identification file, the memory image read
 * straight from the cartridge model, and the command file whose writes are cut into 512-byte
 * sectors for the Device. Sectors that arrive whole in one write are carried out at once, while
 * pieces are buffered per open handle until their last byte arrives and are dropped at release.
 * Truncating the command file to zero, or opening it with O_TRUNC, starts a new run, and flush or
 * release after a write counts one command run and adds its time cost. Reads and command runs add
 * to a device-time total, which take_device_time hands out and clears. Once the eject fault fires,
 * every file fails with ENOMEDIUM, but the root directory can still be looked up.
 */
#include "device/drive_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

namespace devsim {

namespace {

// The error of every file once the medium is gone.
constexpr int kEjected = ENOMEDIUM;

// O_TRUNC counts as writing even with O_RDONLY, so a truncating open of a read-only file is
// refused.
bool wants_write(int flags) { return (flags & O_ACCMODE) != O_RDONLY || (flags & O_TRUNC) != 0; }

}  // namespace

std::array<uint8_t, kIdRecordSize> default_record(Family family) {
    const char* text = family == Family::famicom ? "NV4_PCB02_FWV1.0" : "HX8_PCB02_FWV1.0";
    std::array<uint8_t, kIdRecordSize> record{};
    // Copies exactly kIdRecordSize bytes of the chosen text, with no terminator.
    std::memcpy(record.data(), text, kIdRecordSize);
    return record;
}

DriveFiles::DriveFiles(Device& device, DriveConfig config)
    : device_(device), config_(config), id_file_(kIdFileSize, 0x00) {
    std::memcpy(id_file_.data() + kIdRecordOffset, config_.record.data(), kIdRecordSize);
    // eject_after 0 ejects at mount, before any read.
    ejected_ = config_.faults.eject_after && *config_.faults.eject_after == 0;
    ::clock_gettime(CLOCK_REALTIME, &mount_time_);
    command_time_ = mount_time_;
}

const std::array<FileId, 3>& DriveFiles::files() {
    static const std::array<FileId, 3> all = {FileId::id_file, FileId::memory_image, FileId::command_file};
    return all;
}

const char* DriveFiles::name_of(FileId file) {
    switch (file) {
        case FileId::id_file: return "Q-DRIVER.DMP";
        case FileId::memory_image: return "DUMP.ROM";
        case FileId::command_file: return "CMD.CMD";
        default: return "";
    }
}

// Names match case-insensitively after the leading slash, so "/dump.rom" finds the memory image,
// while any deeper path finds nothing.
FileId DriveFiles::file_of(const char* path) {
    if (std::strcmp(path, "/") == 0) return FileId::root;
    if (path[0] != '/') return FileId::none;
    for (FileId file : files())
        if (strcasecmp(path + 1, name_of(file)) == 0) return file;
    return FileId::none;
}

int DriveFiles::stat(FileId file, struct stat& st) const {
    std::memset(&st, 0, sizeof st);
    st.st_uid = ::getuid();
    st.st_gid = ::getgid();
    st.st_atim = st.st_mtim = st.st_ctim = mount_time_;
    st.st_blksize = kSectorSize;
    switch (file) {
        case FileId::root:
            st.st_mode = S_IFDIR | 0755;
            st.st_nlink = 2;
            return 0;
        case FileId::none:
            return -ENOENT;
        default:
            break;
    }
    // The root directory and unknown names answer even after ejection, but the three files fail.
    if (ejected_) return -kEjected;
    st.st_nlink = 1;
    switch (file) {
        case FileId::id_file:
            st.st_mode = S_IFREG | 0444;
            st.st_size = kIdFileSize;
            break;
        case FileId::memory_image:
            st.st_mode = S_IFREG | 0444;
            st.st_size = device_.model().address_space_size();
            break;
        default:
            st.st_mode = S_IFREG | (config_.faults.read_only ? 0444 : 0644);
            st.st_size = static_cast<off_t>(command_.size());
            st.st_mtim = st.st_ctim = command_time_;
            break;
    }
    // The block count is in 512-byte units, rounded up: a size of 1000 gives 2.
    st.st_blocks = (st.st_size + 511) / 512;
    return 0;
}

int DriveFiles::list(std::vector<std::string>& names) const {
    if (ejected_) return -kEjected;
    names.clear();
    for (FileId file : files()) names.push_back(name_of(file));
    return 0;
}

int DriveFiles::open(FileId file, int flags, uint64_t& handle) {
    if (file == FileId::none) return -ENOENT;
    if (file == FileId::root) return -EISDIR;
    if (ejected_) return -kEjected;
    const bool writing = wants_write(flags);
    // Only the command file can be opened for writing, and not at all under the read-only fault.
    if (writing && (file != FileId::command_file || config_.faults.read_only)) return -EACCES;
    // An O_RDONLY|O_TRUNC open of the command file still clears it and starts a new run, but its
    // handle is not writable, so writes through it fail.
    if (file == FileId::command_file && (flags & O_TRUNC)) new_run();
    // Handles come from a counter and are never reused while the mount lasts.
    handle = next_handle_++;
    OpenFile& open_file = open_[handle];
    open_file.file = file;
    open_file.writable = (flags & O_ACCMODE) != O_RDONLY;
    return 0;
}

void DriveFiles::new_run() {
    command_.clear();
    // run_ only labels log lines, so sectors of separate runs can be told apart.
    ++run_;
    ::clock_gettime(CLOCK_REALTIME, &command_time_);
}

int DriveFiles::truncate(FileId file, uint64_t size) {
    if (file == FileId::none) return -ENOENT;
    if (file == FileId::root) return -EISDIR;
    if (ejected_) return -kEjected;
    if (file != FileId::command_file || config_.faults.read_only) return -EACCES;
    if (size > kCommandFileLimit) return -EFBIG;
    if (size == 0)
        new_run();
    else
        command_.resize(size, 0x00);
    return 0;
}

Traffic DriveFiles::traffic() const {
    Traffic traffic = traffic_;
    // Only carried-out sectors are reported; dropped ones are not counted here.
    traffic.sectors = device_.sectors_carried_out();
    return traffic;
}

std::chrono::nanoseconds DriveFiles::take_device_time() {
    // Handing out the total also clears it, so each call returns only the time gathered since the
    // previous call.
    const std::chrono::nanoseconds time = device_time_;
    device_time_ = std::chrono::nanoseconds{0};
    return time;
}

int64_t DriveFiles::read_memory_image(uint8_t* buffer, size_t size, uint64_t offset) {
    ++traffic_.reads;
    // The read that reaches the count still returns data; with eject_after 3, the third read
    // succeeds and everything after it fails.
    if (config_.faults.eject_after && traffic_.reads >= *config_.faults.eject_after) ejected_ = true;
    uint32_t count = 0;
    const uint64_t end_of_file = device_.model().address_space_size();
    if (!config_.faults.fail_reads && offset < end_of_file) {
        // A read is clipped at the end of the address space: 4096 bytes asked for 100 bytes before
        // the end gives 100, and an offset past the end gives 0.
        count = static_cast<uint32_t>(std::min<uint64_t>(size, end_of_file - offset));
        device_.model().read(static_cast<uint32_t>(offset), buffer, count);
    }
    traffic_.bytes_read += count;
    // A failed read is a round trip all the same.
    device_time_ += config_.timing.read_cost(count);
    if (config_.faults.fail_reads) return -EIO;
    return count;
}

int64_t DriveFiles::read(uint64_t handle, uint8_t* buffer, size_t size, uint64_t offset) {
    const auto it = open_.find(handle);
    if (it == open_.end()) return -EBADF;
    if (ejected_) return -kEjected;
    const std::vector<uint8_t>* bytes = nullptr;
    switch (it->second.file) {
        case FileId::memory_image: return read_memory_image(buffer, size, offset);
        case FileId::id_file: bytes = &id_file_; break;
        case FileId::command_file: bytes = &command_; break;
        default: return -EBADF;
    }
    // The identification and command files are served from memory, so reading the command file
    // returns what has been written to it.
    if (offset >= bytes->size()) return 0;
    const size_t count = static_cast<size_t>(std::min<uint64_t>(size, bytes->size() - offset));
    std::memcpy(buffer, bytes->data() + offset, count);
    return static_cast<int64_t>(count);
}

int64_t DriveFiles::write(uint64_t handle, const uint8_t* data, size_t size, uint64_t offset) {
    const auto it = open_.find(handle);
    if (it == open_.end()) return -EBADF;
    if (ejected_) return -kEjected;
    OpenFile& open_file = it->second;
    if (open_file.file != FileId::command_file || !open_file.writable || config_.faults.read_only)
        return -EBADF;
    // Written as a subtraction so that offset + size cannot overflow; the sum may equal the limit
    // but not pass it.
    if (offset > kCommandFileLimit || size > kCommandFileLimit - offset) return -EFBIG;
    // An empty write returns before setting wrote, so it never counts as a command run.
    if (size == 0) return 0;

    // wrote tells flush and release that this handle sent commands since the last command run
    // ended.
    open_file.wrote = true;
    const uint64_t end = offset + size;
    if (command_.size() < end) command_.resize(end);
    std::memcpy(command_.data() + offset, data, size);
    ::clock_gettime(CLOCK_REALTIME, &command_time_);

    // Whole sectors are carried out straight from the caller's bytes; a
    // sector split across writes waits in this open file until its last byte
    // arrives.
    for (uint64_t pos = offset; pos < end;) {
        const uint64_t index = pos / kSectorSize;
        const uint64_t sector_start = index * kSectorSize;
        const uint64_t piece_end = std::min(end, sector_start + kSectorSize);
        // Example: a 1024-byte write at offset 256 gives a piece of sector 0 (bytes 256 to 511),
        // all of sector 1, and a piece of sector 2 (bytes 1024 to 1279). Sectors are handled in
        // the order of their position in the file.
        if (pos == sector_start && piece_end == sector_start + kSectorSize) {
            // A whole sector written at once replaces any pieces of it that were waiting.
            open_file.partial.erase(index);
            device_.handle_sector(data + (pos - offset), run_, index);
        } else {
            PartialSector& partial = open_file.partial[index];
            const size_t from = static_cast<size_t>(pos - sector_start);
            const size_t count = static_cast<size_t>(piece_end - pos);
            std::memcpy(partial.bytes.data() + from, data + (pos - offset), count);
            for (size_t i = from; i < from + count; ++i) partial.present.set(i);
            // A byte written twice is marked present only once, so a sector is handled only after
            // each of its 512 bytes has arrived at least once.
            if (partial.present.all()) {
                device_.handle_sector(partial.bytes.data(), run_, index);
                open_file.partial.erase(index);
            }
        }
        pos = piece_end;
    }
    device_.flush_log();
    return static_cast<int64_t>(size);
}

void DriveFiles::drop_partials(OpenFile& open_file) {
    for (const auto& [index, partial] : open_file.partial)
        device_.drop_incomplete(run_, index, static_cast<uint32_t>(partial.present.count()));
    open_file.partial.clear();
    device_.flush_log();
}

void DriveFiles::end_command_run(OpenFile& open_file) {
    // Because wrote is cleared, a flush followed by a release counts one run, not two.
    if (!open_file.wrote) return;
    open_file.wrote = false;
    ++traffic_.commands;
    device_time_ += config_.timing.command_cost();
}

int DriveFiles::flush(uint64_t handle) {
    const auto it = open_.find(handle);
    if (it == open_.end()) return -EBADF;
    end_command_run(it->second);
    return 0;
}

int DriveFiles::release(uint64_t handle) {
    const auto it = open_.find(handle);
    if (it == open_.end()) return -EBADF;
    // Pieces are dropped before the run is counted, so their log lines come before the handle
    // closes.
    drop_partials(it->second);
    end_command_run(it->second);
    open_.erase(it);
    return 0;
}

}  // namespace devsim
