#pragma once
// Driving one Famicom board in-process: build it from a generated image,
// write registers, and state which bank of which memory each window shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/famicom/famicom_cartridge.h"
#include "model/load_cartridge.h"
#include "model/memory_sizes.h"
#include "test_images.h"

namespace devsim_test {

inline std::unique_ptr<devsim::CartridgeModel> cart_from(const std::vector<uint8_t>& image, bool prg_ram = false) {
    devsim::CartridgeChoice choice;
    choice.prg_ram = prg_ram;
    std::string error;
    auto model = devsim::make_cartridge("test.nes", image, choice, error);
    EXPECT_TRUE(model) << error;
    return model;
}

inline std::unique_ptr<devsim::CartridgeModel> cart(int mapper, uint32_t prg_kib, uint32_t chr_kib,
                                                    bool battery = false, bool prg_ram = false) {
    return cart_from(make_ines(mapper, prg_kib, chr_kib, battery), prg_ram);
}

inline std::vector<uint8_t> read(devsim::CartridgeModel& c, uint32_t address, uint32_t count) {
    std::vector<uint8_t> out(count);
    c.read(address, out.data(), count);
    return out;
}

inline uint8_t peek(devsim::CartridgeModel& c, uint32_t address) { return read(c, address, 1)[0]; }

inline devsim::Nametables nametables(devsim::CartridgeModel& c) {
    return dynamic_cast<devsim::FamicomCartridge&>(c).nametables();
}

// The CPU window at address shows the PRG ROM from offset on.
inline void expect_prg(devsim::CartridgeModel& c, uint32_t address, uint32_t offset, uint32_t size) {
    EXPECT_EQ(read(c, address, size), prg_bytes(offset, size))
        << "CPU 0x" << std::hex << address << " should show PRG offset 0x" << offset;
}

inline void expect_chr(devsim::CartridgeModel& c, uint32_t address, uint32_t offset, uint32_t size) {
    EXPECT_EQ(read(c, address, size), chr_bytes(offset, size))
        << "PPU 0x" << std::hex << address << " should show CHR offset 0x" << offset;
}

// One line of a board's table: register writes, then what windows show.
struct Shows {
    enum Memory { prg, chr, open } memory;
    uint16_t address;
    uint32_t size;
    uint32_t offset;  // into the memory, in bytes
};
struct Step {
    const char* what;
    std::vector<std::pair<uint16_t, uint8_t>> writes;
    std::vector<Shows> shows;
};

inline Shows prg(uint16_t address, uint32_t size, uint32_t offset) { return {Shows::prg, address, size, offset}; }
inline Shows chr(uint16_t address, uint32_t size, uint32_t offset) { return {Shows::chr, address, size, offset}; }
inline Shows open_bus(uint16_t address, uint32_t size) { return {Shows::open, address, size, 0}; }

inline void run_steps(devsim::CartridgeModel& c, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (const auto& w : step.writes) c.write(w.first, w.second);
        for (const Shows& s : step.shows) {
            if (s.memory == Shows::prg)
                expect_prg(c, s.address, s.offset, s.size);
            else if (s.memory == Shows::chr)
                expect_chr(c, s.address, s.offset, s.size);
            else
                EXPECT_EQ(read(c, s.address, s.size), std::vector<uint8_t>(s.size, 0xFF))
                    << "0x" << std::hex << s.address << " should be open bus";
        }
    }
}

// Writes each value to address and states the nametable arrangement after it.
inline void expect_nametables(devsim::CartridgeModel& c, uint16_t address,
                              const std::vector<std::pair<uint8_t, devsim::Nametables>>& after) {
    for (const auto& k : after) {
        c.write(address, k.first);
        EXPECT_EQ(nametables(c), k.second) << "0x" << std::hex << int(k.first) << " written to 0x" << address;
    }
}

// The writes that load bank register reg through a select/data pair at
// 0x8000/0x8001 (the MMC3 and the chips built like it); select_bits go with
// the register number.
inline std::vector<std::pair<uint16_t, uint8_t>> bank(uint8_t reg, uint8_t value, uint8_t select_bits = 0) {
    return {{0x8000, static_cast<uint8_t>(reg | select_bits)}, {0x8001, value}};
}

template <class... More>
std::vector<std::pair<uint16_t, uint8_t>> banks(std::vector<std::pair<uint16_t, uint8_t>> first, More... more) {
    for (const auto& m : {more...}) first.insert(first.end(), m.begin(), m.end());
    return first;
}

// The five serial writes that load one MMC1 register.
inline void mmc1_load(devsim::CartridgeModel& c, uint16_t address, uint8_t value) {
    for (int bit = 0; bit < 5; ++bit) c.write(address, static_cast<uint8_t>((value >> bit) & 1));
}

// Writes a value and reads it back: whether RAM at address took it.
inline bool ram_keeps(devsim::CartridgeModel& c, uint16_t address, uint8_t value) {
    c.write(address, value);
    return peek(c, address) == value;
}

}  // namespace devsim_test
