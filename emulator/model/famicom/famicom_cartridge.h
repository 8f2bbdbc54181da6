#pragma once
// The Famicom-family device's view of a cartridge. Write addresses are 16
// bits; the memory image covers 0x0000-0xFFFF:
//   0x0000-0x1FFF  PPU pattern space, through the board
//   0x2000-0x401F  the console's own registers: open bus to the dumper
//   0x4020-0xFFFF  CPU space, through the board: PRG ROM, PRG RAM, registers
// Reads go through the board in address order, so read side effects
// happen as on the hardware; runs the board has nothing to do with are
// copied a window at a time.

#include <memory>

#include "model/cartridge_model.h"
#include "model/famicom/ines_image.h"
#include "model/famicom/mapper.h"

namespace devsim {

class FamicomCartridge : public CartridgeModel {
public:
    FamicomCartridge(const InesImage& image, const MapperInfo& board, CartridgeMemory memory);
    // The board keeps a reference to memory_.
    FamicomCartridge(const FamicomCartridge&) = delete;
    FamicomCartridge& operator=(const FamicomCartridge&) = delete;

    Family family() const override { return Family::famicom; }
    uint32_t address_space_size() const override { return 0x10000; }
    void read(uint32_t address, uint8_t* out, uint32_t count) override;
    void write(uint32_t address, uint8_t value) override;
    void power_on(uint8_t argument) override;
    std::string describe() const override;

    // The nametable arrangement, which the dumper cannot read.
    Nametables nametables() const { return mapper_->nametables(); }

private:
    const MapperInfo& board_;
    bool battery_;
    CartridgeMemory memory_;
    std::unique_ptr<Mapper> mapper_;
};

// Builds the cartridge for an image, or explains in error why it cannot.
// prg_ram gives the board its usual PRG RAM whatever the header says.
std::unique_ptr<FamicomCartridge> make_famicom_cartridge(const InesImage& image, bool prg_ram, std::string& error);

}  // namespace devsim
