#pragma once
#include <cstdint>

#include "console/hex_number.h"

// The console's buffer for "d" and "w" data; its contents outlive a command.
extern uint8_t TransferBuffer[kMaximumTransferLength];

// Whether words first to last - 1 of the command line are numbers; prints
// "invalid parameter" when one is not, and the command then sends nothing.
bool numbers_typed(int first, int last);

// "w address value" and "w address length file".
void memory_write_command(int word_count);

// "d", "d address", "d address length" and "d address length file".
void memory_dump_command(int word_count);
