#pragma once
// A serial EEPROM on two lines, clock (SCL) and data (SDA), as Bandai's
// LZ93D50 boards carry one: the 24C02 (256 bytes) and Xicor's X24C01 (128
// bytes). The chip watches the lines the mapper drives and pulls the data
// line low to answer; bytes go most significant bit first.
//   24C02:  START, device byte 1010xxxR (A: 0xA0 write, 0xA1 read), then for
//           a write the word address and data bytes (8-byte pages), each
//           acknowledged; a read sends bytes from the current address while
//           the master acknowledges them.
//   X24C01: START, then the 7-bit word address and R in one byte
//           (address << 1 | R), then data as above (4-byte pages).
// A STOP ends any transfer. Writes take effect at once (no busy time).

#include <cstdint>
#include <vector>

namespace devsim {

class SerialEeprom {
public:
    enum class Kind { c24c02, x24c01 };

    // memory holds the contents (its size is the chip's, from the header);
    // it outlives the EEPROM and keeps its bytes over power cycles.
    SerialEeprom(std::vector<uint8_t>& memory, Kind kind) : memory_(memory), kind_(kind) {}

    // The lines as the mapper drives them now (true: high or released).
    void drive(bool scl, bool sda);
    // The data line as the mapper reads it back: low when either side pulls.
    bool sda() const { return sda_ && out_; }
    // Lines released, no transfer under way, as after power-on.
    void reset();

private:
    enum class State { idle, device, word, write, read, ignore };

    void start();
    void rise(bool bit);
    void fall();
    // A whole byte came in: sets next_ (or refuses the byte).
    void received(uint8_t byte);
    uint8_t& cell(uint32_t address) { return memory_[address % memory_.size()]; }

    std::vector<uint8_t>& memory_;
    Kind kind_;
    State state_ = State::idle;
    State next_ = State::idle;  // the state after the acknowledge under way
    bool scl_ = true, sda_ = true;  // the master's lines
    bool out_ = true;               // the EEPROM's pull on SDA (false: low)
    uint8_t shift_ = 0;
    uint32_t bits_ = 0;             // clock pulses of the current byte, 9 with the acknowledge
    bool acknowledged_ = false;     // read: the master's answer to the last byte
    uint32_t address_ = 0;
};

}  // namespace devsim
