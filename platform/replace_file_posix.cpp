// Saves that replace a file only once the new content is whole: a failed or
// interrupted save leaves the older file exactly as it was.

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/posix_io.h"

namespace platform {
namespace {

// The temporary file of the save in flight, for the signal handler: a fixed
// buffer, since the handler may only use what is already there.
char pending_name[PATH_MAX + 16];
volatile sig_atomic_t pending = 0;

const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_pending_and_stop(int signal_number) {
    if (pending) ::unlink(pending_name);
    // The default action ends the program once this handler returns, as if
    // the handler had never been there.
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

// While a save runs, a signal that would end the program first removes the
// temporary file; and a file size limit (SIGXFSZ) fails the write instead of
// ending the program, so the save says so and the temporary file goes.
// Signals the program ignores, or handles itself, are left alone.
class StopSignalGuard {
public:
    StopSignalGuard() {
        for (size_t i = 0; i < kCount; ++i) {
            struct sigaction action{};
            action.sa_handler = kGuarded[i] == SIGXFSZ ? SIG_IGN : remove_pending_and_stop;
            sigemptyset(&action.sa_mask);
            installed_[i] = ::sigaction(kGuarded[i], nullptr, &previous_[i]) == 0 &&
                            previous_[i].sa_handler == SIG_DFL &&
                            ::sigaction(kGuarded[i], &action, nullptr) == 0;
        }
    }
    ~StopSignalGuard() {
        for (size_t i = 0; i < kCount; ++i)
            if (installed_[i]) ::sigaction(kGuarded[i], &previous_[i], nullptr);
    }
    StopSignalGuard(const StopSignalGuard&) = delete;
    StopSignalGuard& operator=(const StopSignalGuard&) = delete;

private:
    static constexpr int kGuarded[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};
    static constexpr size_t kCount = sizeof kGuarded / sizeof kGuarded[0];
    struct sigaction previous_[kCount];
    bool installed_[kCount] = {};
};

// Blocks the stop signals for its lifetime, so the handler never sees a
// temporary file that exists but is not yet recorded, or the reverse.
class StopSignalsBlocked {
public:
    StopSignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kStopSignals) sigaddset(&set, s);
        ::sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~StopSignalsBlocked() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    StopSignalsBlocked(const StopSignalsBlocked&) = delete;
    StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

// The folder a name is in, as its own name.
std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

mode_t creation_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A device node or a pipe has no content to keep: the data goes to it as to
// any stream, without waiting for a reader.
SaveResult write_in_place(const std::string& path, const void* data, uint32_t length) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return SaveResult::not_created;
    const bool whole = write_fully(fd, data, length) >= 0;
    const bool closed = ::close(fd) == 0;
    return whole && closed ? SaveResult::saved : SaveResult::not_written;
}

// EINVAL: a file system that keeps nothing to flush.
bool flush(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

bool write_and_flush(int fd, const void* data, uint32_t length) {
    return write_fully(fd, data, length) >= 0 && flush(fd);
}

}  // namespace

SaveResult replace_file_at(const std::string& host_path, const void* data, uint32_t length) {
    const std::string target = follow_links(host_path);
    struct stat existing{};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) return SaveResult::not_created;
    if (exists && !S_ISREG(existing.st_mode)) return write_in_place(target, data, length);
    // A file its owner made read-only keeps its content, as on Windows.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return SaveResult::not_created;

    const size_t slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty()) return SaveResult::not_created;
    // Hidden, beside the target, and short enough for any name the target
    // itself may have.
    std::string temp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "." +
                       base.substr(0, 200) + ".XXXXXX";
    if (temp.size() >= sizeof pending_name) return SaveResult::not_created;

    StopSignalGuard guard;
    int fd;
    {
        StopSignalsBlocked blocked;
        fd = ::mkostemp(&temp[0], O_CLOEXEC);
        if (fd < 0) return SaveResult::not_created;
        std::memcpy(pending_name, temp.c_str(), temp.size() + 1);
        pending = 1;
    }
    const auto give_up = [&](SaveResult result) {
        StopSignalsBlocked blocked;
        ::unlink(temp.c_str());
        pending = 0;
        return result;
    };

    // The new file takes over the older one's permissions and owner; a new
    // name gets what an ordinary creation would give it.
    if (exists) {
        (void)::fchown(fd, existing.st_uid, existing.st_gid);
        (void)::fchmod(fd, existing.st_mode & 07777);
    } else {
        (void)::fchmod(fd, creation_mode());
    }
    const bool written = write_and_flush(fd, data, length);
    if (::close(fd) != 0 || !written) return give_up(SaveResult::not_written);
    if (::rename(temp.c_str(), target.c_str()) != 0) return give_up(SaveResult::not_written);
    // A stop before this line finds no file under the temporary name.
    pending = 0;
    sync_folder(folder_of(target));
    return SaveResult::saved;
}

bool move_into_place(const char* temporary, const char* target) {
    const int fd = ::open(temporary, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = flush(fd);
    ::close(fd);
    if (!flushed || ::rename(temporary, target) != 0) return false;
    sync_folder(folder_of(target));
    return true;
}

}  // namespace platform
