/*
 * Makes a folder look like a dumper drive: an identification file plus a pattern memory image. It
 * also turns the byte sectors of test_sectors into strings that compare with a command file read
 * as text.
 */
#include "drive_folder.h"

#include <vector>

#include "files.h"
#include "test_sectors.h"

namespace {

std::string as_text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

void write_identification(const std::string& folder, const std::string& record) {
    // The record follows 0x8000 zero bytes. Only its first 16 bytes are kept, and the file is
    // padded with zeros to 0x8000 + 512 bytes, so a shorter record is zero-filled within its
    // sector.
    std::string content(0x8000, '\0');
    content += record.substr(0, 16);
    content.resize(0x8000 + 512, '\0');
    write_file(folder + "/Q-DRIVER.DMP", content);
}

std::string pattern_image(uint32_t size) {
    std::string image(size, '\0');
    // k = 1 gives 7. k = 0x101 gives (0x707 + 1) & 0xFF = 0x08, so the page number shifts each
    // page's bytes.
    for (uint32_t k = 0; k < size; ++k) image[k] = static_cast<char>((k * 7 + (k >> 8)) & 0xFF);
    return image;
}

void make_device_drive(const std::string& folder, const std::string& record, uint32_t image_size) {
    write_identification(folder, record);
    write_file(folder + "/DUMP.ROM", pattern_image(image_size));
}

std::string framed_sector(std::string body) {
    return as_text(test_sectors::framed(std::vector<uint8_t>(body.begin(), body.end())));
}

std::string famicom_write_sector(uint32_t address, uint8_t value) {
    return as_text(test_sectors::famicom_write_sector(address, value));
}

std::string pc_engine_write_sector(uint32_t address, uint8_t value) {
    return as_text(test_sectors::pc_engine_write_sector(address, value));
}

std::string famicom_init_sector() { return as_text(test_sectors::famicom_init_sector()); }
std::string pc_engine_init_sector() { return as_text(test_sectors::pc_engine_init_sector()); }
