// Bandai's FCG boards. Sixteen registers, picked by A3-A0:
//   0-7  1 KiB CHR banks (8 bits) at PPU 0x0000-0x1C00
//   8    bits 0-3 the 16 KiB PRG bank at 0x8000; the last bank is at 0xC000
//   9    nametables: 0 vertical, 1 horizontal mirroring, 2/3 one-screen 0/1
//   A-C  the IRQ counter
//   D    LZ93D50 only: the serial EEPROM's lines (bit 5 SCL, bit 6 SDA, bit 7
//        read direction)
// The FCG-1/2 decodes its registers at 0x6000-0x7FFF (address mask 0xE00F),
// the LZ93D50 at 0x8000-0xFFFF (mask 0x800F); the LZ93D50 answers reads of
// 0x6000-0x7FFF with the EEPROM's data line on bit 4 and open bus elsewhere.
//
//   16  submapper 4 FCG-1/2, submapper 5 LZ93D50 (no EEPROM or a 24C02);
//       without a submapper both ranges reach the registers, as the two
//       chips' games never write the other range.
//   159 LZ93D50 with a 24C01 EEPROM.
//   153 LZ93D50 with 8 KiB of battery RAM at 0x6000 instead of the EEPROM,
//       8 KiB of unbanked CHR RAM and up to 512 KiB of PRG: register D bit 5
//       enables the RAM, and bit 0 of CHR registers 0-3 is PRG A18, the 256
//       KiB outer bank of both 0x8000 and the fixed bank at 0xC000. The chip
//       puts out the CHR register of the pattern quarter the PPU last
//       addressed (PPU A10-A11; its A12-A13 inputs are grounded), so the
//       games write the same value to all four; here too the last PPU
//       access decides.
// The EEPROM (serial_eeprom.h) holds the PRG RAM the header gives (256 bytes
// on 16, 128 on 159, the battery standing for it on iNES 1.0 images): 0xD
// bit 5 drives SCL, bit 6 SDA unless bit 7 releases SDA for the EEPROM to
// answer; 0x6000-0x7FFF read the data line on bit 4. Without one that bit
// is open bus.
//
//   157 Datach Joint ROM System: an LZ93D50 in the Datach unit, the game on
//       a sub-cartridge with 8 KiB of unbanked CHR RAM. One game (Battle
//       Rush) carries an X24C01 on the sub-cartridge, whose 128 bytes the
//       PRG RAM holds: its data line is 0xD bit 6 (bit 7 releases it), read
//       back on bit 4 of 0x6000-0x7FFF, and its clock is bit 3 of the CHR
//       register of the pattern quarter the PPU last addressed (the chip's
//       CHR A13 output, as on 153: games write all four alike). The unit's
//       own 24C02, shared by all games, and its barcode reader (bit 3 of
//       0x6000-0x7FFF, open bus here) are not the cartridge's and are not
//       modelled.
//
// Power-on contents are unknown; here every register starts at 0 and the
// RAM disabled.
#include "model/cartridge_model.h"
#include "model/famicom/open_bus.h"
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"
#include "model/famicom/serial_eeprom.h"

namespace devsim {
namespace {

enum class FcgChip { either, fcg, lz93d50, lz93d50_ram, datach };

class BandaiFcg : public PagedMapper {
public:
    BandaiFcg(CartridgeMemory& memory, const BoardSetup& setup, FcgChip chip, SerialEeprom::Kind eeprom)
        : PagedMapper(memory, setup), chip_(chip), eeprom_(memory.prg_ram, eeprom) {
        if (follows_ppu_quarter()) decode_ppu_reads(0x0000, k8K);
        if (has_eeprom()) decode_cpu_reads(0x6000, k8K);
    }

    void power_on() override {
        for (uint8_t& r : regs_) r = 0;
        ppu_quarter_ = 0;
        eeprom_.reset();
        layout();
    }

    void ppu_write(uint16_t address, uint8_t value) override {
        note_ppu(address);
        PagedMapper::ppu_write(address, value);
    }

private:
    bool follows_ppu_quarter() const { return chip_ == FcgChip::lz93d50_ram || chip_ == FcgChip::datach; }
    bool has_eeprom() const { return chip_ != FcgChip::fcg && chip_ != FcgChip::lz93d50_ram && !memory_.prg_ram.empty(); }

