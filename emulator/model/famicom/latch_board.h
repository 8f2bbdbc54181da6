#pragma once
// A discrete-logic board: one register, written anywhere in 0x8000-0xFFFF,
// whose value alone decides the banks. Where the board has bus conflicts the
// ROM's byte at the written address is ANDed in first (see PagedMapper).

#include "model/famicom/paged_mapper.h"
#include "model/memory_sizes.h"

namespace devsim {

class LatchBoard : public PagedMapper {
public:
    // The latch powers on empty on these boards' 74-series parts as far as
    // a dumper can tell; 0 keeps the first banks in view.
    // PRG RAM, where the header or --prg-ram gives the board some, sits
    // unbanked at 0x6000.
    void power_on() override {
        map_prg_ram(0x6000, 0x2000, 0);
        latch_ = 0;
        layout(0);
    }

protected:
    LatchBoard(CartridgeMemory& memory, const BoardSetup& setup, bool bus_conflicts)
        : PagedMapper(memory, setup, bus_conflicts) {}

    // Points the windows for a latch value.
    virtual void layout(uint8_t latch) = 0;

    void write_register(uint16_t address, uint8_t value) override {
        if (address < 0x8000) return;
        latch_ = value;
        layout(value);
    }

private:
    uint8_t latch_ = 0;
};

}  // namespace devsim
