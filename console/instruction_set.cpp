/*
 * Maps each operand mode to its instruction length and fills opcode tables from entry lists. A
 * later list overwrites earlier rows, so a CPU's set can be layered on a base table.
 */
#include "console/instruction_set.h"

uint32_t instruction_length(OperandMode mode) {
    switch (mode) {
    case OperandMode::none:
    case OperandMode::implied:
    case OperandMode::accumulator: return 1;
    case OperandMode::immediate:
    case OperandMode::zero_page:
    case OperandMode::zero_page_x:
    case OperandMode::zero_page_y:
    case OperandMode::indirect_x:
    case OperandMode::indirect_y:
    case OperandMode::zero_page_indirect:
    case OperandMode::relative: return 2;
    case OperandMode::absolute:
    case OperandMode::absolute_x:
    case OperandMode::absolute_y:
    case OperandMode::indirect:
    case OperandMode::absolute_indirect_x:
    case OperandMode::zero_page_relative:
    case OperandMode::immediate_zero_page:
    case OperandMode::immediate_zero_page_x: return 3;
    case OperandMode::immediate_absolute:
    case OperandMode::immediate_absolute_x: return 4;
    // Opcode plus three 16-bit addresses: 1 + 3 × 2 = 7.
    case OperandMode::block_transfer: return 7;
    }
    // Reached only by a value outside the enumerators; it is counted as one byte, like none.
    return 1;
}

void add_opcodes(InstructionSet& set, const OpcodeEntry* entries, size_t count) {
    for (size_t i = 0; i < count; ++i) set.opcodes[entries[i].code] = {entries[i].mnemonic, entries[i].mode};
}
