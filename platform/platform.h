#pragma once
// The operating-system layer. Each operation maps onto one short sequence of
// Win32 calls (named beside it), so the Windows build is a direct transcription
// and the POSIX build gives the same results on Linux. Paths are the program's
// own: device files are named "X:\NAME" with a drive letter; the POSIX layer
// maps drive letters to folders (CALDRIN_DRIVES or removable media).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The smallest sector of a device's unbuffered reads.
constexpr uint32_t kSectorSize = 512;
// Alignment of buffers handed to read_unbuffered.
constexpr size_t kBufferAlignment = 4096;

// Sector size for unbuffered reads of the device file at path: offsets and
// lengths handed to read_unbuffered for it are multiples of this. POSIX asks
// the file system for its direct-read alignment (statx STATX_DIOALIGN), else
// the block device for its logical block size, else (a file system on no
// disk) the file's block size; Windows asks
// GetDiskFreeSpaceA for the drive's bytes per sector.
uint32_t device_sector_size(const char* path);

// The rule behind device_sector_size, given what the system reported (0 for
// nothing): the file system's alignment, else the device's logical block
// size, else 4096, which every sector size in use divides. Never below
// kSectorSize.
uint32_t choose_sector_size(uint32_t direct_read_alignment, uint32_t logical_block_size);

// GetDriveTypeA results, same values.
enum class DriveType : unsigned {
    unknown = 0,
    no_root_dir = 1,
    removable = 2,
    fixed = 3,
    remote = 4,
    cdrom = 5,
    ramdisk = 6,
};

// GetLogicalDrives: bit 0 for A up to bit 25 for Z.
uint32_t logical_drives();

// GetDriveTypeA on the root "X:" (two characters, no backslash).
DriveType drive_type(char letter);

// CreateFileA(GENERIC_READ, FILE_SHARE_READ|FILE_SHARE_WRITE, OPEN_EXISTING,
// FILE_FLAG_NO_BUFFERING), SetFilePointer(offset, FILE_BEGIN), one ReadFile,
// CloseHandle. The platform's file cache is bypassed, so the device serves
// every byte. offset and length are multiples of device_sector_size(path),
// buffer is aligned to kBufferAlignment. Only a disk file is read (no folder or
// device attribute per GetFileInformationByHandle; a regular file on POSIX,
// checked without blocking): a pipe or device node is a failed read, never a
// wait. Returns the bytes read
// (fewer at the end of the file), -1 when the open, the seek or the read
// fails.
int32_t read_unbuffered(const char* path, void* buffer, uint32_t length, int32_t offset);

// CreateFileA(GENERIC_WRITE, no sharing, CREATE_ALWAYS), one WriteFile,
// CloseHandle. The device must see the command before the next read: Windows
// writes removable drives through, and the POSIX layer flushes the write
// (fsync) because Linux caches it. A file that is not a disk file counts as
// one that cannot be created. Returns the bytes written, 0 when the file
// cannot be created, -1 when the write fails.
int32_t write_command_file(const char* path, const void* data, uint32_t length);

// Sharing of a host file while it is open.
enum class Sharing {
    shared,     // FILE_SHARE_READ | FILE_SHARE_WRITE
    exclusive,  // share mode 0: other openers are refused
};

// CreateFileA(GENERIC_READ, sharing, OPEN_EXISTING), SetFilePointer(offset,
// FILE_BEGIN), one ReadFile, CloseHandle. A negative offset fails the seek and
// the read starts at the beginning of the file, as on Windows. Returns the
// bytes read, -1 when the file cannot be opened, kReadFailed when it opened
// but the read failed (whatever the buffer holds then is not to be used).
constexpr int32_t kReadFailed = -2;
int32_t read_host_file(const char* path, void* buffer, uint32_t length, int32_t offset,
                       Sharing sharing);

enum class SaveResult {
    saved,
    not_created,  // no file could be made there; nothing on disk changed
    not_written,  // the data could not be written whole; nothing on disk changed
};

