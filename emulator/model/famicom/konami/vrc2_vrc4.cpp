// Konami VRC2 and VRC4 (mappers 21, 22, 23, 25). The chip sees two register
// select lines, and each board wires other CPU address lines to them:
//
//   board  CPU lines (chip A0, A1)  mapper, submapper
//   VRC2a  A1, A0                   22
//   VRC2b  A0, A1                   23/3
//   VRC2c  A1, A0                   25/3 (the one VRC2 board with PRG RAM)
//   VRC4a  A1, A2                   21/1
//   VRC4b  A1, A0                   25/1
//   VRC4c  A6, A7                   21/2
//   VRC4d  A3, A2                   25/2
//   VRC4e  A2, A3                   23/2
//   VRC4f  A0, A1                   23/1
//
// Mappers 21, 23 and 25 without a submapper stand for both of their VRC4
// boards at once: each chip line is the OR of the two boards' CPU lines,
// which works because the games only ever write the register addresses of
// their own board. Submapper 4 (the upper wiring as VRC2) has no known board
// and is modelled like submapper 3 with the upper wiring.
//
// Registers, by CPU address A15-A12 and the chip's two select lines r:
//   0x8000       8 KiB PRG bank (bits 0-4) at 0x8000 (VRC4 swap mode: 0xC000)
//   0x9000 r=0   nametables: 0 vertical, 1 horizontal mirroring; VRC4 also
//                2/3 one-screen page 0/1. On VRC2 every r is this register.
//   0x9000 r=2   VRC4: bit 0 enables the PRG RAM, bit 1 the swap mode (the
//                second-last bank at 0x8000, the 0x8000 register at 0xC000)
//   0xA000       8 KiB PRG bank at 0xA000
//   0xB000-0xE000  CHR: slot 2*(A15-A12 - 0xB) + r/2 takes its low 4 bits
//                from r even, its high bits from r odd (VRC4 5 bits, VRC2 4);
//                VRC2a drops the bank's low bit (its CHR A10 comes from the
//                next line up)
//   0xF000       the IRQ counter, which a dumper never runs
// The last 8 KiB PRG bank is at 0xE000 (VRC2: the last 16 KiB at 0xC000).
//
// VRC4's PRG RAM answers at 0x6000 while enabled. The chip decodes only
// 0x6000-0x6FFF, so RAM of 4 KiB or less shows there (mirrored) and
// 0x7000-0x7FFF stays open bus; the one 8 KiB board adds its own decoder for
// the whole range. VRC2 has no enable: its RAM board (VRC2c) always answers,
// and boards without RAM have a one-bit latch at 0x6000-0x6FFF, the chip's
// unused serial EEPROM port looped back: bit 0 of a read is the last bit
// written, the other bits are open bus. VRC2a's board (22) ties the port's
// input to ground instead, so there bit 0 always reads 0.
//
// Power-on contents are unknown; here every register starts at 0 and VRC4's
// RAM disabled.
#include "model/cartridge_model.h"
#include "model/famicom/open_bus.h"
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

// The CPU address lines (as masks) that drive the chip's A0 and A1.
struct Wiring {
    uint8_t a0;
    uint8_t a1;
};

enum : uint8_t { kA0 = 0x01, kA1 = 0x02, kA2 = 0x04, kA3 = 0x08, kA6 = 0x40, kA7 = 0x80 };

struct Board {
    Wiring wiring;
    bool vrc2;
    bool vrc2a;  // CHR A10 from the next line up, the EEPROM port grounded
};

Board board_for(uint16_t mapper, uint8_t submapper) {
    // {lower wiring, upper wiring} per mapper.
    Wiring lower{}, upper{};
    switch (mapper) {
        case 21: lower = {kA1, kA2}; upper = {kA6, kA7}; break;
        case 22: return Board{{kA1, kA0}, true, true};
        case 23: lower = {kA0, kA1}; upper = {kA2, kA3}; break;
        default: lower = {kA1, kA0}; upper = {kA3, kA2}; break;  // 25
    }
    switch (submapper) {
        case 1: return Board{lower, false, false};
        case 2: return Board{upper, false, false};
        case 3: return Board{lower, true, false};
        case 4: return Board{upper, true, false};
        default:
            return Board{{static_cast<uint8_t>(lower.a0 | upper.a0), static_cast<uint8_t>(lower.a1 | upper.a1)},
                         false, false};
    }
}

