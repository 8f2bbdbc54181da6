/*
 * Reads a cartridge image file whole into memory and builds the model that matches it.
 * load_cartridge opens, checks and reads the file, then passes its bytes and path to
 * make_cartridge. make_cartridge settles the family and hands the bytes either to the iNES parser
 * and the Famicom builder or to the HuCard builder. Failures come back as a null model with the
 * reason in error, and the path is put in front of it once, at the outer level.
 */
#include "model/load_cartridge.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/famicom/famicom_cartridge.h"
#include "model/pc_engine/hucard.h"

namespace devsim {

namespace {

// A suffix longer than the text is false before any pointer arithmetic, so the compare never
// starts before the string; "GAME.NES" against ".nes" is true.
bool ends_with_nocase(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

}  // namespace

std::unique_ptr<CartridgeModel> make_cartridge(const std::string& name, const std::vector<uint8_t>& bytes,
                                               const CartridgeChoice& choice, std::string& error) {
    Family family;
    // Precedence: an explicit family, then the extension, then content; only the iNES magic is
    // recognised from the bytes alone.
    if (choice.family) {
        family = *choice.family;
    } else if (ends_with_nocase(name, ".nes")) {
        family = Family::famicom;
    } else if (ends_with_nocase(name, ".pce")) {
        family = Family::pc_engine;
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "NES\x1A", 4) == 0) {
        family = Family::famicom;
    } else {
        error = "cannot tell the cartridge family (name the image .nes or .pce, or give --model)";
        return nullptr;
    }

    if (family == Family::famicom) {
        InesImage image;
        // parse_ines signals success with an empty string, so any text here means the image was
        // rejected.
        error = parse_ines(bytes, image);
        if (!error.empty()) return nullptr;
        return make_famicom_cartridge(image, choice.prg_ram, error);
    }
    // Every family that is not famicom is built as a HuCard.
    return make_hucard(bytes, error);
}

std::unique_ptr<CartridgeModel> load_cartridge(const std::string& path, const CartridgeChoice& choice,
                                               std::string& error) {
    std::vector<uint8_t> bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // fstat runs only when open succeeded, so errno names whichever of the two failed, and the
    // descriptor is closed only if it was opened.
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        error = path + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + ": not a regular file";
        return nullptr;
    }
    // The buffer is sized from fstat; a file that shrinks while being read leaves done short, and
    // the check below turns that into an error.
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted read is retried; end of file (0) or any other error stops the loop early.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // errno is saved before close, which could overwrite it.
    const int saved = errno;
    ::close(fd);
    if (done != bytes.size()) {
        error = path + ": read error: " + std::strerror(saved);
        return nullptr;
    }
    auto model = make_cartridge(path, bytes, choice, error);
    // make_cartridge's messages carry no path, so it is added here.
    if (!model) error = path + ": " + error;
    return model;
}

}  // namespace devsim
