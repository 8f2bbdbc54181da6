/*
 * Plays the EEPROM's side of the two-wire protocol. drive() sorts each line change into START,
 * STOP, a rising clock that samples SDA (rise) or a falling clock where the chip changes its
 * output (fall). fall passes each complete byte to received, which sets address_ and picks next_,
 * the state entered after the acknowledge pulse.
 */
#include "model/famicom/serial_eeprom.h"

namespace devsim {

void SerialEeprom::reset() {
    state_ = State::idle;
    scl_ = sda_ = out_ = true;
    bits_ = 0;
}

void SerialEeprom::drive(bool scl, bool sda) {
    // With no memory the chip never pulls SDA, so the line reads back as the master drives it.
    if (memory_.empty()) return;
    if (scl_ && scl && sda_ != sda) {
        // Data changing while the clock is high: START (falling) or STOP.
        if (!sda)
            start();
        else
            state_ = State::idle, out_ = true;
    } else if (!scl_ && scl) {
        rise(sda);
    } else if (scl_ && !scl) {
        fall();
    }
    scl_ = scl;
    sda_ = sda;
}

void SerialEeprom::start() {
    // The X24C01 has no device byte, so its first byte is the word address.
    state_ = kind_ == Kind::c24c02 ? State::device : State::word;
    out_ = true;
    shift_ = 0;
    bits_ = 0;
}

void SerialEeprom::rise(bool bit) {
    if (state_ == State::idle || state_ == State::ignore) return;
    ++bits_;
    if (state_ == State::read) {
        // The ninth pulse of a read is the master's: low means it wants another byte.
        if (bits_ == 9) acknowledged_ = !bit;
    } else if (bits_ <= 8) {
        shift_ = static_cast<uint8_t>((shift_ << 1) | (bit ? 1 : 0));
    }
}

// Everything the EEPROM says changes while the clock is low.
void SerialEeprom::fall() {
    if (state_ == State::idle || state_ == State::ignore) return;
    if (state_ == State::read) {
        if (bits_ == 9) {
            bits_ = 0;
            if (!acknowledged_) {
                state_ = State::ignore;  // the master is done: wait for STOP
                out_ = true;
                return;
            }
            address_ = (address_ + 1) % memory_.size();
        }
        // bits_ counts finished pulses, so after pulse 0 the MSB goes out and after pulse 7 bit 0
        // does.
        if (bits_ < 8)
            out_ = (cell(address_) >> (7 - bits_)) & 0x01;
        else
            out_ = true;  // the master's acknowledge slot
        return;
    }
    if (bits_ == 8) {
        out_ = false;  // acknowledge the byte
        next_ = state_;
        received(shift_);
    } else if (bits_ == 9) {
        out_ = true;
        bits_ = 0;
        shift_ = 0;
        state_ = next_;
        // The first data bit must already be on SDA before the master's next rising clock.
        if (state_ == State::read) out_ = (cell(address_) >> 7) & 0x01;
    }
}

void SerialEeprom::received(uint8_t byte) {
    const uint32_t page = kind_ == Kind::c24c02 ? 8 : 4;
    switch (state_) {
        case State::device:
            if ((byte & 0xF0) != 0xA0) {
                state_ = State::ignore;  // not this chip: no acknowledge
                out_ = true;
                return;
            }
            next_ = (byte & 0x01) ? State::read : State::word;
            break;
        case State::word:
            if (kind_ == Kind::x24c01) {
                // The byte is address << 1 | R, e.g. 0xA5 reads from 0x52.
                address_ = (byte >> 1) % memory_.size();
                next_ = (byte & 0x01) ? State::read : State::write;
            } else {
                address_ = byte % memory_.size();
                next_ = State::write;
            }
            break;
        case State::write:
            cell(address_) = byte;
            // Only the low bits inside the page advance: on a 24C02, 0x0F wraps to 0x08.
            address_ = (address_ & ~(page - 1)) | ((address_ + 1) & (page - 1));
            break;
        default: break;
    }
}

}  // namespace devsim
