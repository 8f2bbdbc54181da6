#pragma once
#include <cstdint>

#include "console/hex_number.h"

// The console's buffer for "d" and "w" data; its contents outlive a command.
extern uint8_t TransferBuffer[kMaximumTransferLength];

// "w address value" and "w address length file".
void memory_write_command(int word_count);

// "d", "d address", "d address length" and "d address length file".
void memory_dump_command(int word_count);
