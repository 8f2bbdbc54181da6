#pragma once
// Sachen's eight-register chips (SA-015, 8259): eight 3-bit registers behind
// an index, in 0x4100-0x7FFF wherever A8 is set (address mask 0xC101):
// 0x4100 takes the index, 0x4101 the register it picks. The board lays its
// banks out from the registers after each write.

#include "model/famicom/latch_board.h"

namespace devsim {

class SachenIndexedRegisters : public PagedMapper {
public:
    void power_on() override {
        index_ = 0;
        for (uint8_t& r : regs_) r = 0;
        layout();
    }

protected:
    SachenIndexedRegisters(CartridgeMemory& memory, const BoardSetup& setup) : PagedMapper(memory, setup) {}

    virtual void layout() = 0;
    static bool is_index(uint16_t address) { return (address & 0xC101) == 0x4100; }
    static bool is_data(uint16_t address) { return (address & 0xC101) == 0x4101; }
    uint8_t indexed() const { return regs_[index_]; }
    uint8_t reg(uint32_t n) const { return regs_[n]; }

private:
    void write_register(uint16_t address, uint8_t value) override {
        if (is_index(address)) index_ = value & 0x07;
        if (!is_data(address)) return;
        regs_[index_] = value & 0x07;
        layout();
    }

    uint8_t index_ = 0;
    uint8_t regs_[8] = {};
};

}  // namespace devsim
