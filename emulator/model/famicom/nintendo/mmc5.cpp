// Mapper 5 (MMC5: EKROM, ELROM, ETROM, EWROM). The registers a dumper
// reaches, all at 0x5100-0x5130:
//   0x5100  PRG mode: 0 one 32 KiB bank (0x5117), 1 two 16 KiB (0x5115,
//           0x5117), 2 16 KiB + 8 KiB + 8 KiB (0x5115, 0x5116, 0x5117),
//           3 four 8 KiB (0x5114-0x5117)
//   0x5101  CHR mode: 0 8 KiB, 1 4 KiB, 2 2 KiB, 3 1 KiB banks
//   0x5102  PRG RAM protect 1, 0x5103 protect 2: the RAM takes writes only
//           while they hold 2 and 1 (low two bits); reads always answer
//   0x5105  nametables: two bits per nametable (CIRAM 0, CIRAM 1, ExRAM,
//           fill mode)
//   0x5113  the 8 KiB PRG RAM bank at 0x6000
//   0x5114-0x5116  PRG banks: bit 7 set ROM, clear RAM; bits 0-6 the bank,
//           counted in 8 KiB with the low bits ignored in 16/32 KiB windows
//   0x5117  the bank at 0xE000 (and the 16/32 KiB window it ends), always ROM
//   0x5120-0x5127  CHR banks "A", 0x5128-0x512B CHR banks "B", counted in
//           the mode's bank size. Outside rendering the set written last
//           is the one the PPU bus sees, so it is what a dumper reads.
//   0x5130  upper CHR bank bits, taken into each later CHR bank write
// PRG RAM chips: bit 2 of a RAM bank picks one of two chip enables and bits
// 0-1 the page in the chip. 8 KiB (EKROM) and 32 KiB (EWROM) boards have one
// chip, so banks with bit 2 set are open bus; 16 KiB (ETROM) is two 8 KiB
// chips; 64 KiB two 32 KiB chips.
// Power-on: PRG mode 3 with 0x5117 = 0xFF (the games count on both); here
// 0x5114-0x5116 are 0xFF too, CHR mode 3 with all banks 0, RAM bank 0, both
// protect registers 0 (writes refused). ExRAM, the multiplier, split screen,
// IRQ and sound are not modelled: 0x5000-0x5FFF reads as open bus.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Mmc5 : public PagedMapper {
public:
    Mmc5(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        prg_mode_ = 3;
        chr_mode_ = 3;
        protect1_ = protect2_ = 0;
        nametables_ = 0;
        ram_bank_ = 0;
        for (uint8_t& r : prg_) r = 0xFF;
        for (uint16_t& r : chr_a_) r = 0;
        for (uint16_t& r : chr_b_) r = 0;
        chr_upper_ = 0;
        b_last_ = false;
        layout();
    }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x5100 || address > 0x5130) return;
        if (address >= 0x5114 && address <= 0x5117) {
            prg_[address - 0x5114] = value;
        } else if (address >= 0x5120 && address <= 0x5127) {
            chr_a_[address - 0x5120] = static_cast<uint16_t>(value | (chr_upper_ << 8));
            b_last_ = false;
        } else if (address >= 0x5128 && address <= 0x512B) {
            chr_b_[address - 0x5128] = static_cast<uint16_t>(value | (chr_upper_ << 8));
            b_last_ = true;
        } else {
            switch (address) {
                case 0x5100: prg_mode_ = value & 0x03; break;
                case 0x5101: chr_mode_ = value & 0x03; break;
                case 0x5102: protect1_ = value & 0x03; break;
                case 0x5103: protect2_ = value & 0x03; break;
                case 0x5105: nametables_ = value; break;
                case 0x5113: ram_bank_ = value; break;
                case 0x5130: chr_upper_ = value & 0x03; break;
                default: return;
            }
        }
        layout();
    }

    // The 8 KiB page of the PRG RAM block that a RAM bank value selects, or
    // -1 where no chip answers.
    int64_t ram_page(uint8_t bank) const {
        const size_t size = memory_.prg_ram.size();
        const bool second_chip = (bank & 0x04) != 0;
        if (size == 2 * k8K) return second_chip ? 1 : 0;
        if (size <= 4 * k8K) return second_chip ? -1 : bank & 0x03;
        return bank & 0x0F;
    }

    // One 8 KiB CPU window from a bank register value.
    void map_8k(uint16_t address, uint8_t value, bool rom_only) {
        if (rom_only || (value & 0x80)) {
            map_prg_rom(address, k8K, value & 0x7F);
            return;
        }
        const int64_t page = ram_page(value);
        const bool writable = protect1_ == 0x02 && protect2_ == 0x01;
        if (page < 0)
            unmap_cpu(address, k8K);
        else
            map_prg_ram(address, k8K, page, writable ? RamAccess::read_write : RamAccess::read_only);
    }

    // A 16 KiB window: the register's bit 0 is replaced by CPU A13.
    void map_16k(uint16_t address, uint8_t value, bool rom_only) {
        map_8k(address, value & 0xFE, rom_only);
        map_8k(static_cast<uint16_t>(address + k8K), value | 0x01, rom_only);
    }

    void layout() {
        map_8k(0x6000, ram_bank_ & 0x7F, false);
        const uint8_t last = prg_[3] | 0x80;
        switch (prg_mode_) {
            case 0:
                for (uint8_t i = 0; i < 4; ++i)
                    map_8k(static_cast<uint16_t>(0x8000 + i * k8K), (last & 0xFC) | i, true);
                break;
            case 1:
                map_16k(0x8000, prg_[1], false);
                map_16k(0xC000, last, true);
                break;
            case 2:
                map_16k(0x8000, prg_[1], false);
                map_8k(0xC000, prg_[2], false);
                map_8k(0xE000, last, true);
                break;
            default:
                map_8k(0x8000, prg_[0], false);
                map_8k(0xA000, prg_[1], false);
                map_8k(0xC000, prg_[2], false);
                map_8k(0xE000, last, true);
                break;
        }

        // Registers serving each 1 KiB slot, per CHR mode: set A names the
        // last register of each window, set B repeats for both halves.
        const uint32_t window = k1K << (3 - chr_mode_);
        for (uint32_t start = 0; start < k8K; start += window) {
            const uint32_t last_slot = (start + window) / k1K - 1;  // 0-7
            const uint16_t bank = b_last_ ? chr_b_[last_slot & 0x03] : chr_a_[last_slot];
            map_chr(static_cast<uint16_t>(start), window, bank);
        }

        Nametables pages;
        for (int n = 0; n < 4; ++n) pages[n] = (nametables_ >> (2 * n)) & 0x03;
        set_nametables(pages);
    }

    uint8_t prg_mode_ = 3;
    uint8_t chr_mode_ = 3;
    uint8_t protect1_ = 0;
    uint8_t protect2_ = 0;
    uint8_t nametables_ = 0;
    uint8_t ram_bank_ = 0;
    uint8_t prg_[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    uint16_t chr_a_[8] = {};
    uint16_t chr_b_[4] = {};
    uint8_t chr_upper_ = 0;
    bool b_last_ = false;
};

}  // namespace

std::vector<MapperInfo> mmc5_boards() {
    return {
        board<Mmc5>(5, "MMC5"),
    };
}

}  // namespace devsim
