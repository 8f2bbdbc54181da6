#pragma once

// "a" lists 32 instructions from the reset vector, "a address" from address;
// a bare "a" straight after a listing goes on where that listing stopped.
// follows_itself: the command line before this one was an "a" too.
void disassemble_command(int word_count, bool follows_itself);
