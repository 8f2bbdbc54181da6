/*
 * Builds a Famicom cartridge from a parsed iNES image. make_famicom_cartridge looks up the board
 * row for the mapper number and sizes the RAMs, then hands the memory to FamicomCartridge, which
 * creates the board's Mapper and powers it on. After that, reads and writes on one flat 16-bit
 * space are routed by address: below 0x2000 to the board's PPU side, 0x2000-0x401F to open bus,
 * and everything above to its CPU side.
 */
#include "model/famicom/famicom_cartridge.h"
#include "model/famicom/open_bus.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace devsim {

namespace {

// Whole KiB print as KiB and anything else in bytes, so 1536 gives "1536 bytes".
std::string kib(size_t bytes) {
    if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// RAM sizes: the NES 2.0 header's when it gives one, else what the board
// has when the header (battery bit) or the user asks for RAM.
void size_memories(const InesImage& image, const MapperInfo& board, bool prg_ram, CartridgeMemory& memory) {
    // Sizes from a NES 2.0 header win. The board's size applies only when the header gives none
    // and something asks for RAM. An iNES 1 battery bit counts as asking, but a NES 2.0 one does
    // not.
    uint32_t prg = image.prg_ram + image.prg_nvram;
    if (prg == 0 && (board.ram_always || prg_ram || (image.battery && !image.nes2))) prg = board.prg_ram;
    memory.prg_ram.assign(prg, 0x00);

    uint32_t chr = image.chr_ram + image.chr_nvram;
    // CHR RAM falls back to the board's size when there is no CHR ROM, or also beside a CHR ROM
    // when the row asks for that.
    if (chr == 0 && (image.chr_rom.empty() || board.chr_ram_beside_rom)) chr = board.chr_ram;
    memory.chr_ram.assign(chr, 0x00);
}

}  // namespace

FamicomCartridge::FamicomCartridge(const InesImage& image, const MapperInfo& board, CartridgeMemory memory)
    : board_(board), battery_(image.battery || image.prg_nvram != 0), memory_(std::move(memory)) {
    BoardSetup setup;
    setup.battery = image.battery;
    setup.vertical_mirroring = image.vertical_mirroring;
    setup.four_screen = image.four_screen;
    // Four-screen outranks the mirroring bit, and vertical mirroring means horizontally arranged
    // nametables. With neither bit set, header_nametables keeps BoardSetup's default.
    if (image.four_screen)
        setup.header_nametables = kFourScreen;
    else if (image.vertical_mirroring)
        setup.header_nametables = kHorizontalArrangement;
    mapper_ = board_.create(memory_, setup);
    mapper_->power_on();
}

void FamicomCartridge::read(uint32_t address, uint8_t* out, uint32_t count) {
    uint32_t i = 0;
    while (i < count) {
        const uint32_t a = address + i;
        const uint16_t a16 = static_cast<uint16_t>(a);
        // Each pass copies only up to the end of its region, so one read_run never spans two
        // regions; when read_run returns 0, a single byte is read through ppu_read or cpu_read.
        // For example, 8 bytes from 0x1FFC take 4 from the PPU side, then 4 open-bus bytes.
        const uint32_t region_end = a < 0x2000 ? 0x2000 : a < 0x4020 ? 0x4020 : 0x10000;
        const uint32_t left = std::min(count - i, region_end - a);
        uint32_t n;
        if (a >= 0x2000 && a < 0x4020) {
            fill_open_bus(out + i, a, left);
            n = left;
        } else if ((n = mapper_->read_run(a16, out + i, left)) == 0) {
            out[i] = a < 0x2000 ? mapper_->ppu_read(a16) : mapper_->cpu_read(a16);
            n = 1;
        }
        i += n;
    }
}

void FamicomCartridge::write(uint32_t address, uint8_t value) {
    // The address is cut to 16 bits first, and writes to 0x2000-0x401F are dropped.
    const uint16_t a = static_cast<uint16_t>(address);
    if (a < 0x2000)
        mapper_->ppu_write(a, value);
    else if (a >= 0x4020)
        mapper_->cpu_write(a, value);
}

// The argument is ignored; power-on just reruns the board's power_on, as the constructor did.
void FamicomCartridge::power_on(uint8_t) { mapper_->power_on(); }

std::string FamicomCartridge::describe() const {
    std::string text = "Famicom cartridge, mapper " + std::to_string(board_.number) + " (" + board_.name +
                       "), PRG ROM " + kib(memory_.prg_rom.size());
    if (!memory_.chr_rom.empty()) text += ", CHR ROM " + kib(memory_.chr_rom.size());
    if (!memory_.chr_ram.empty()) text += ", CHR RAM " + kib(memory_.chr_ram.size());
    if (memory_.prg_ram.empty())
        text += ", no PRG RAM";
    else
        text += ", PRG RAM " + kib(memory_.prg_ram.size()) + (battery_ ? " (battery)" : "");
    if (mapper_->bus_conflicts()) text += ", bus conflicts";
    return text;
}

std::unique_ptr<FamicomCartridge> make_famicom_cartridge(const InesImage& image, bool prg_ram, std::string& error) {
    CartridgeMemory memory;
    memory.prg_rom = image.prg_rom;
    memory.chr_rom = image.chr_rom;
    memory.submapper = image.submapper;
    // The memory is passed so that rows with a matches test can check the ROMs and submapper, not
    // only the number.
    const MapperInfo* board = find_mapper(image.mapper, memory);
    if (board == nullptr) {
        // The set sorts the numbers and drops repeats, since several rows can share one number.
        std::set<uint16_t> numbers;
        for (const MapperInfo& info : mapper_table()) numbers.insert(info.number);
        std::string known;
        for (uint16_t number : numbers) known += (known.empty() ? "" : ", ") + std::to_string(number);
        error = "mapper " + std::to_string(image.mapper) + " is not emulated (known mappers: " + known + ")";
        return nullptr;
    }
    // A not_emulated row has no factory, and its name is the reason, written after the mapper
    // number.
    if (board->create == nullptr) {
        error = "mapper " + std::to_string(image.mapper) + " " + board->name;
        return nullptr;
    }
    // RAM is sized only once a board is found, because the board's defaults fill in what the
    // header leaves out.
    size_memories(image, *board, prg_ram, memory);
    return std::make_unique<FamicomCartridge>(image, *board, std::move(memory));
}

}  // namespace devsim
