#include "model/famicom/paged_mapper.h"

#include "model/cartridge_model.h"

namespace devsim {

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
    if (mem != nullptr && mem->empty()) mem = nullptr;
    for (uint32_t at = 0; at < size; at += window_size) {
        Window& w = windows[(first + at) / window_size];
        w = Window{};
        if (mem == nullptr) continue;
        w.data = mem->data();
        w.size = static_cast<uint32_t>(mem->size());
        w.base = banked_offset(bank, size, at, w.size);
        w.writable = writable;
    }
}

void PagedMapper::map_prg_rom(uint16_t address, uint32_t size, int64_t bank) {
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

uint8_t PagedMapper::cpu_read(uint16_t address) {
    if (address < 0x6000) return kOpenBus;
    const uint8_t* c = cell<kCpuWindow>(cpu_[(address - 0x6000u) / kCpuWindow], address);
    return c ? *c : kOpenBus;
}

void PagedMapper::cpu_write(uint16_t address, uint8_t value) {
    if (address >= 0x6000) {
        const Window& w = cpu_[(address - 0x6000u) / kCpuWindow];
        if (w.writable) *cell<kCpuWindow>(w, address) = value;
    }
    if (address >= 0x8000 && bus_conflicts_) value &= cpu_read(address);
    write_register(address, value);
}

uint8_t PagedMapper::ppu_read(uint16_t address) {
    const uint8_t* c = cell<kPpuWindow>(ppu_[(address & 0x1FFF) / kPpuWindow], address);
    return c ? *c : kOpenBus;
}

void PagedMapper::ppu_write(uint16_t address, uint8_t value) {
    const Window& w = ppu_[(address & 0x1FFF) / kPpuWindow];
    if (w.writable) *cell<kPpuWindow>(w, address) = value;
}

}  // namespace devsim