class Vrc2Vrc4 : public PagedMapper {
public:
    Vrc2Vrc4(CartridgeMemory& memory, const BoardSetup& setup, uint16_t mapper)
        : PagedMapper(memory, setup), board_(board_for(mapper, memory.submapper)) {
        if ((board_.vrc2 && memory.prg_ram.empty()) || !ram_fills_window()) decode_cpu_reads(0x6000, k8K);
    }

    void power_on() override {
        prg_[0] = prg_[1] = 0;
        for (uint16_t& c : chr_) c = 0;
        control_ = 0;
        mirroring_ = 0;
        latch_ = 0;
        layout();
    }

    void cpu_write(uint16_t address, uint8_t value) override {
        if (address >= 0x6000 && address < 0x8000) {
            if (board_.vrc2 && memory_.prg_ram.empty()) {
                if (address < 0x7000) latch_ = value & 0x01;
                return;
            }
            if (address >= 0x7000 && !ram_fills_window()) return;
        }
        PagedMapper::cpu_write(address, value);
    }

private:
    // 0x6000-0x7FFF: the RAM, or VRC2's latch.
    uint8_t decoded_cpu_read(uint16_t address) override {
        if (board_.vrc2 && memory_.prg_ram.empty())
            return address < 0x7000 ? static_cast<uint8_t>((open_bus(address) & 0xFE) | (board_.vrc2a ? 0 : latch_))
                                    : open_bus(address);
        if (address >= 0x7000 && !ram_fills_window()) return open_bus(address);
        return window_cpu_read(address);
    }

    bool ram_fills_window() const { return board_.vrc2 || memory_.prg_ram.size() > 0x1000; }

    uint8_t select(uint16_t address) const {
        return static_cast<uint8_t>(((address & board_.wiring.a0) ? 1 : 0) | ((address & board_.wiring.a1) ? 2 : 0));
    }

    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000) return;
        const uint8_t r = select(address);
        switch (address & 0xF000) {
            case 0x8000: prg_[0] = value & 0x1F; break;
            case 0xA000: prg_[1] = value & 0x1F; break;
            case 0x9000:
                if (board_.vrc2 || r == 0)
                    mirroring_ = value & (board_.vrc2 ? 0x01 : 0x03);
                else if (r == 2)
                    control_ = value & 0x03;
                break;
            case 0xF000: return;
            default: {
                const uint32_t slot = ((address >> 12) - 0xB) * 2 + (r >> 1);
                uint16_t& bank = chr_[slot];
                if (r & 1)
                    bank = static_cast<uint16_t>((bank & 0x0F) | ((value & (board_.vrc2 ? 0x0F : 0x1F)) << 4));
                else
                    bank = static_cast<uint16_t>((bank & 0x1F0) | (value & 0x0F));
                break;
            }
        }
        layout();
    }

    void layout() {
        if (board_.vrc2) {
            map_prg_ram(0x6000, k8K, 0);
            map_prg_rom(0x8000, k8K, prg_[0]);
            map_prg_rom(0xA000, k8K, prg_[1]);
            map_prg_rom(0xC000, k16K, -1);
        } else {
            map_prg_ram(0x6000, k8K, 0, (control_ & 0x01) ? RamAccess::read_write : RamAccess::disabled);
            const bool swap = control_ & 0x02;
            map_prg_rom(swap ? 0xC000 : 0x8000, k8K, prg_[0]);
            map_prg_rom(0xA000, k8K, prg_[1]);
            map_prg_rom(swap ? 0x8000 : 0xC000, k8K, -2);
            map_prg_rom(0xE000, k8K, -1);
        }
        for (uint32_t slot = 0; slot < 8; ++slot)
            map_chr(static_cast<uint16_t>(slot * k1K), k1K, board_.vrc2a ? chr_[slot] >> 1 : chr_[slot]);
        set_nametables(kMirroringControl[mirroring_]);
    }

    Board board_;
    uint8_t prg_[2] = {};
    uint16_t chr_[8] = {};
    uint8_t control_ = 0;
    uint8_t mirroring_ = 0;
    uint8_t latch_ = 0;
};

}  // namespace

std::vector<MapperInfo> vrc2_vrc4_boards() {
    return {
        board<Vrc2Vrc4, 21>(21, "VRC4"),
        board<Vrc2Vrc4, 22>(22, "VRC2a"),
        board<Vrc2Vrc4, 23>(23, "VRC2/VRC4"),
        board<Vrc2Vrc4, 25>(25, "VRC2/VRC4"),
    };
}

}  // namespace devsim
