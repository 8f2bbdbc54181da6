// Mapper 18: Jaleco SS 88006. The chip sees A15-A12, A1-A0 and D3-D0 only,
// so each bank number is written four bits at a time to a pair of
// addresses, the low bits first (address mask 0xF003):
//   0x8000/0x8001, 0x8002/0x8003, 0x9000/0x9001  8 KiB PRG banks (6 bits) at
//                  0x8000, 0xA000, 0xC000; the last bank is fixed at 0xE000
//   0x9002         PRG RAM: bit 0 enables it (else open bus), bit 1 allows
//                  writes
//   0xA000-0xD003  1 KiB CHR banks (8 bits): slot 2*(A15-A12 - 0xA) + A1,
//                  low half at A0 = 0, high half at A0 = 1
//   0xF002         nametables: 0 horizontal, 1 vertical mirroring, 2/3
//                  one-screen page 0/1
//   0xE000-0xF001  the IRQ counter; 0xF003 the ADPCM sound chip.
//
// Power-on contents are unknown; here every register starts at 0, so the
// RAM starts disabled.
#include "model/famicom/board_rows.h"
#include "model/famicom/latch_board.h"

namespace devsim {
namespace {

class Ss88006 : public PagedMapper {
public:
    Ss88006(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    void power_on() override {
        for (uint8_t& p : prg_) p = 0;
        for (uint8_t& c : chr_) c = 0;
        ram_control_ = mirroring_ = 0;
        layout();
    }

private:
    // Sets one nibble of a bank number: A0 says which.
    static void nibble(uint8_t& bank, uint16_t address, uint8_t value) {
        if (address & 1)
            bank = static_cast<uint8_t>((bank & 0x0F) | ((value & 0x0F) << 4));
        else
            bank = static_cast<uint8_t>((bank & 0xF0) | (value & 0x0F));
    }

    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000) return;
        const uint16_t a = address & 0xF003;
        if (a < 0x9002) {
            nibble(prg_[((a >> 12) - 8) * 2 + ((a >> 1) & 1)], a, value);
        } else if (a == 0x9002) {
            ram_control_ = value & 0x03;
        } else if (a >= 0xA000 && a < 0xE000) {
            nibble(chr_[((a >> 12) - 0xA) * 2 + ((a >> 1) & 1)], a, value);
        } else if (a == 0xF002) {
            mirroring_ = value & 0x03;
        } else {
            return;
        }
        layout();
    }

    void layout() {
        const RamAccess ram = !(ram_control_ & 0x01)  ? RamAccess::disabled
                              : (ram_control_ & 0x02) ? RamAccess::read_write
                                                      : RamAccess::read_only;
        map_prg_ram(0x6000, k8K, 0, ram);
        for (uint32_t i = 0; i < 3; ++i)
            map_prg_rom(static_cast<uint16_t>(0x8000 + i * k8K), k8K, prg_[i] & 0x3F);
        map_prg_rom(0xE000, k8K, -1);
        for (uint32_t slot = 0; slot < 8; ++slot) map_chr(static_cast<uint16_t>(slot * k1K), k1K, chr_[slot]);
        static const Nametables kModes[4] = {kVerticalArrangement, kHorizontalArrangement, kSingleScreen0,
                                             kSingleScreen1};
        set_nametables(kModes[mirroring_]);
    }

    uint8_t prg_[3] = {};
    uint8_t chr_[8] = {};
    uint8_t ram_control_ = 0;
    uint8_t mirroring_ = 0;
};

}  // namespace

std::vector<MapperInfo> ss88006_boards() {
    return {
        board<Ss88006>(18, "SS88006"),
    };
}

}  // namespace devsim
