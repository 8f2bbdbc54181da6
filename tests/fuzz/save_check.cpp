/*
 * Records what a save command's target file and the drive's image hold before the command runs,
 * then judges the file afterwards by the console output printed in between. take_save_snapshot
 * must be called before the command and check_save after it. A reported write must leave a file of
 * the reported count and CRC, equal to the image's bytes from the address. Any other outcome must
 * be reported as a failure and leave the file as it was.
 */
#include "save_check.h"

#include <sys/stat.h>

#include <cstdlib>

#include "fuzz_check.h"
#include "fuzz_sandbox.h"
#include "reference_crcs.h"

namespace {

// Only a regular file can hold a save; a folder named as the file (the
// drive's root, say) counts as no file.
std::optional<std::string> content_of(const std::string& path) {
    struct stat st{};
    // An empty path, as when the drive letter did not resolve, also counts as no file.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return read_whole_file(path);
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

SaveSnapshot take_save_snapshot(const std::string& path, const std::string& image_path, int32_t address) {
    SaveSnapshot s;
    s.path = path;
    s.before = content_of(path);
    // A missing image reads as empty, so any reported save of one byte or more then fails the
    // address check.
    s.image = content_of(image_path).value_or(std::string());
    s.address = address;
    return s;
}

void check_save(const SaveSnapshot& s, const std::string& output) {
    const std::optional<std::string> after = content_of(s.path);
    // The last "write " in the output is taken. Its count and CRC are hex, so "write 10(crc:"
    // means 16 bytes.
    const size_t reported = output.rfind("write ");
    if (reported != std::string::npos && contains(output, "bytes to file(")) {
        char* end = nullptr;
        const unsigned long count = std::strtoul(output.c_str() + reported + 6, &end, 16);
        require(end != nullptr && std::string(end, 5) == "(crc:", "a save line gives its count and CRC");
        const unsigned long crc = std::strtoul(end + 5, nullptr, 16);
        if (count == 0) {
            require(crc == 0, "an empty save has CRC 0");
            // Comparing with an empty string also requires the file to exist.
            require(after == std::string(), "an empty save leaves an empty file");
            return;
        }
        require(after.has_value(), "a reported save exists");
        require(after->size() == count, "a reported save holds the count it reports");
        require(crc == crc32_bitwise(reinterpret_cast<const uint8_t*>(after->data()), after->size()),
                "a reported save holds the CRC it reports");
        require(s.address >= 0 && static_cast<size_t>(s.address) + count <= s.image.size() &&
                    *after == s.image.substr(static_cast<size_t>(s.address), count),
                "a reported save holds the image's bytes from the address");
        return;
    }
    // A save refused (a number word without a hex digit among them), or
    // failed on the way: the file is as it was.
    require(contains(output, "dump error,") || contains(output, "please init device first") ||
                contains(output, "invalid parameter"),
            "a save line reports its result");
    // Two missing files compare equal, so a file that did not exist before must still not exist.
    require(after == s.before, "a save that failed leaves the file as it was");
}
