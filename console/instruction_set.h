#pragma once
// The opcode tables the disassembler reads: for each of the 256 opcodes its
// mnemonic and how its operand bytes are laid out.

#include <cstddef>
#include <cstdint>

enum class OperandMode : uint8_t {
    none,                    // not an instruction of this CPU
    implied,                 // rts
    accumulator,             // asl a
    immediate,               // lda #$12
    zero_page,               // lda $12
    zero_page_x,             // lda $12,x
    zero_page_y,             // ldx $12,y
    absolute,                // lda $1234
    absolute_x,              // lda $1234,x
    absolute_y,              // lda $1234,y
    indirect,                // jmp ($1234)
    indirect_x,              // lda ($12,x)
    indirect_y,              // lda ($12),y
    zero_page_indirect,      // lda ($12)
    absolute_indirect_x,     // jmp ($1234,x)
    relative,                // bne $C005
    zero_page_relative,      // bbr0 $12,$C005
    immediate_zero_page,     // tst #$12,$34
    immediate_zero_page_x,   // tst #$12,$34,x
    immediate_absolute,      // tst #$12,$1234
    immediate_absolute_x,    // tst #$12,$1234,x
    block_transfer,          // tii $1234,$5678,$9ABC
};

struct Opcode {
    const char* mnemonic;  // nullptr where mode is none
    OperandMode mode;
};

struct InstructionSet {
    Opcode opcodes[256];
};

// One row of an opcode list, as the tables are written down.
struct OpcodeEntry {
    uint8_t code;
    const char* mnemonic;
    OperandMode mode;
};

// Puts every entry of the list into the set, over what was there.
void add_opcodes(InstructionSet& set, const OpcodeEntry* entries, size_t count);

template <size_t N>
void add_opcodes(InstructionSet& set, const OpcodeEntry (&entries)[N]) {
    add_opcodes(set, entries, N);
}

// Bytes an instruction takes, opcode included; 1 for a byte that is none.
uint32_t instruction_length(OperandMode mode);

// The documented NMOS 6502 instructions of the Famicom's CPU.
const InstructionSet& nmos_6502_instructions();

// The PC Engine's HuC6280: the 6502 set, the 65C02 additions and its own.
const InstructionSet& huc6280_instructions();