// Replaces the file at path with the data, so that the file is at every
// moment either what it was or the whole new data. The data goes into a new
// file of its own in the same folder (GetTempFileNameA; mkostemp), is
// flushed to the disk, and only then takes the name in one step
// (MoveFileExA with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
// rename, then fsync of the folder). A link is followed: the file it names
// is replaced and the link kept. A folder, a read-only file or a name
// without a folder to hold it is not_created. On any failure, and when the
// program is stopped by Ctrl-C or SIGTERM meanwhile, the temporary file is
// removed. A target that is not a regular file (a device node) cannot be
// replaced and is written in place.
SaveResult replace_host_file(const char* path, const void* data, uint32_t length);

// Gives the finished file temporary the name target in one step, once its
// content is on the disk: fsync, rename, fsync of the folder (FlushFileBuffers,
// then MoveFileExA with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).
// A file already named target is replaced whole or left exactly as it was,
// never removed first. Names go to the system unchanged. False, with errno
// or the last error set, when the name was not taken.
bool move_into_place(const char* temporary, const char* target);

// CreateFileA(GENERIC_READ|GENERIC_WRITE, no sharing, OPEN_ALWAYS,
// FILE_ATTRIBUTE_ARCHIVE), SetFilePointer(0, FILE_END), one WriteFile,
// CloseHandle. Returns the bytes written, 0 when the write fails, -1 when the
// file cannot be opened.
int32_t append_host_file(const char* path, const void* data, uint32_t length);

// Ctrl-C while the program runs something that can stop by itself (a
// script). While a watch lives, the first Ctrl-C (SIGINT, delivered without
// restarting a read it interrupts; the console's CTRL_C_EVENT on Windows)
// calls first_press, which may do only what a signal handler may; a second
// one ends the program as it would without the watch. Where Ctrl-C would not
// end the program (SIGINT ignored, or handled by someone else) nothing is
// watched.
class CtrlCWatch {
public:
    explicit CtrlCWatch(void (*first_press)());
    ~CtrlCWatch();
    CtrlCWatch(const CtrlCWatch&) = delete;
    CtrlCWatch& operator=(const CtrlCWatch&) = delete;
};

// Descriptors 0, 1 and 2 that the program was started without are opened on
// the null device, so no file the program or a script opens later takes
// their place and receives console text.
void open_missing_standard_streams();

// Waits until standard input has something to read, after a read that found
// nothing yet (a non-blocking input). False when there is no way to wait.
bool wait_for_standard_input();

// GetFileAttributesA succeeds: a file or a folder of that name exists.
bool path_exists(const char* path);

// What a name stands for once links are followed.
enum class PathKind { none, file, folder, other };

// stat after following links (GetFileAttributesA on Windows, where final is
// the path itself): the kind, and in final the name of what the links lead
// to, which a new file must take so that a link stays a link.
PathKind path_kind(const char* path, std::string& final_path);

// The next character of standard input, or EOF at its end. A non-blocking
// input's "nothing yet" is waited out, not taken for the end.
int read_input_char();

// The name under which the host opens a program path: on Windows the path
// itself; the POSIX layer maps drive letters and backslashes. False for a
// path on a letter that has no drive, which fails as a missing file would.
bool host_file_path(const char* path, std::string& resolved);

// Whether file names differ by the case of their letters. Where they do,
// file names typed on the console keep the case they were typed in.
bool file_names_keep_case();

// CreateDirectoryA with default security: true when the folder was made.
bool make_directory(const char* path);

// DeleteFileA: true when the file was deleted.
bool delete_file(const char* path);

// FindFirstFileA/FindNextFileA over "folder\*": the names of the files in
// one folder (no subfolders), sorted by byte value so that both systems give
// the same order. Empty when the folder cannot be read.
std::vector<std::string> files_in_folder(const char* folder);

// timeGetTime: milliseconds since start-up, wrapping at 2^32.
uint32_t milliseconds();

// Sleep.
void sleep_milliseconds(uint32_t ms);

// GetModuleFileNameA + PathRemoveFileSpecA: the running program's folder, no
// trailing separator except on a root.
std::string program_directory();

// Whether the console shows text in UTF-8 (the POSIX locale's character set);
// false means the system's own code page bytes are printed as they are.
bool console_is_utf8();

// Whether standard output is a console a person watches (GetConsoleMode on
// the output handle succeeds; isatty), not a file or a pipe. Text that
// rewrites itself in place is for a console only.
bool output_is_terminal();

}  // namespace platform
