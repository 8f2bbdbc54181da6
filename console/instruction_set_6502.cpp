/*
 * Builds the NMOS 6502 opcode table once from a list and hands the same table to every caller.
 * Codes the list leaves out keep the zeroed entry, a null mnemonic with mode none, which
 * instruction_length counts as one byte, so a listing steps over them as data. The HuC6280 table
 * starts from a copy of this one, so each row here also appears there unless a later list names
 * the same code.
 */
#include "console/instruction_set.h"

namespace {

using M = OperandMode;

// The 151 documented opcodes; every other byte is data to the listing.
const OpcodeEntry kNmos6502[] = {
    {0x69, "adc", M::immediate}, {0x65, "adc", M::zero_page}, {0x75, "adc", M::zero_page_x},
    {0x6D, "adc", M::absolute}, {0x7D, "adc", M::absolute_x}, {0x79, "adc", M::absolute_y},
    {0x61, "adc", M::indirect_x}, {0x71, "adc", M::indirect_y},
    {0x29, "and", M::immediate}, {0x25, "and", M::zero_page}, {0x35, "and", M::zero_page_x},
    {0x2D, "and", M::absolute}, {0x3D, "and", M::absolute_x}, {0x39, "and", M::absolute_y},
    {0x21, "and", M::indirect_x}, {0x31, "and", M::indirect_y},
    {0x0A, "asl", M::accumulator}, {0x06, "asl", M::zero_page}, {0x16, "asl", M::zero_page_x},
    {0x0E, "asl", M::absolute}, {0x1E, "asl", M::absolute_x},
    {0x90, "bcc", M::relative}, {0xB0, "bcs", M::relative}, {0xF0, "beq", M::relative},
    {0x30, "bmi", M::relative}, {0xD0, "bne", M::relative}, {0x10, "bpl", M::relative},
    {0x50, "bvc", M::relative}, {0x70, "bvs", M::relative},
    {0x24, "bit", M::zero_page}, {0x2C, "bit", M::absolute},
    {0x00, "brk", M::implied},
    {0x18, "clc", M::implied}, {0xD8, "cld", M::implied}, {0x58, "cli", M::implied}, {0xB8, "clv", M::implied},
    {0xC9, "cmp", M::immediate}, {0xC5, "cmp", M::zero_page}, {0xD5, "cmp", M::zero_page_x},
    {0xCD, "cmp", M::absolute}, {0xDD, "cmp", M::absolute_x}, {0xD9, "cmp", M::absolute_y},
    {0xC1, "cmp", M::indirect_x}, {0xD1, "cmp", M::indirect_y},
    {0xE0, "cpx", M::immediate}, {0xE4, "cpx", M::zero_page}, {0xEC, "cpx", M::absolute},
    {0xC0, "cpy", M::immediate}, {0xC4, "cpy", M::zero_page}, {0xCC, "cpy", M::absolute},
    {0xC6, "dec", M::zero_page}, {0xD6, "dec", M::zero_page_x}, {0xCE, "dec", M::absolute},
    {0xDE, "dec", M::absolute_x},
    {0xCA, "dex", M::implied}, {0x88, "dey", M::implied},
    {0x49, "eor", M::immediate}, {0x45, "eor", M::zero_page}, {0x55, "eor", M::zero_page_x},
    {0x4D, "eor", M::absolute}, {0x5D, "eor", M::absolute_x}, {0x59, "eor", M::absolute_y},
    {0x41, "eor", M::indirect_x}, {0x51, "eor", M::indirect_y},
    {0xE6, "inc", M::zero_page}, {0xF6, "inc", M::zero_page_x}, {0xEE, "inc", M::absolute},
    {0xFE, "inc", M::absolute_x},
    {0xE8, "inx", M::implied}, {0xC8, "iny", M::implied},
    {0x4C, "jmp", M::absolute}, {0x6C, "jmp", M::indirect},
    {0x20, "jsr", M::absolute},
    {0xA9, "lda", M::immediate}, {0xA5, "lda", M::zero_page}, {0xB5, "lda", M::zero_page_x},
    {0xAD, "lda", M::absolute}, {0xBD, "lda", M::absolute_x}, {0xB9, "lda", M::absolute_y},
    {0xA1, "lda", M::indirect_x}, {0xB1, "lda", M::indirect_y},
    {0xA2, "ldx", M::immediate}, {0xA6, "ldx", M::zero_page}, {0xB6, "ldx", M::zero_page_y},
    {0xAE, "ldx", M::absolute}, {0xBE, "ldx", M::absolute_y},
    {0xA0, "ldy", M::immediate}, {0xA4, "ldy", M::zero_page}, {0xB4, "ldy", M::zero_page_x},
    {0xAC, "ldy", M::absolute}, {0xBC, "ldy", M::absolute_x},
    {0x4A, "lsr", M::accumulator}, {0x46, "lsr", M::zero_page}, {0x56, "lsr", M::zero_page_x},
    {0x4E, "lsr", M::absolute}, {0x5E, "lsr", M::absolute_x},
    {0xEA, "nop", M::implied},
    {0x09, "ora", M::immediate}, {0x05, "ora", M::zero_page}, {0x15, "ora", M::zero_page_x},
    {0x0D, "ora", M::absolute}, {0x1D, "ora", M::absolute_x}, {0x19, "ora", M::absolute_y},
    {0x01, "ora", M::indirect_x}, {0x11, "ora", M::indirect_y},
    {0x48, "pha", M::implied}, {0x08, "php", M::implied}, {0x68, "pla", M::implied}, {0x28, "plp", M::implied},
    {0x2A, "rol", M::accumulator}, {0x26, "rol", M::zero_page}, {0x36, "rol", M::zero_page_x},
    {0x2E, "rol", M::absolute}, {0x3E, "rol", M::absolute_x},
    {0x6A, "ror", M::accumulator}, {0x66, "ror", M::zero_page}, {0x76, "ror", M::zero_page_x},
    {0x6E, "ror", M::absolute}, {0x7E, "ror", M::absolute_x},
    {0x40, "rti", M::implied}, {0x60, "rts", M::implied},
    {0xE9, "sbc", M::immediate}, {0xE5, "sbc", M::zero_page}, {0xF5, "sbc", M::zero_page_x},
    {0xED, "sbc", M::absolute}, {0xFD, "sbc", M::absolute_x}, {0xF9, "sbc", M::absolute_y},
    {0xE1, "sbc", M::indirect_x}, {0xF1, "sbc", M::indirect_y},
    {0x38, "sec", M::implied}, {0xF8, "sed", M::implied}, {0x78, "sei", M::implied},
    {0x85, "sta", M::zero_page}, {0x95, "sta", M::zero_page_x}, {0x8D, "sta", M::absolute},
    {0x9D, "sta", M::absolute_x}, {0x99, "sta", M::absolute_y}, {0x81, "sta", M::indirect_x},
    {0x91, "sta", M::indirect_y},
    {0x86, "stx", M::zero_page}, {0x96, "stx", M::zero_page_y}, {0x8E, "stx", M::absolute},
    {0x84, "sty", M::zero_page}, {0x94, "sty", M::zero_page_x}, {0x8C, "sty", M::absolute},
    {0xAA, "tax", M::implied}, {0xA8, "tay", M::implied}, {0xBA, "tsx", M::implied},
    {0x8A, "txa", M::implied}, {0x9A, "txs", M::implied}, {0x98, "tya", M::implied},
};

// Runs only from the static initialiser in nmos_6502_instructions, so the list is walked once per
// process.
InstructionSet build() {
    // Value-initialisation zeroes all 256 entries: mnemonic becomes nullptr and mode becomes none,
    // the first enumerator, so every code the list leaves out reads as not an instruction.
    InstructionSet set{};
    // The array overload takes the count from the array's type, so a row added to the list needs
    // no separate count kept in step with it.
    add_opcodes(set, kNmos6502);
    return set;
}

}  // namespace

// Returns a reference to a function-local static, built on first use and shared after that.
// Because huc6280_instructions copies this table inside its own build, it always reaches a
// finished table.
const InstructionSet& nmos_6502_instructions() {
    // Initialisation of a function-local static runs once, even when several threads reach it
    // together; the others wait for it to finish.
    static const InstructionSet set = build();
    return set;
}
