// POSIX implementation of the operating-system layer.

#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/drive_letters.h"
#include "platform/platform.h"
#include "platform/posix_io.h"

namespace platform {
namespace {

// Every lookup of a program path goes through the one drive map.
DriveLetters& drive_letters() {
    static DriveLetters letters;
    return letters;
}

// The host path for a program path, or false for a letter with no drive.
bool host_path(const char* path, std::string& resolved) {
    return resolve_drive_path(drive_letters().current(false), path, resolved);
}

int open_path(const char* path, int flags, mode_t mode = 0) {
    std::string resolved;
    if (!host_path(path, resolved)) {
        errno = ENOENT;
        return -1;
    }
    int fd;
    do fd = ::open(resolved.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// An open without O_DIRECT whose cached pages are dropped, so the read
// still reaches the device.
int open_buffered(const char* path) {
    const int fd = open_path(path, O_RDONLY | O_NONBLOCK);
    if (fd >= 0) ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    return fd;
}

// One request: a device file comes back short only where it ends, and
// asking again for the rest would cost the device a round trip that finds
// nothing. -1 on an error, errno telling which.
int64_t read_once(int fd, void* buffer, size_t length, off_t offset) {
    ssize_t n;
    do n = ::pread(fd, buffer, length, offset);
    while (n < 0 && errno == EINTR);
    return n;
}

bool is_regular_file(int fd) {
    struct stat st{};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

uint32_t logical_drives() {
    const DriveMap& drives = drive_letters().current(true);
    uint32_t mask = 0;
    for (int i = 0; i < 26; ++i)
        if (!drives[i].root.empty()) mask |= 1u << i;
    return mask;
}

DriveType drive_type(char letter) {
    const unsigned char c = static_cast<unsigned char>(letter);
    if (c >= 0x80 || !std::isalpha(c)) return DriveType::no_root_dir;
    const Drive& drive = drive_letters().current(false)[std::toupper(c) - 'A'];
    if (drive.root.empty()) return DriveType::no_root_dir;
    struct stat st{};
    if (::stat(drive.root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DriveType::no_root_dir;
    return drive.type;
}

int32_t read_unbuffered(const char* path, void* buffer, uint32_t length, int32_t offset) {
    if (offset < 0) return -1;
    // O_DIRECT keeps the page cache out of the way; file systems that refuse
    // it get their cached pages dropped instead, so the device still answers.
    // O_NONBLOCK: a pipe under a device file's name must not hold the open.
    int fd = open_path(path, O_RDONLY | O_DIRECT | O_NONBLOCK);
    if (fd < 0 && errno == EINVAL) fd = open_buffered(path);
    if (fd < 0) return -1;
    if (!is_regular_file(fd)) {
        ::close(fd);
        return -1;
    }
    int64_t n = read_once(fd, buffer, length, offset);
    // Some file systems take the open and refuse the read: a sector larger
    // than the window, or no direct reads at all.
    if (n < 0 && errno == EINVAL) {
        ::close(fd);
        fd = open_buffered(path);
        if (fd < 0) return -1;
        n = read_once(fd, buffer, length, offset);
    }
    ::close(fd);
    return n < 0 ? -1 : static_cast<int32_t>(n);
}

int32_t write_command_file(const char* path, const void* data, uint32_t length) {
    // A pipe without a reader fails the open instead of waiting for one.
    const int fd = open_path(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK, 0666);
    if (fd < 0) return 0;
    if (!is_regular_file(fd)) {
        ::close(fd);
        return 0;
    }
    // The device acts on what reaches it: the write is pushed out of the
    // page cache before the send counts as done.
    int64_t n = write_fully(fd, data, length);
    if (n >= 0 && ::fsync(fd) != 0 && errno != EINVAL) n = -1;
    if (::close(fd) != 0 && n >= 0) n = -1;
    return static_cast<int32_t>(n);
}

int32_t read_host_file(const char* path, void* buffer, uint32_t length, int32_t offset,
                       Sharing /*sharing*/) {
    const int fd = open_path(path, O_RDONLY);
    if (fd < 0) return -1;
    // A folder opens here but not on Windows: it is no file to read.
    struct stat st{};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    // A seek that fails leaves the position at the start, as on Windows.
    if (offset > 0 && ::lseek(fd, offset, SEEK_SET) < 0) ::lseek(fd, 0, SEEK_SET);
    const int64_t n = read_fully(fd, buffer, length, 0, false);
    ::close(fd);
    return n < 0 ? kReadFailed : static_cast<int32_t>(n);
}

SaveResult replace_host_file(const char* path, const void* data, uint32_t length) {
    std::string resolved;
    if (!host_path(path, resolved)) return SaveResult::not_created;
    return replace_file_at(resolved, data, length);
}

uint32_t device_sector_size(const char* path) {
    std::string resolved;
    return host_path(path, resolved) ? sector_size_at(resolved) : choose_sector_size(0, 0);
}

int32_t append_host_file(const char* path, const void* data, uint32_t length) {
    const int fd = open_path(path, O_RDWR | O_CREAT | O_APPEND, 0666);
    if (fd < 0) return -1;
    int64_t n = write_fully(fd, data, length);
    if (::close(fd) != 0) n = -1;
    return n < 0 ? 0 : static_cast<int32_t>(n);
}

bool path_exists(const char* path) {
    std::string resolved;
    struct stat st{};
    return host_path(path, resolved) && ::stat(resolved.c_str(), &st) == 0;
}

PathKind path_kind(const char* path, std::string& final_path) {
    final_path = path;
    std::string resolved;
    if (!host_path(path, resolved)) return PathKind::none;
    final_path = follow_links(resolved);
    struct stat st{};
    if (::stat(final_path.c_str(), &st) != 0) return PathKind::none;
    if (S_ISDIR(st.st_mode)) return PathKind::folder;
    return S_ISREG(st.st_mode) ? PathKind::file : PathKind::other;
}

bool host_file_path(const char* path, std::string& resolved) { return host_path(path, resolved); }

bool file_names_keep_case() { return true; }

bool make_directory(const char* path) {
    std::string resolved;
    return host_path(path, resolved) && ::mkdir(resolved.c_str(), 0777) == 0;
}

bool delete_file(const char* path) {
    // Files and links only, as on Windows: a device node such as /dev/full
    // is never removed, whoever runs the program.
    std::string resolved;
    struct stat st{};
    if (!host_path(path, resolved) || ::lstat(resolved.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return false;
    return ::unlink(resolved.c_str()) == 0;
}

std::vector<std::string> files_in_folder(const char* folder) {
    std::vector<std::string> names;
    std::string resolved;
    if (!host_path(folder, resolved)) return names;
    DIR* dir = ::opendir(resolved.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st{};
        const std::string path = resolved + "/" + entry->d_name;
        // Links count as what they lead to, as Windows shows a linked file.
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

uint32_t milliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

void sleep_milliseconds(uint32_t ms) {
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

std::string program_directory() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return ".";
        if (static_cast<size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(n));
            const size_t slash = path.find_last_of('/');
            if (slash == std::string::npos) return ".";
            return slash == 0 ? "/" : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool console_is_utf8() {
    static const bool utf8 = [] {
        // Ask the user's locale for its character set, then put the C locale
        // back: nothing else the program prints follows the locale.
        const char* previous = std::setlocale(LC_CTYPE, nullptr);
        const std::string saved = previous ? previous : "C";
        bool result = false;
        if (std::setlocale(LC_CTYPE, "") != nullptr) {
            const char* codeset = nl_langinfo(CODESET);
            result = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
        }
        std::setlocale(LC_CTYPE, saved.c_str());
        return result;
    }();
    return utf8;
}

bool output_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace platform
