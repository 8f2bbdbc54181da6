#pragma once
// Turns the bytes of cartridge memory into listing lines.

#include <cstddef>
#include <cstdint>

#include "console/instruction_set.h"

// Where the listed bytes sit and how the CPU sees them.
struct ListingPlace {
    const InstructionSet* instructions;
    uint32_t start;        // address of the first byte, as the labels show it
    uint32_t branch_wrap;  // mask a branch target wraps with (0xFFFF: a 16-bit CPU space)
};

// Writes the operand of one instruction (without the mnemonic) into text;
// address is where the instruction sits. bytes holds the whole instruction.
void format_operand(const Opcode& opcode, uint32_t address, uint32_t branch_wrap, const uint8_t* bytes,
                    char* text, size_t size);

// Prints up to count instructions, one a line, from the available bytes
// that were read at place.start. An instruction whose bytes run past the
// available ones ends the listing. Returns the bytes the printed lines took.
uint32_t print_listing(const ListingPlace& place, const uint8_t* bytes, uint32_t available, uint32_t count);

// Prints each available byte as ".db": for bytes that hold no whole
// instruction, such as the last ones of an image. Returns the bytes printed.
uint32_t print_data_bytes(const ListingPlace& place, const uint8_t* bytes, uint32_t available);
