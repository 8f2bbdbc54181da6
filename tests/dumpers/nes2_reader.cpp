/*
 * Decodes the first 16 bytes of an NES 2.0 image into an Nes2Header and prints every field on one
 * line. read_nes2_header checks the signature and version bits, then splits each byte into fields;
 * rom_size turns the ROM size bytes into byte counts and ram_size does the same for RAM shift
 * counts.
 */
#include "nes2_reader.h"

#include <sstream>

namespace {

// Byte 9 holds the high nibble of a ROM size; F there means byte 4 (or 5)
// is EEEEEEMM, a size of 2^E * (MM * 2 + 1) bytes.
uint64_t rom_size(uint8_t low, uint8_t high_nibble, uint64_t unit) {
    // Exponent form: low 0x0D gives E=3, MM=1, so 8 * 3 = 24 bytes.
    if (high_nibble == 0x0F) return (uint64_t{1} << (low >> 2)) * ((low & 3u) * 2 + 1);
    // Otherwise a 12-bit count of units: nibble 1 with low 0x02 is 0x102 * 16384 bytes.
    return ((uint64_t{high_nibble} << 8) | low) * unit;
}

// Shift 0 means no RAM; shift 7 gives 64 << 7 = 8192 bytes.
uint32_t ram_size(uint8_t shift) { return shift == 0 ? 0 : 64u << shift; }

}  // namespace

Nes2Header read_nes2_header(const std::vector<uint8_t>& image) {
    Nes2Header h;
    // A short image or one without the NES 2.0 marks returns with only nes2 false, the other
    // fields at their defaults.
    if (image.size() < 16 || image[0] != 'N' || image[1] != 'E' || image[2] != 'S' || image[3] != 0x1A ||
        (image[7] & 0x0C) != 0x08) {
        h.nes2 = false;
        return h;
    }
    // Twelve mapper bits: the low nibble from byte 6, the middle from byte 7, and the top from
    // byte 8.
    h.mapper = (image[6] >> 4) | (image[7] & 0xF0) | ((image[8] & 0x0F) << 8);
    h.submapper = image[8] >> 4;
    h.prg_rom = rom_size(image[4], image[9] & 0x0F, 16384);
    h.chr_rom = rom_size(image[5], image[9] >> 4, 8192);
    h.prg_ram = ram_size(image[10] & 0x0F);
    h.prg_nvram = ram_size(image[10] >> 4);
    h.chr_ram = ram_size(image[11] & 0x0F);
    h.chr_nvram = ram_size(image[11] >> 4);
    h.vertical = (image[6] & 0x01) != 0;
    h.battery = (image[6] & 0x02) != 0;
    h.trainer = (image[6] & 0x04) != 0;
    h.four_screen = (image[6] & 0x08) != 0;
    h.console = image[7] & 0x03;
    h.timing = image[12] & 0x03;
    h.byte13 = image[13];
    h.misc_roms = image[14] & 0x03;
    h.expansion = image[15] & 0x3F;
    return h;
}

std::string describe(const Nes2Header& h) {
    std::ostringstream out;
    out << "nes2=" << h.nes2 << " mapper=" << h.mapper << " submapper=" << h.submapper << " prg_rom=" << h.prg_rom
        << " chr_rom=" << h.chr_rom << " prg_ram=" << h.prg_ram << " prg_nvram=" << h.prg_nvram
        << " chr_ram=" << h.chr_ram << " chr_nvram=" << h.chr_nvram << " vertical=" << h.vertical
        << " battery=" << h.battery << " trainer=" << h.trainer << " four_screen=" << h.four_screen
        << " console=" << h.console << " timing=" << h.timing << " byte13=" << h.byte13
        << " misc_roms=" << h.misc_roms << " expansion=" << h.expansion;
    return out.str();
}
