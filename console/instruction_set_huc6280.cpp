/*
 * Builds the HuC6280 opcode table by copying the finished 6502 table and writing two lists over
 * it, the 65C02 additions first and then the chip's own instructions. Rows replace entries by
 * code, so a code named in more than one layer keeps the row of the last list that names it. The
 * table is built on the first call and shared by reference after that.
 */
#include "console/instruction_set.h"

namespace {

using M = OperandMode;

// What the 65C02 core of the HuC6280 adds to the 6502 set.
const OpcodeEntry k65C02Additions[] = {
    {0x04, "tsb", M::zero_page}, {0x0C, "tsb", M::absolute},
    {0x14, "trb", M::zero_page}, {0x1C, "trb", M::absolute},
    {0x12, "ora", M::zero_page_indirect}, {0x32, "and", M::zero_page_indirect},
    {0x52, "eor", M::zero_page_indirect}, {0x72, "adc", M::zero_page_indirect},
    {0x92, "sta", M::zero_page_indirect}, {0xB2, "lda", M::zero_page_indirect},
    {0xD2, "cmp", M::zero_page_indirect}, {0xF2, "sbc", M::zero_page_indirect},
    {0x1A, "inc", M::accumulator}, {0x3A, "dec", M::accumulator},
    {0x34, "bit", M::zero_page_x}, {0x3C, "bit", M::absolute_x}, {0x89, "bit", M::immediate},
    {0x5A, "phy", M::implied}, {0x7A, "ply", M::implied}, {0xDA, "phx", M::implied}, {0xFA, "plx", M::implied},
    {0x64, "stz", M::zero_page}, {0x74, "stz", M::zero_page_x},
    {0x9C, "stz", M::absolute}, {0x9E, "stz", M::absolute_x},
    {0x7C, "jmp", M::absolute_indirect_x},
    {0x80, "bra", M::relative},
    {0x07, "rmb0", M::zero_page}, {0x17, "rmb1", M::zero_page}, {0x27, "rmb2", M::zero_page},
    {0x37, "rmb3", M::zero_page}, {0x47, "rmb4", M::zero_page}, {0x57, "rmb5", M::zero_page},
    {0x67, "rmb6", M::zero_page}, {0x77, "rmb7", M::zero_page},
    {0x87, "smb0", M::zero_page}, {0x97, "smb1", M::zero_page}, {0xA7, "smb2", M::zero_page},
    {0xB7, "smb3", M::zero_page}, {0xC7, "smb4", M::zero_page}, {0xD7, "smb5", M::zero_page},
    {0xE7, "smb6", M::zero_page}, {0xF7, "smb7", M::zero_page},
    {0x0F, "bbr0", M::zero_page_relative}, {0x1F, "bbr1", M::zero_page_relative},
    {0x2F, "bbr2", M::zero_page_relative}, {0x3F, "bbr3", M::zero_page_relative},
    {0x4F, "bbr4", M::zero_page_relative}, {0x5F, "bbr5", M::zero_page_relative},
    {0x6F, "bbr6", M::zero_page_relative}, {0x7F, "bbr7", M::zero_page_relative},
    {0x8F, "bbs0", M::zero_page_relative}, {0x9F, "bbs1", M::zero_page_relative},
    {0xAF, "bbs2", M::zero_page_relative}, {0xBF, "bbs3", M::zero_page_relative},
    {0xCF, "bbs4", M::zero_page_relative}, {0xDF, "bbs5", M::zero_page_relative},
    {0xEF, "bbs6", M::zero_page_relative}, {0xFF, "bbs7", M::zero_page_relative},
};

// The HuC6280's own: memory mapping, video chip ports, speed, block moves.
const OpcodeEntry kHuC6280Additions[] = {
    {0x02, "sxy", M::implied}, {0x22, "sax", M::implied}, {0x42, "say", M::implied},
    {0x62, "cla", M::implied}, {0x82, "clx", M::implied}, {0xC2, "cly", M::implied},
    {0x03, "st0", M::immediate}, {0x13, "st1", M::immediate}, {0x23, "st2", M::immediate},
    {0x43, "tma", M::immediate}, {0x53, "tam", M::immediate},
    {0x44, "bsr", M::relative},
    {0x54, "csl", M::implied}, {0xD4, "csh", M::implied}, {0xF4, "set", M::implied},
    {0x83, "tst", M::immediate_zero_page}, {0xA3, "tst", M::immediate_zero_page_x},
    {0x93, "tst", M::immediate_absolute}, {0xB3, "tst", M::immediate_absolute_x},
    {0x73, "tii", M::block_transfer}, {0xC3, "tdd", M::block_transfer}, {0xD3, "tin", M::block_transfer},
    {0xE3, "tia", M::block_transfer}, {0xF3, "tai", M::block_transfer},
};

InstructionSet build() {
    // Copies all 256 entries by value, so the additions below leave the 6502 table as Famicom
    // listings need it.
    InstructionSet set = nmos_6502_instructions();
    // The 65C02 rows go on first; a code also named in the HuC6280 list below would end with that
    // list's row.
    add_opcodes(set, k65C02Additions);
    // Adds the block moves, whose seven-byte form is the longest length instruction_length gives.
    add_opcodes(set, kHuC6280Additions);
    return set;
}

}  // namespace

// The first call also builds the 6502 table, through build(), before this reference is returned;
// later calls return the same object.
const InstructionSet& huc6280_instructions() {
    static const InstructionSet set = build();
    return set;
}
