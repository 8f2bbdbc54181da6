#pragma once
// A Famicom board as the dumper sees it: the CPU side (0x4020-0xFFFF) and
// the PPU pattern space (0x0000-0x1FFF), byte by byte, with whatever
// registers, RAM enables and read side effects the board has. One file per
// board family, in a folder per maker; each file lists its boards' rows.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace devsim {

// The memories on the board, sized from the image's header before the
// mapper is built. An empty vector is a memory the board does not have.
struct CartridgeMemory {
    std::vector<uint8_t> prg_rom;  // never empty
    std::vector<uint8_t> chr_rom;
    std::vector<uint8_t> chr_ram;
    std::vector<uint8_t> prg_ram;  // work RAM and battery RAM as one block
    uint8_t submapper = 0;         // NES 2.0 submapper, 0 for iNES 1.0 images
};

// Which 1 KiB page each of the four nametables (PPU 0x2000, 0x2400, 0x2800,
// 0x2C00) uses: 0 and 1 are the console's CIRAM pages, 2 and 3 memory on the
// cartridge (four-screen RAM; on MMC5 its ExRAM and the fill mode).
using Nametables = std::array<uint8_t, 4>;
constexpr Nametables kHorizontalArrangement = {0, 1, 0, 1};  // "vertical mirroring"
constexpr Nametables kVerticalArrangement = {0, 0, 1, 1};    // "horizontal mirroring"
constexpr Nametables kSingleScreen0 = {0, 0, 0, 0};
constexpr Nametables kSingleScreen1 = {1, 1, 1, 1};
constexpr Nametables kFourScreen = {0, 1, 2, 3};
// The usual two-bit nametable control (MMC1, Action 53): one-screen page 0,
// one-screen page 1, vertical mirroring, horizontal mirroring. Boards with a
// one-bit control (0 vertical, 1 horizontal mirroring) use the last two.
constexpr Nametables kNametableControl[4] = {kSingleScreen0, kSingleScreen1, kHorizontalArrangement,
                                             kVerticalArrangement};
// The other common order, on most Japanese makers' chips: vertical
// mirroring, horizontal mirroring, one-screen page 0, one-screen page 1.
constexpr Nametables kMirroringControl[4] = {kHorizontalArrangement, kVerticalArrangement, kSingleScreen0,
                                             kSingleScreen1};

class Mapper {
public:
    explicit Mapper(CartridgeMemory& memory) : memory_(memory) {}
    virtual ~Mapper() = default;
    Mapper(const Mapper&) = delete;
    Mapper& operator=(const Mapper&) = delete;

    // Registers as after power-on (or the init command). Memories keep their
    // contents.
    virtual void power_on() = 0;

    // A CPU read of 0x4020-0xFFFF. Not const: some chips count or latch on
    // reads. Addresses nobody drives read open_bus(address).
    virtual uint8_t cpu_read(uint16_t address) = 0;
    // A CPU write of 0x4020-0xFFFF as the cartridge sees it (any bus
    // conflict is the board's business).
    virtual void cpu_write(uint16_t address, uint8_t value) = 0;

    // A PPU read of the pattern space 0x0000-0x1FFF. Latches that switch on
    // what the PPU fetches (MMC2, MMC4) switch on these reads too.
    virtual uint8_t ppu_read(uint16_t address) = 0;
    virtual void ppu_write(uint16_t address, uint8_t value) = 0;

    // Reads the board can answer as a block, since nothing happens on them:
    // copies up to count bytes from address on into out (the run stays in
    // the pattern space or in the CPU space) and returns how many. It stops
    // before any byte that has to go through cpu_read or ppu_read; 0 means
    // the next byte must.
    virtual uint32_t read_run(uint16_t address, uint8_t* out, uint32_t count) {
        (void)address;
        (void)out;
        (void)count;
        return 0;
    }

    // The nametable arrangement right now.
    virtual Nametables nametables() const = 0;

    // Whether register writes at 0x8000-0xFFFF fight the ROM on the data bus.
    virtual bool bus_conflicts() const { return false; }

protected:
    CartridgeMemory& memory_;
};

// Facts about the image a board needs at power-on.
struct BoardSetup {
    Nametables header_nametables = kVerticalArrangement;  // the solder pads, from the header
    // The header's byte 6 bits, for boards that give them another meaning.
    bool battery = false;
    bool vertical_mirroring = false;
    bool four_screen = false;
};

// One board of the table. A mapper number may have several, told apart by
// the image (submapper, sizes); the first that matches is taken.
struct MapperInfo {
    uint16_t number;
    const char* name;  // board or chip, as describe() shows it
    // nullptr: every image of this number.
    bool (*matches)(const CartridgeMemory& memory);
    // PRG RAM of an image whose header gives no size (iNES 1.0): this many
    // bytes when the battery bit or --prg-ram asks for RAM.
    uint32_t prg_ram;
    // The RAM is part of the chip or always on the board: present whatever
    // the header says.
    bool ram_always;
    // CHR RAM when the header gives no size: this many bytes when the image
    // has no CHR ROM, or beside the ROM when chr_ram_beside_rom.
    uint32_t chr_ram;
    bool chr_ram_beside_rom;
    // nullptr: the image cannot be emulated; name then says what it lacks.
    std::unique_ptr<Mapper> (*create)(CartridgeMemory& memory, const BoardSetup& setup);

    // The sizes a row gives where the defaults of board<>() (board_rows.h)
    // do not fit.
    MapperInfo prg_ram_when_asked(uint32_t bytes) const { return with_prg_ram(bytes, false); }
    MapperInfo prg_ram_always(uint32_t bytes) const { return with_prg_ram(bytes, true); }
    MapperInfo chr_ram_without_rom(uint32_t bytes) const { return with_chr_ram(bytes, false); }
    MapperInfo chr_ram_even_with_rom(uint32_t bytes) const { return with_chr_ram(bytes, true); }

private:
    MapperInfo with_prg_ram(uint32_t bytes, bool always) const {
        MapperInfo row = *this;
        row.prg_ram = bytes;
        row.ram_always = always;
        return row;
    }
    MapperInfo with_chr_ram(uint32_t bytes, bool beside_rom) const {
        MapperInfo row = *this;
        row.chr_ram = bytes;
        row.chr_ram_beside_rom = beside_rom;
        return row;
    }
};

// The boards this emulator knows, each family's rows in turn.
const std::vector<MapperInfo>& mapper_table();

// The board for an image's mapper number and memories; nullptr when the
// table has none.
const MapperInfo* find_mapper(uint16_t number, const CartridgeMemory& memory);

// Offset of an address inside a bank of a memory: bank bank of bank_size
// bytes, wrapped to the memory's size as the board's address lines wrap.
// A negative bank counts from the end (-1 is the last bank).
inline uint32_t banked_offset(int64_t bank, uint32_t bank_size, uint32_t address, uint32_t memory_size) {
    const int64_t banks = (static_cast<int64_t>(memory_size) + bank_size - 1) / bank_size;
    if (bank < 0) bank += banks * ((-bank + banks - 1) / banks);
    const uint64_t offset = static_cast<uint64_t>(bank) * bank_size + (address % bank_size);
    return static_cast<uint32_t>(offset % memory_size);
}

}  // namespace devsim
