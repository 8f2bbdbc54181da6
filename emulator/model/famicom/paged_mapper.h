#pragma once
// The common shape of a Famicom board: CPU 0x6000-0xFFFF in 8 KiB windows
// and the PPU pattern space in 1 KiB windows, each showing part of one
// memory. A board keeps its registers and points the windows after each
// write; reads and writes then need no board code, and runs of reads are
// copied a window at a time. A board whose reads do more (latches that
// switch on them, RAM it decodes itself, registers that read back) claims
// those addresses with decode_cpu_reads/decode_ppu_reads and answers them
// one byte at a time in decoded_cpu_read/decoded_ppu_read. Writes go
// through write_register, or an override of cpu_write/ppu_write.

#include "model/famicom/mapper.h"

namespace devsim {

enum class Chip : uint8_t { none, prg_rom, prg_ram, chr_rom, chr_ram };

enum class RamAccess {
    disabled,    // reads are open bus, writes are lost
    read_only,   // reads answer, writes are lost
    read_write,
};

class PagedMapper : public Mapper {
public:
    // Final: the block path must see every read a board decodes itself.
    uint8_t cpu_read(uint16_t address) final;
    uint8_t ppu_read(uint16_t address) final;
    uint32_t read_run(uint16_t address, uint8_t* out, uint32_t count) final;
    // RAM under the address takes the value; then write_register sees every
    // write at 0x4020-0xFFFF, with the ROM's bits ANDed in at 0x8000-0xFFFF
    // on boards with bus conflicts.
    void cpu_write(uint16_t address, uint8_t value) override;
    void ppu_write(uint16_t address, uint8_t value) override;
    Nametables nametables() const override { return nametables_; }
    bool bus_conflicts() const override { return bus_conflicts_; }

protected:
    PagedMapper(CartridgeMemory& memory, const BoardSetup& setup, bool bus_conflicts = false);

    virtual void write_register(uint16_t address, uint8_t value) = 0;

    // size bytes of CPU space from address (8 KiB multiples, 0x6000 on) show
    // bank bank of that size. Negative banks count from the last.
    void map_prg_rom(uint16_t address, uint32_t size, int64_t bank);
    void map_prg_ram(uint16_t address, uint32_t size, int64_t bank, RamAccess access = RamAccess::read_write);
    void unmap_cpu(uint16_t address, uint32_t size);
    // The same for the PPU in 1 KiB multiples. map_chr takes CHR ROM when
    // the board has some, else CHR RAM.
    void map_chr(uint16_t address, uint32_t size, int64_t bank);
    void map_chr_ram(uint16_t address, uint32_t size, int64_t bank);
    void unmap_ppu(uint16_t address, uint32_t size);

    void set_nametables(const Nametables& nametables) { nametables_ = nametables; }

    // Claims (or gives back) reads of size bytes from address for the board's
    // own decoding: 0x4020-0x5FFF as one range, then the windows above.
    void decode_cpu_reads(uint16_t address, uint32_t size, bool claim = true);
    void decode_ppu_reads(uint16_t address, uint32_t size, bool claim = true);
    // The claimed reads. The windows' byte is there to fall back on.
    virtual uint8_t decoded_cpu_read(uint16_t address) { return window_cpu_read(address); }
    virtual uint8_t decoded_ppu_read(uint16_t address) { return window_ppu_read(address); }
    uint8_t window_cpu_read(uint16_t address);
    uint8_t window_ppu_read(uint16_t address);

    // Boards that wire a CHR bank line to CIRAM A10: nametable n takes its
    // page from bit `bit` of bank_of(n), the CHR bank at pattern slot n.
    template <class BankOf>
    static Nametables nametables_from_chr(BankOf bank_of, int bit) {
        Nametables pages;
        for (uint32_t n = 0; n < 4; ++n) pages[n] = (bank_of(n) >> bit) & 0x01;
        return pages;
    }
    const BoardSetup& setup() const { return setup_; }

private:
    // The memories never change size once the board is built, so a window
    // can hold on to their bytes.
    struct Window {
        uint8_t* data = nullptr;  // nullptr: open bus
        uint32_t size = 0;        // of the memory
        uint32_t base = 0;        // offset of the window's first byte in it
        bool writable = false;
    };
    static constexpr uint32_t kCpuWindow = 0x2000;
    static constexpr uint32_t kPpuWindow = 0x400;

    std::vector<uint8_t>* memory_of(Chip chip);
    void map(Window* windows, uint32_t window_size, uint32_t first, uint32_t size, Chip chip, int64_t bank,
             bool writable);
    // The byte behind an address, or nullptr; a memory smaller than the
    // window repeats through it.
    template <uint32_t WindowSize>
    static uint8_t* cell(const Window& window, uint16_t address) {
        if (window.data == nullptr) return nullptr;
        uint32_t offset = window.base + (address & (WindowSize - 1));
        if (offset >= window.size) offset %= window.size;
        return window.data + offset;
    }

    BoardSetup setup_;
    bool bus_conflicts_;
    Nametables nametables_;
    Window cpu_[5];  // 0x6000, 0x8000, 0xA000, 0xC000, 0xE000
    Window ppu_[8];
    // Claimed reads: bit n for CPU window n, bit 5 for 0x4020-0x5FFF; bit n
    // for PPU window n.
    uint32_t decoded_cpu_ = 0;
    uint32_t decoded_ppu_ = 0;
    static uint32_t cpu_bit(uint16_t address) {
        return address < 0x6000 ? 1u << 5 : 1u << ((address - 0x6000u) / kCpuWindow);
    }
    static uint32_t ppu_bit(uint16_t address) { return 1u << ((address & 0x1FFF) / kPpuWindow); }
};

}  // namespace devsim
