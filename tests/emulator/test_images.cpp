/*
 * Builds synthetic cartridge images and device command sectors for the emulator tests. Every ROM
 * byte is computed from its offset with a salt for its kind, so the PRG, CHR and HuCard generators
 * give different data, and prg_bytes, chr_bytes and hucard_bytes can regenerate any slice to
 * compare with what a read returned. make_ines writes a 16-byte header followed by PRG and then
 * CHR, and make_nes2 patches that same header in place. framed turns a short command body into a
 * full 512-byte sector ending in a CRC.
 */
#include "test_images.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "crc16_xmodem.h"

namespace devsim_test {

namespace {

// Multiplies, xor-shifts and multiplies again, then keeps the top 8 bits, so neighbouring offsets
// give unrelated bytes. There is no state, so the same offset always gives the same byte.
uint8_t mix(uint32_t i, uint32_t salt) {
    uint32_t x = (i + salt) * 2654435761u;
    x ^= x >> 15;
    x *= 2246822519u;
    return static_cast<uint8_t>(x >> 24);
}

}  // namespace

uint8_t prg_byte(uint32_t i) {
    // Matches offsets 0x3F00-0x3FFF of each 16 KiB bank: for example i = 0x7F05 gives 0x05.
    if ((i & 0x3F00) == 0x3F00) return static_cast<uint8_t>(i & 0xFF);
    return mix(i, 0x1234);
}

// Each kind uses its own salt, so the same offset reads differently in CHR, PRG and HuCard data.
uint8_t chr_byte(uint32_t i) { return mix(i, 0xC0FFEE); }

uint8_t hucard_byte(uint32_t i) { return mix(i, 0xBEEF); }

// Byte 4 counts PRG in 16 KiB units and byte 5 counts CHR in 8 KiB units; sizes that are not whole
// units are truncated. Mapper 0x42 with a battery gives byte 6 = 0x22 and byte 7 = 0x40.
std::vector<uint8_t> make_ines(int mapper, uint32_t prg_kib, uint32_t chr_kib, bool battery) {
    std::vector<uint8_t> file = {'N', 'E', 'S', 0x1A,
                                 static_cast<uint8_t>(prg_kib / 16),
                                 static_cast<uint8_t>(chr_kib / 8),
                                 static_cast<uint8_t>(((mapper & 0x0F) << 4) | (battery ? 0x02 : 0x00)),
                                 static_cast<uint8_t>(mapper & 0xF0),
                                 0, 0, 0, 0, 0, 0, 0, 0};
    // PRG follows the 16-byte header directly, with no trainer, and CHR follows PRG.
    for (uint32_t i = 0; i < prg_kib * 1024; ++i) file.push_back(prg_byte(i));
    for (uint32_t i = 0; i < chr_kib * 1024; ++i) file.push_back(chr_byte(i));
    return file;
}

namespace {

// Halves the size until it is 64 or less and counts the halvings, so 8192 bytes gives 7 (64 << 7 =
// 8192). Zero, and any size up to 64, gives 0.
uint8_t shift_count(uint32_t bytes) {
    uint8_t shift = 0;
    while (bytes > 64) {
        bytes >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

std::vector<uint8_t> make_nes2(int mapper, uint32_t prg_kib, uint32_t chr_kib, const Nes2Extras& extras) {
    // The battery flag is set exactly when there is PRG NVRAM.
    std::vector<uint8_t> file = make_ines(mapper, prg_kib, chr_kib, extras.prg_nvram != 0);
    file[6] = static_cast<uint8_t>(file[6] | (extras.vertical_mirroring ? 0x01 : 0x00));
    // Keeps the mapper's high nibble and sets bits 2-3 of byte 7 to binary 10, which marks a NES
    // 2.0 header.
    file[7] = static_cast<uint8_t>((file[7] & 0xF0) | 0x08);
    // The low nibble carries mapper bits 8-11, and the high nibble the submapper.
    file[8] = static_cast<uint8_t>(((mapper >> 8) & 0x0F) | (extras.submapper << 4));
    // PRG RAM goes in the low nibble and PRG NVRAM in the high nibble; byte 11 carries only
    // volatile CHR RAM.
    file[10] = static_cast<uint8_t>(shift_count(extras.prg_ram) | (shift_count(extras.prg_nvram) << 4));
    file[11] = shift_count(extras.chr_ram);
    return file;
}

// The copier header is 512 zero bytes ahead of the ROM, which make_cartridge is expected to skip.
std::vector<uint8_t> make_hucard(uint32_t kib, bool copier_header) {
    std::vector<uint8_t> file(copier_header ? 512 : 0, 0x00);
    for (uint32_t i = 0; i < kib * 1024; ++i) file.push_back(hucard_byte(i));
    return file;
}

std::vector<uint8_t> prg_bytes(uint32_t offset, uint32_t count) {
    std::vector<uint8_t> out;
    for (uint32_t i = 0; i < count; ++i) out.push_back(prg_byte(offset + i));
    return out;
}

std::vector<uint8_t> chr_bytes(uint32_t offset, uint32_t count) {
    std::vector<uint8_t> out;
    for (uint32_t i = 0; i < count; ++i) out.push_back(chr_byte(offset + i));
    return out;
}

std::vector<uint8_t> hucard_bytes(uint32_t offset, uint32_t count) {
    std::vector<uint8_t> out;
    for (uint32_t i = 0; i < count; ++i) out.push_back(hucard_byte(offset + i));
    return out;
}

// Taken by value and resized to 512 bytes, so short bodies are zero-padded. Byte 0 is overwritten,
// so callers put a placeholder there. The CRC covers bytes 0-509 and is stored high byte first in
// 510-511.
std::vector<uint8_t> framed(std::vector<uint8_t> sector) {
    sector.resize(512, 0x00);
    sector[0] = 0x5A;
    const uint16_t crc = crc16_xmodem(sector.data(), 510);
    sector[510] = static_cast<uint8_t>(crc >> 8);
    sector[511] = static_cast<uint8_t>(crc);
    return sector;
}

// The argument lands at byte 4 of the body.
std::vector<uint8_t> famicom_init_sector(uint8_t argument) {
    return framed({0, 0x0E, 0x01, 0x00, argument});
}

// The 16-bit address is stored low byte first at bytes 4-5, and the value at byte 12.
std::vector<uint8_t> famicom_write_sector(uint16_t address, uint8_t value) {
    return framed({0, 0x0E, 0x05, 0x00, static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8), 0, 0,
                   0x01, 0x00, 0, 0, value});
}

std::vector<uint8_t> pc_engine_init_sector() { return framed({0, 0x11, 0x01}); }

// The 24-bit address is stored low byte first at bytes 3-5, and the value at byte 6.
std::vector<uint8_t> pc_engine_write_sector(uint32_t address, uint8_t value) {
    return framed({0, 0x11, 0x02, static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8),
                   static_cast<uint8_t>(address >> 16), value});
}

// Replaces any existing file. A failed open or write leaves the stream failed and throws with the
// path.
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace devsim_test
