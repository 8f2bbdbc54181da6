#pragma once

// "a" lists 32 instructions from the reset vector, "a address" from address;
// a bare "a" straight after a listing goes on where that listing stopped.
void disassemble_command(int word_count);