    uint8_t decoded_cpu_read(uint16_t address) override {
        return static_cast<uint8_t>((open_bus(address) & ~0x10) | (eeprom_.sda() ? 0x10 : 0x00));
    }

    uint8_t decoded_ppu_read(uint16_t address) override {
        note_ppu(address);
        return window_ppu_read(address);
    }

    void note_ppu(uint16_t address) {
        const uint8_t quarter = (address >> 10) & 0x03;
        if (follows_ppu_quarter() && quarter != ppu_quarter_) {
            ppu_quarter_ = quarter;
            if (chip_ == FcgChip::datach) drive_datach_eeprom();
            layout();
        }
    }

    void write_register(uint16_t address, uint8_t value) override {
        const bool low = address >= 0x6000 && address < 0x8000;
        const bool high = address >= 0x8000;
        const bool decoded = chip_ == FcgChip::either ? (low || high) : chip_ == FcgChip::fcg ? low : high;
        if (!decoded) return;
        regs_[address & 0x0F] = value;
        if (chip_ == FcgChip::datach)
            drive_datach_eeprom();
        else if ((address & 0x0F) == 0x0D && high && has_eeprom())
            eeprom_.drive(value & 0x20, (value & 0x80) || (value & 0x40));
        layout();
    }

    void drive_datach_eeprom() {
        if (!has_eeprom()) return;
        const uint8_t lines = regs_[0x0D];
        eeprom_.drive(regs_[ppu_quarter_] & 0x08, (lines & 0x80) || (lines & 0x40));
    }

    void layout() {
        if (chip_ == FcgChip::lz93d50_ram) {
            const uint32_t outer = (regs_[ppu_quarter_] & 0x01) * 16;
            map_prg_ram(0x6000, k8K, 0, (regs_[0x0D] & 0x20) ? RamAccess::read_write : RamAccess::disabled);
            map_prg_rom(0x8000, k16K, outer + (regs_[8] & 0x0F));
            map_prg_rom(0xC000, k16K, outer + 15);
            map_chr(0x0000, k8K, 0);
        } else if (chip_ == FcgChip::datach) {
            map_prg_rom(0x8000, k16K, regs_[8] & 0x0F);
            map_prg_rom(0xC000, k16K, -1);
            map_chr(0x0000, k8K, 0);
        } else {
            map_prg_rom(0x8000, k16K, regs_[8] & 0x0F);
            map_prg_rom(0xC000, k16K, -1);
            for (uint32_t slot = 0; slot < 8; ++slot) map_chr(static_cast<uint16_t>(slot * k1K), k1K, regs_[slot]);
        }
        set_nametables(kMirroringControl[regs_[9] & 0x03]);
    }

    FcgChip chip_;
    SerialEeprom eeprom_;
    uint8_t regs_[16] = {};
    uint8_t ppu_quarter_ = 0;
};

FcgChip chip_of_16(uint8_t submapper) {
    if (submapper == 4) return FcgChip::fcg;
    if (submapper == 5) return FcgChip::lz93d50;
    return FcgChip::either;
}

class Fcg16 : public BandaiFcg {
public:
    Fcg16(CartridgeMemory& memory, const BoardSetup& setup)
        : BandaiFcg(memory, setup, chip_of_16(memory.submapper), SerialEeprom::Kind::c24c02) {}
};

}  // namespace

std::vector<MapperInfo> bandai_fcg_boards() {
    return {
        // The battery bit on 16 and 159 stands for a serial EEPROM, whose
        // contents the PRG RAM holds.
        board<Fcg16>(16, "Bandai FCG").prg_ram_when_asked(256),
        // The battery bit stands for Battle Rush's X24C01.
        board<BandaiFcg, FcgChip::datach, SerialEeprom::Kind::x24c01>(157, "Bandai Datach").prg_ram_when_asked(128),
        board<BandaiFcg, FcgChip::lz93d50_ram, SerialEeprom::Kind::c24c02>(153, "Bandai LZ93D50 (8 KiB RAM)")
            .prg_ram_always(k8K),
        board<BandaiFcg, FcgChip::lz93d50, SerialEeprom::Kind::x24c01>(159, "Bandai LZ93D50 (24C01)")
            .prg_ram_when_asked(128),
    };
}

}  // namespace devsim
