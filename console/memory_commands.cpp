#include "console/memory_commands.h"

#include <algorithm>
#include <cstdio>

#include "common/crc32.h"
#include "console/command_tokens.h"
#include "device/device_slots.h"
#include "platform/platform.h"

alignas(4096) uint8_t TransferBuffer[kMaximumTransferLength];

namespace {

const char kWriteUsage[] =
    "\nWrite data to cartridge\n\nw address [[value]|[length filename]]\n"
    "   address: address to write\n"
    "   value:   value to write\n"
    "   length:  specify the data length of write\n"
    "   filename:specify the data source filename\n\n";

void save_dump(const char* name, uint32_t length, int32_t delivered) {
    // A save shows only what the device delivered; asking for bytes and
    // getting none must not empty or create the file.
    if (length > 0 && delivered == 0) {
        std::printf("dump error,nothing read,file(%s) not written\n", name);
        return;
    }
    const uint32_t count = static_cast<uint32_t>(delivered);
    switch (platform::replace_host_file(name, TransferBuffer, count)) {
    case platform::SaveResult::not_created:
        std::printf("dump error,create file(%s) failed\n", name);
        return;
    case platform::SaveResult::not_written:
        std::printf("dump error,write file(%s) failed\n", name);
        return;
    case platform::SaveResult::saved:
        break;
    }
    // Printed only once the file holds the bytes under its name.
    std::printf("write %.4X(crc:%.8X) bytes to file(%s)\n", static_cast<unsigned>(count),
                static_cast<unsigned>(crc32(TransferBuffer, count)), name);
}

// The send counts only when the whole run reached the command file; without
// a device the stub has already said why nothing was sent.
void report_failed_send(int32_t sent, uint32_t count) {
    if (device_selected() && !write_arrived(sent, count))
        std::printf("write error,device did not take the command\n");
}

// The hex dump of "d": 16 bytes a line, each line labelled with its address.
void print_hex_dump(uint32_t start_address, const uint8_t* bytes, uint32_t length) {
    const char* label = start_address < 0x10000 ? "%04x: " : "%06x: ";
    for (uint32_t i = 0; i < length; ++i) {
        if (i % 16 == 0) std::printf(label, static_cast<unsigned>(start_address + i));
        std::printf("%02x ", bytes[i]);
        if ((i + 1) % 16 == 0) std::printf("\n");
    }
    if (length % 16 != 0) std::printf("\n");
}

}  // namespace

bool numbers_typed(int first, int last) {
    for (int i = first; i < last; ++i) {
        if (!has_hex_digits(CommandTokens[i])) {
            std::printf("invalid parameter\n");
            return false;
        }
    }
    return true;
}

void memory_write_command(int word_count) {
    if (word_count < 3) {
        std::printf("invalid parameter\n");
        std::printf("%s", kWriteUsage);
        return;
    }
    if (!numbers_typed(1, 3)) return;
    const int32_t address = parse_hex_number(CommandTokens[1]);
    if (word_count == 3) {
        static uint8_t value;
        value = static_cast<uint8_t>(parse_hex_number(CommandTokens[2]));
        std::printf("write %.2X to %.4X\n", static_cast<unsigned>(value), static_cast<unsigned>(address));
        report_failed_send(write_memory(address, &value, 1), 1);
        return;
    }
    const uint32_t length = parse_transfer_length(CommandTokens[2]);
    const char* name = CommandTokens[3];
    // No file, no write: an empty run would still replace the command file.
    // A read that fails half way sends nothing either: the bytes it leaves
    // are not the file's.
    const int32_t read = platform::read_host_file(name, TransferBuffer, length, 0, platform::Sharing::shared);
    if (read < 0) {
        std::printf("write error,read file(%s) failed\n", name);
        return;
    }
    const auto count = static_cast<uint32_t>(read);
    std::printf("write %.4X bytes to cartridge to %.4X from %s\n", static_cast<unsigned>(count),
                static_cast<unsigned>(address), name);
    report_failed_send(write_memory(address, TransferBuffer, count), count);
}

void memory_dump_command(int word_count) {
    if (!numbers_typed(1, word_count < 3 ? word_count : 3)) return;
    const int32_t address = word_count >= 2 ? parse_hex_number(CommandTokens[1]) : 0;
    const uint32_t length = word_count >= 3 ? parse_transfer_length(CommandTokens[2]) : 0x100;
    const int32_t delivered = read_memory(address, TransferBuffer, length);
    if (delivered < 0) {
        std::printf("dump error,read device failed\n");
        return;
    }
    const int32_t shown = std::min<int32_t>(delivered, static_cast<int32_t>(length));
    if (word_count == 4)
        save_dump(CommandTokens[3], length, shown);
    else if (length > 0 && shown == 0)
        std::printf("dump error,nothing read\n");
    else
        print_hex_dump(static_cast<uint32_t>(address), TransferBuffer, static_cast<uint32_t>(shown));
}
