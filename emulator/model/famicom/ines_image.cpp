/*
 * Parses an iNES or NES 2.0 file into an InesImage, returning an error text or an empty string.
 * The header fixes the mapper, flags, RAM sizes and ROM sizes, which are then checked against the
 * file length before PRG and CHR are copied out.
 */
#include "model/famicom/ines_image.h"

#include <cstring>

namespace devsim {

namespace {

constexpr size_t kHeaderSize = 16;
constexpr size_t kTrainerSize = 512;
constexpr uint64_t kPrgUnit = 16 * 1024;
constexpr uint64_t kChrUnit = 8 * 1024;

// NES 2.0 RAM sizes are shift counts: 64 << n bytes, 0 for none.
uint32_t ram_size(uint8_t shift) { return shift == 0 ? 0 : 64u << shift; }

}  // namespace

std::string parse_ines(const std::vector<uint8_t>& file, InesImage& image) {
    if (file.size() < kHeaderSize) return "too short for an iNES header (" + std::to_string(file.size()) + " bytes)";
    if (std::memcmp(file.data(), "NES\x1A", 4) != 0) return "not an iNES image (no \"NES\\x1A\" at its start)";

    const uint8_t* h = file.data();
    // Reset only after the two basic checks, so those failures leave the caller's image untouched,
    // while later failures leave it partly filled.
    image = InesImage{};
    image.nes2 = (h[7] & 0x0C) == 0x08;
    image.battery = (h[6] & 0x02) != 0;
    image.vertical_mirroring = (h[6] & 0x01) != 0;
    image.four_screen = (h[6] & 0x08) != 0;
    const bool trainer = (h[6] & 0x04) != 0;

    uint64_t prg_units = h[4];
    uint64_t chr_units = h[5];
    if (image.nes2) {
        if ((h[9] & 0x0F) == 0x0F || (h[9] & 0xF0) == 0xF0)
            return "NES 2.0 exponent-multiplier ROM sizes are not supported";
        // Byte 9 supplies the high nibbles of the unit counts: h[4]=0x02 and h[9]=0x01 give 0x102
        // = 258 PRG units.
        prg_units |= static_cast<uint64_t>(h[9] & 0x0F) << 8;
        chr_units |= static_cast<uint64_t>(h[9] >> 4) << 8;
        // For example, h[6]=0x10, h[7]=0x40 and h[8]=0x00 give mapper 0x41 = 65.
        image.mapper = static_cast<uint16_t>((h[6] >> 4) | (h[7] & 0xF0) | ((h[8] & 0x0F) << 8));
        image.submapper = static_cast<uint8_t>(h[8] >> 4);
        image.prg_ram = ram_size(h[10] & 0x0F);
        image.prg_nvram = ram_size(h[10] >> 4);
        image.chr_ram = ram_size(h[11] & 0x0F);
        image.chr_nvram = ram_size(h[11] >> 4);
    } else {
        // Old dumping tools left text in bytes 7 to 15; their byte 7 is then
        // no part of the mapper number.
        const bool dirty_tail = h[12] != 0 || h[13] != 0 || h[14] != 0 || h[15] != 0;
        image.mapper = static_cast<uint16_t>((h[6] >> 4) | (dirty_tail ? 0 : (h[7] & 0xF0)));
    }
    if (prg_units == 0) return "the header gives no PRG ROM";

    // The 64-bit math keeps the largest NES 2.0 counts from overflowing before the length check.
    const uint64_t prg_size = prg_units * kPrgUnit;
    const uint64_t chr_size = chr_units * kChrUnit;
    const uint64_t need = kHeaderSize + (trainer ? kTrainerSize : 0) + prg_size + chr_size;
    // Bytes past what the header asks for are accepted and ignored.
    if (file.size() < need)
        return "truncated: the header asks for " + std::to_string(need) + " bytes, the file has " +
               std::to_string(file.size());

    // The trainer is skipped and not kept.
    const uint8_t* p = h + kHeaderSize + (trainer ? kTrainerSize : 0);
    image.prg_rom.assign(p, p + prg_size);
    image.chr_rom.assign(p + prg_size, p + prg_size + chr_size);
    return {};
}

}  // namespace devsim
