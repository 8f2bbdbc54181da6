// Saves that replace a file only once the new content is whole: a failed or
// interrupted save leaves the older file exactly as it was.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

// The temporary file of the save in flight, for the console control
// handler, which runs on a thread of its own.
char pending_name[MAX_PATH];
volatile LONG pending = 0;

BOOL WINAPI remove_pending_file(DWORD /*event*/) {
    // The file is open for writing with delete sharing: it goes when the
    // program's handles close on the way out.
    if (pending) ::DeleteFileA(pending_name);
    return FALSE;  // the program ends as it would have without this handler
}

// Ctrl-C, Ctrl-Break and closing the console remove the temporary file
// while a save runs.
class ConsoleStopGuard {
public:
    ConsoleStopGuard() : installed_(::SetConsoleCtrlHandler(remove_pending_file, TRUE) != 0) {}
    ~ConsoleStopGuard() {
        if (installed_) ::SetConsoleCtrlHandler(remove_pending_file, FALSE);
    }
    ConsoleStopGuard(const ConsoleStopGuard&) = delete;
    ConsoleStopGuard& operator=(const ConsoleStopGuard&) = delete;

private:
    bool installed_;
};

// The folder part of a path as GetTempFileNameA takes it: "." for a bare
// name, "X:" for a name relative to a drive's current folder.
std::string folder_of(const std::string& path, std::string& base) {
    const size_t cut = path.find_last_of("\\/");
    if (cut != std::string::npos) {
        base = path.substr(cut + 1);
        return path.substr(0, cut + 1);
    }
    if (path.size() >= 2 && path[1] == ':') {
        base = path.substr(2);
        return path.substr(0, 2);
    }
    base = path;
    return ".";
}

bool write_and_flush(const char* name, const void* data, uint32_t length) {
    const HANDLE file = ::CreateFileA(name, GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, TRUNCATE_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool whole = ::WriteFile(file, data, length, &written, nullptr) && written == length &&
                       ::FlushFileBuffers(file);
    return ::CloseHandle(file) && whole;
}

}  // namespace

SaveResult replace_host_file(const char* path, const void* data, uint32_t length) {
    const DWORD attributes = ::GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
        return SaveResult::not_created;
    std::string base;
    const std::string folder = folder_of(path, base);
    if (base.empty()) return SaveResult::not_created;

    ConsoleStopGuard guard;
    char temp[MAX_PATH];
    // Makes an empty file of a name no other file has, in the target's folder.
    if (::GetTempFileNameA(folder.c_str(), "cal", 0, temp) == 0) return SaveResult::not_created;
    std::memcpy(pending_name, temp, sizeof temp);
    ::InterlockedExchange(&pending, 1);
    const bool saved = write_and_flush(temp, data, length) &&
                       ::MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!saved) ::DeleteFileA(temp);
    ::InterlockedExchange(&pending, 0);
    return saved ? SaveResult::saved : SaveResult::not_written;
}

bool move_into_place(const char* temporary, const char* target) {
    const HANDLE file = ::CreateFileA(temporary, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool flushed = ::FlushFileBuffers(file) != 0;
    ::CloseHandle(file);
    return flushed && ::MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace platform
