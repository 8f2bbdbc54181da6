#pragma once
// An NES 2.0 header read straight from the format's definition, written
// apart from the scripts' writer so that the two cannot share a mistake.

#include <cstdint>
#include <string>
#include <vector>

struct Nes2Header {
    bool nes2 = true;  // bytes 0-3 "NES" 0x1A and byte 7 bits 3-2 = 10
    int mapper = 0;
    int submapper = 0;
    uint64_t prg_rom = 0;
    uint64_t chr_rom = 0;
    uint32_t prg_ram = 0;
    uint32_t prg_nvram = 0;
    uint32_t chr_ram = 0;
    uint32_t chr_nvram = 0;
    bool vertical = false;
    bool battery = false;
    bool trainer = false;
    bool four_screen = false;
    int console = 0;
    int timing = 0;
    int byte13 = 0;
    int misc_roms = 0;
    int expansion = 0;
};

// The fields of the first 16 bytes; nes2 false when they are no NES 2.0
// header (the rest is then meaningless).
Nes2Header read_nes2_header(const std::vector<uint8_t>& image);

// Every field, one "name=value" each, for comparisons that show all of them.
std::string describe(const Nes2Header& h);
