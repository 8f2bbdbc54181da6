/*
 * Each board's registers point CPU and PPU windows at slices of the cartridge memories through
 * map, and reads and writes then use those windows directly. cpu_read and ppu_read first check the
 * decoded_cpu_/decoded_ppu_ masks and send claimed addresses to the board's own decoded_*_read.
 * read_run copies a whole run up to the end of one window, and returns 0 for claimed addresses or
 * for memories that would wrap inside the copy. Windows start empty (open bus), so a board must
 * map them in power_on before anything is read.
 */
#include "model/famicom/paged_mapper.h"
#include "model/famicom/open_bus.h"

#include <algorithm>
#include <cstring>

#include "model/cartridge_model.h"

namespace devsim {

// Nametables start from the header, so boards that never call set_nametables keep the header's
// mirroring.
PagedMapper::PagedMapper(CartridgeMemory& memory, const BoardSetup& setup, bool bus_conflicts)
    : Mapper(memory), setup_(setup), bus_conflicts_(bus_conflicts), nametables_(setup.header_nametables) {}

std::vector<uint8_t>* PagedMapper::memory_of(Chip chip) {
    switch (chip) {
        case Chip::prg_rom: return &memory_.prg_rom;
        case Chip::prg_ram: return &memory_.prg_ram;
        case Chip::chr_rom: return &memory_.chr_rom;
        case Chip::chr_ram: return &memory_.chr_ram;
        default: return nullptr;
    }
}

void PagedMapper::map(Window* windows, uint32_t window_size, uint32_t first, uint32_t size, Chip chip, int64_t bank,
                      bool writable) {
    std::vector<uint8_t>* mem = memory_of(chip);
    // An empty memory counts as unmapped, which keeps cell from taking a modulo by a size of 0.
    if (mem != nullptr && mem->empty()) mem = nullptr;
    for (uint32_t at = 0; at < size; at += window_size) {
        Window& w = windows[(first + at) / window_size];
        // Each window is reset first, so an unmapped window keeps no stale data or write
        // permission.
        w = Window{};
        if (mem == nullptr) continue;
        w.data = mem->data();
        w.size = static_cast<uint32_t>(mem->size());
        w.base = banked_offset(bank, size, at, w.size);
        w.writable = writable;
    }
}

void PagedMapper::map_prg_rom(uint16_t address, uint32_t size, int64_t bank) {
    // first becomes an offset into cpu_: 0xC000 gives 0x6000, which is window 3.
    map(cpu_, kCpuWindow, address - 0x6000u, size, Chip::prg_rom, bank, false);
}

void PagedMapper::map_prg_ram(uint16_t address, uint32_t size, int64_t bank, RamAccess access) {
    if (access == RamAccess::disabled)
        unmap_cpu(address, size);
    else
        map(cpu_, kCpuWindow, address - 0x6000u, size, Chip::prg_ram, bank, access == RamAccess::read_write);
}

void PagedMapper::unmap_cpu(uint16_t address, uint32_t size) {
    map(cpu_, kCpuWindow, address - 0x6000u, size, Chip::none, 0, false);
}

void PagedMapper::map_chr(uint16_t address, uint32_t size, int64_t bank) {
    if (memory_.chr_rom.empty())
        map_chr_ram(address, size, bank);
    else
        map(ppu_, kPpuWindow, address, size, Chip::chr_rom, bank, false);
}

void PagedMapper::map_chr_ram(uint16_t address, uint32_t size, int64_t bank) {
    map(ppu_, kPpuWindow, address, size, Chip::chr_ram, bank, true);
}

void PagedMapper::unmap_ppu(uint16_t address, uint32_t size) {
    map(ppu_, kPpuWindow, address, size, Chip::none, 0, false);
}

void PagedMapper::decode_cpu_reads(uint16_t address, uint32_t size, bool claim) {
    for (uint32_t at = 0; at < size; at += kCpuWindow) {
        // The clamp stops address + at from wrapping past 0xFFFF into low addresses when the cast
        // is taken.
        const uint32_t bit = cpu_bit(static_cast<uint16_t>(std::min<uint32_t>(address + at, 0xFFFF)));
        decoded_cpu_ = claim ? decoded_cpu_ | bit : decoded_cpu_ & ~bit;
    }
}

void PagedMapper::decode_ppu_reads(uint16_t address, uint32_t size, bool claim) {
    for (uint32_t at = 0; at < size; at += kPpuWindow) {
        const uint32_t bit = ppu_bit(static_cast<uint16_t>(address + at));
        decoded_ppu_ = claim ? decoded_ppu_ | bit : decoded_ppu_ & ~bit;
    }
}

uint8_t PagedMapper::window_cpu_read(uint16_t address) {
    // No windows cover the space below 0x6000.
    if (address < 0x6000) return open_bus(address);
    const uint8_t* c = cell<kCpuWindow>(cpu_[(address - 0x6000u) / kCpuWindow], address);
    return c ? *c : open_bus(address);
}

uint8_t PagedMapper::window_ppu_read(uint16_t address) {
    // The mask folds any address onto the 8 KiB pattern space.
    const uint8_t* c = cell<kPpuWindow>(ppu_[(address & 0x1FFF) / kPpuWindow], address);
    return c ? *c : open_bus(address);
}

uint8_t PagedMapper::cpu_read(uint16_t address) {
    return (decoded_cpu_ & cpu_bit(address)) ? decoded_cpu_read(address) : window_cpu_read(address);
}

uint8_t PagedMapper::ppu_read(uint16_t address) {
    return (decoded_ppu_ & ppu_bit(address)) ? decoded_ppu_read(address) : window_ppu_read(address);
}

uint32_t PagedMapper::read_run(uint16_t address, uint8_t* out, uint32_t count) {
    const Window* w;
    uint32_t window_size;
    // Addresses below 0x2000 are PPU pattern space. 0x2000-0x5FFF is taken as CPU space, where
    // unclaimed bytes are open bus up to 0x6000.
    if (address < 0x2000) {
        if (decoded_ppu_ & ppu_bit(address)) return 0;
        w = &ppu_[address / kPpuWindow];
        window_size = kPpuWindow;
    } else if (address < 0x6000) {
        if (decoded_cpu_ & cpu_bit(address)) return 0;
        const uint32_t n = std::min<uint32_t>(count, 0x6000u - address);
        fill_open_bus(out, address, n);
        return n;
    } else {
        if (decoded_cpu_ & cpu_bit(address)) return 0;
        w = &cpu_[(address - 0x6000u) / kCpuWindow];
        window_size = kCpuWindow;
    }
    const uint32_t in_window = address & (window_size - 1);
    // The run stops at the window's end: 0x8123 with a count of 0x4000 gives in_window 0x123 and n
    // 0x1EDD.
    const uint32_t n = std::min(count, window_size - in_window);
    if (w->data == nullptr) {
        fill_open_bus(out, address, n);
        return n;
    }
    const uint32_t start = w->base + in_window;
    if (start + n > w->size) return 0;  // a memory smaller than the window repeats: byte by byte
    std::memcpy(out, w->data + start, n);
    return n;
}

void PagedMapper::cpu_write(uint16_t address, uint8_t value) {
    if (address >= 0x6000) {
        const Window& w = cpu_[(address - 0x6000u) / kCpuWindow];
        // RAM takes the unmodified value before write_register runs, so a board sees writes to its
        // RAM too.
        if (w.writable) *cell<kCpuWindow>(w, address) = value;
    }
    // On boards with bus conflicts, the ROM byte at the address is ANDed into the value the
    // register sees.
    if (address >= 0x8000 && bus_conflicts_) value &= cpu_read(address);
    write_register(address, value);
}

void PagedMapper::ppu_write(uint16_t address, uint8_t value) {
    const Window& w = ppu_[(address & 0x1FFF) / kPpuWindow];
    // Writes to CHR ROM or to unmapped windows are lost.
    if (w.writable) *cell<kPpuWindow>(w, address) = value;
}

}  // namespace devsim
