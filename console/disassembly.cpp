/*
 * Turns instruction bytes into listing lines. Each line holds a hex label, the raw bytes padded to
 * a column, the mnemonic (or .db when it is null) and the operand. print_listing looks up each
 * opcode in the instruction set and stops before an instruction whose bytes run past those read.
 * print_data_bytes prints every byte as data. Both go through print_line, which builds the byte
 * and operand text in fixed local buffers.
 */
#include "console/disassembly.h"

#include <cstdio>

namespace {

using M = OperandMode;

// Little-endian: the bytes 02 20 give 0x2002.
unsigned word_at(const uint8_t* bytes) { return static_cast<unsigned>(bytes[0] | bytes[1] << 8); }

// Branch offsets count from the end of the instruction.
unsigned branch_target(uint32_t address, uint32_t length, uint8_t offset, uint32_t wrap) {
    // The offset is sign-extended, so a two-byte branch at 0x8010 with offset 0xFE targets 0x8010
    // + 2 - 2 = 0x8010. The mask keeps the result in the CPU's space: with wrap 0xFFFF, 0xFFFE + 2
    // + 0x10 becomes 0x0010.
    return static_cast<unsigned>((address + length + static_cast<uint32_t>(static_cast<int8_t>(offset))) & wrap);
}

// "78        " or "ad 02 20  ": the bytes, padded to three bytes' width.
void format_bytes(const uint8_t* bytes, uint32_t length, char* text, size_t size) {
    size_t used = 0;
    for (uint32_t i = 0; i < length && used < size; ++i)
        used += static_cast<size_t>(std::snprintf(text + used, size - used, i == 0 ? "%02x" : " %02x", bytes[i]));
    // Pads to ten characters: one byte (2 characters) gets 8 blanks, three bytes (8 characters)
    // get 2. Longer instructions also get 2, so their lines run wider.
    if (used < size) std::snprintf(text + used, size - used, "%*s", static_cast<int>(used < 8 ? 10 - used : 2), "");
}

}  // namespace

void format_operand(const Opcode& opcode, uint32_t address, uint32_t branch_wrap, const uint8_t* bytes,
                    char* text, size_t size) {
    const uint8_t b1 = bytes[1];
    const uint32_t length = instruction_length(opcode.mode);
    switch (opcode.mode) {
    // The mode of a data byte: the byte itself is shown as the operand.
    case M::none: std::snprintf(text, size, "$%02X", bytes[0]); break;
    case M::implied: text[0] = '\0'; break;
    case M::accumulator: std::snprintf(text, size, "a"); break;
    case M::immediate: std::snprintf(text, size, "#$%02X", b1); break;
    case M::zero_page: std::snprintf(text, size, "$%02X", b1); break;
    case M::zero_page_x: std::snprintf(text, size, "$%02X,x", b1); break;
    case M::zero_page_y: std::snprintf(text, size, "$%02X,y", b1); break;
    case M::absolute: std::snprintf(text, size, "$%04X", word_at(bytes + 1)); break;
    case M::absolute_x: std::snprintf(text, size, "$%04X,x", word_at(bytes + 1)); break;
    case M::absolute_y: std::snprintf(text, size, "$%04X,y", word_at(bytes + 1)); break;
    case M::indirect: std::snprintf(text, size, "($%04X)", word_at(bytes + 1)); break;
    case M::indirect_x: std::snprintf(text, size, "($%02X,x)", b1); break;
    case M::indirect_y: std::snprintf(text, size, "($%02X),y", b1); break;
    case M::zero_page_indirect: std::snprintf(text, size, "($%02X)", b1); break;
    case M::absolute_indirect_x: std::snprintf(text, size, "($%04X,x)", word_at(bytes + 1)); break;
    case M::relative:
        std::snprintf(text, size, "$%04X", branch_target(address, length, b1, branch_wrap));
        break;
    case M::zero_page_relative:
        // The zero page address is in byte 1, and the branch offset is in byte 2.
        std::snprintf(text, size, "$%02X,$%04X", b1, branch_target(address, length, bytes[2], branch_wrap));
        break;
    case M::immediate_zero_page: std::snprintf(text, size, "#$%02X,$%02X", b1, bytes[2]); break;
    case M::immediate_zero_page_x: std::snprintf(text, size, "#$%02X,$%02X,x", b1, bytes[2]); break;
    case M::immediate_absolute: std::snprintf(text, size, "#$%02X,$%04X", b1, word_at(bytes + 2)); break;
    case M::immediate_absolute_x: std::snprintf(text, size, "#$%02X,$%04X,x", b1, word_at(bytes + 2)); break;
    case M::block_transfer:
        // Three little-endian words in bytes 1 to 6, seven bytes in all.
        std::snprintf(text, size, "$%04X,$%04X,$%04X", word_at(bytes + 1), word_at(bytes + 3), word_at(bytes + 5));
        break;
    }
}

namespace {

void print_line(const char* label, uint32_t address, const Opcode& opcode, uint32_t length, uint32_t branch_wrap,
                const uint8_t* bytes) {
    char byte_text[32];
    char operand[40];
    format_bytes(bytes, length, byte_text, sizeof byte_text);
    format_operand(opcode, address, branch_wrap, bytes, operand, sizeof operand);
    std::printf(label, static_cast<unsigned>(address));
    std::printf("%s%s%s%s\n", byte_text, opcode.mnemonic != nullptr ? opcode.mnemonic : ".db",
                operand[0] != '\0' ? " " : "", operand);
}

// Chosen once from the start, so every label of a listing has the same width: four hex digits
// below 0x10000, six from there on.
const char* label_format(const ListingPlace& place) { return place.start < 0x10000 ? "%04x: " : "%06x: "; }

}  // namespace

uint32_t print_listing(const ListingPlace& place, const uint8_t* bytes, uint32_t available, uint32_t count) {
    const char* label = label_format(place);
    uint32_t offset = 0;
    for (uint32_t n = 0; n < count && offset < available; ++n) {
        const Opcode& opcode = place.instructions->opcodes[bytes[offset]];
        const uint32_t length = instruction_length(opcode.mode);
        // A cut-off instruction is not printed, and the returned count ends before it, so a
        // listing that goes on from there starts at that instruction.
        if (length > available - offset) break;
        print_line(label, place.start + offset, opcode, length, place.branch_wrap, bytes + offset);
        offset += length;
    }
    return offset;
}

uint32_t print_data_bytes(const ListingPlace& place, const uint8_t* bytes, uint32_t available) {
    // A null mnemonic makes print_line write .db, and mode none shows the byte as its operand.
    const Opcode data = {nullptr, OperandMode::none};
    for (uint32_t offset = 0; offset < available; ++offset)
        print_line(label_format(place), place.start + offset, data, 1, place.branch_wrap, bytes + offset);
    return available;
}
