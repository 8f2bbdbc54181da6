// Sunsoft's earlier chips.
//   184 Sunsoft-1: a register at 0x6000-0x7FFF, bits 0-2 the 4 KiB CHR bank
//       at PPU 0x0000, bits 4-6 the one at 0x1000 with bit 2 of that bank
//       always set (banks 4-7). PRG unbanked, no RAM (the register sits
//       where it would be).
//   89  Sunsoft-2 on the Sunsoft-3 board: a latch at 0x8000-0xFFFF, bits 4-6
//       the 16 KiB PRG bank at 0x8000 (the last bank fixed at 0xC000), bits
//       0-2 and 7 the 8 KiB CHR bank, bit 3 the one-screen CIRAM page. Bus
//       conflicts.
//   93  Sunsoft-2 on the Sunsoft-3R board: bits 4-6 the PRG bank as on 89,
//       bit 0 enables the 8 KiB CHR RAM (clear: reads are open bus, writes
//       are lost). Bus conflicts. The latch powers on at 0 here, CHR RAM
//       disabled: a script must not count on either.
//   67  Sunsoft-3: registers by address & 0xF800: 0x8800, 0x9800, 0xA800,
//       0xB800 2 KiB CHR banks (bits 0-5) at 0x0000-0x1800; 0xE800
//       nametables (0 vertical, 1 horizontal mirroring, 2/3 one-screen 0/1);
//       0xF800 bits 0-3 the 16 KiB PRG bank at 0x8000, the last bank fixed
//       at 0xC000. 0x8000, 0xC800, 0xD800 hold the IRQ counter. No RAM.
//   68  Sunsoft-4: by A15-A12: 0x8000-0xB000 2 KiB CHR banks (8 bits) at
//       0x0000-0x1800; 0xC000, 0xD000 the CHR ROM banks for nametables;
//       0xE000 bits 0-1 nametables (as 67), bit 4 nametables from CHR ROM;
//       0xF000 bits 0-3 the 16 KiB PRG bank at 0x8000 (the last bank fixed
//       at 0xC000), bit 4 enables the 8 KiB PRG RAM at 0x6000 (else open
//       bus). The Dual Cartridge System board (submapper 1) takes bits 0-2
//       as the bank and bit 3 set for its own ROM; bit 3 clear selects the
//       plug-in option cartridge, which is not there: open bus.
//       ROM nametables are kept as state only; the arrangement is the same
//       in both modes.
// Power-on contents are unknown; here every register starts at 0.
#include "model/cartridge_model.h"
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Sunsoft1 : public PagedMapper {
public:
    Sunsoft1(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        map_prg_rom(0x8000, k16K, 0);
        map_prg_rom(0xC000, k16K, -1);
        select(0);
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address >= 0x6000 && address < 0x8000) select(value);
    }
    void select(uint8_t value) {
        map_chr(0x0000, k4K, value & 0x07);
        map_chr(0x1000, k4K, ((value >> 4) & 0x07) | 0x04);
    }
};

class Sunsoft2 : public LatchBoard {
public:
    Sunsoft2(CartridgeMemory& memory, const BoardSetup& setup, bool chr_rom_board)
        : LatchBoard(memory, setup, true), chr_rom_board_(chr_rom_board) {}

private:
    void layout(uint8_t latch) override {
        map_prg_rom(0x8000, k16K, (latch >> 4) & 0x07);
        map_prg_rom(0xC000, k16K, -1);
        if (chr_rom_board_) {
            map_chr(0x0000, k8K, (latch & 0x07) | ((latch >> 4) & 0x08));
            set_nametables((latch & 0x08) ? kSingleScreen1 : kSingleScreen0);
        } else if (latch & 0x01) {
            map_chr(0x0000, k8K, 0);
        } else {
            unmap_ppu(0x0000, k8K);
        }
    }

    bool chr_rom_board_;
};

class Sunsoft3 : public PagedMapper {
public:
    Sunsoft3(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        map_prg_rom(0x8000, k16K, 0);
        map_prg_rom(0xC000, k16K, -1);
        for (uint32_t i = 0; i < 4; ++i) map_chr(static_cast<uint16_t>(i * k2K), k2K, 0);
        set_nametables(kMirroringControl[0]);
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        switch (address & 0xF800) {
            case 0x8800: case 0x9800: case 0xA800: case 0xB800:
                map_chr(static_cast<uint16_t>(((address >> 12) - 8) * k2K), k2K, value & 0x3F);
                break;
            case 0xE800: set_nametables(kMirroringControl[value & 0x03]); break;
            case 0xF800: map_prg_rom(0x8000, k16K, value & 0x0F); break;
            default: break;
        }
    }
};

class Sunsoft4 : public PagedMapper {
public:
    Sunsoft4(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        for (uint8_t& r : chr_) r = 0;
        nametable_rom_[0] = nametable_rom_[1] = 0;
        control_ = prg_ = 0;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000) return;
        const int page = (address >> 12) - 8;
        if (page < 4)
            chr_[page] = value;
        else if (page < 6)
            nametable_rom_[page - 4] = value | 0x80;
        else if (page == 6)
            control_ = value;
        else
            prg_ = value;
        layout();
    }

    void layout() {
        for (uint32_t i = 0; i < 4; ++i) map_chr(static_cast<uint16_t>(i * k2K), k2K, chr_[i]);
        map_prg_ram(0x6000, k8K, 0, (prg_ & 0x10) ? RamAccess::read_write : RamAccess::disabled);
        if (memory_.submapper != 1)
            map_prg_rom(0x8000, k16K, prg_ & 0x0F);
        else if (prg_ & 0x08)
            map_prg_rom(0x8000, k16K, prg_ & 0x07);
        else
            unmap_cpu(0x8000, k16K);
        map_prg_rom(0xC000, k16K, -1);
        set_nametables(kMirroringControl[control_ & 0x03]);
    }

    uint8_t chr_[4] = {};
    uint8_t nametable_rom_[2] = {};
    uint8_t control_ = 0;
    uint8_t prg_ = 0;
};

}  // namespace

std::vector<MapperInfo> sunsoft_boards() {
    return {
        board<Sunsoft3>(67, "Sunsoft-3"),
        board<Sunsoft4>(68, "Sunsoft-4"),
        board<Sunsoft2, true>(89, "Sunsoft-2 (Sunsoft-3 board)"),
        board<Sunsoft2, false>(93, "Sunsoft-2 (Sunsoft-3R board)"),
        board<Sunsoft1>(184, "Sunsoft-1").prg_ram_when_asked(0),
    };
}

}  // namespace devsim
