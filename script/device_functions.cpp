// Cartridge memory for scripts. Every access goes through the device slots,
// so these functions never learn the model.

#include <cstdio>
#include <cstring>

#include "common/crc32.h"
#include "device/device_link.h"
#include "device/device_slots.h"
#include "device/memory_access.h"
#include "script/hex_codec.h"
#include "script/script_buffers.h"
#include "script/script_functions.h"
#include "script/script_integer.h"

namespace {

constexpr uint8_t kRamTestPattern[10] = {0x03, 0x05, 0x07, 0x09, 0x00,
                                         0x01, 0x08, 0x02, 0x03, 0x04};
constexpr uint32_t kProbeSize = sizeof kRamTestPattern;
constexpr int32_t kVideoRomProbe = 0x0000;
constexpr int32_t kRamProbe = 0x6000;

// Whether the last write of a script function reached the device whole.
// The scripts cannot tell from what a write returns (the fd_ functions
// return nothing), and a dumper mounted read-only takes no command at all.
bool last_write_arrived_whole = true;

// Writes the bytes at address and reads them back into seen.
bool keeps(int32_t address, const uint8_t* bytes, uint8_t* seen) {
    std::memset(seen, 0, kProbeSize);
    write_memory(address, bytes, kProbeSize);
    return read_memory(address, seen, kProbeSize) == static_cast<int32_t>(kProbeSize) &&
           std::memcmp(seen, bytes, kProbeSize) == 0;
}

// Whether the memory at address takes writes. Memory that ignores them may
// still hold the pattern from an earlier test, so it must keep the pattern
// and then its complement. The bytes it held are read first and written
// back, so a save in battery RAM outlives the test.
bool takes_writes(int32_t address) {
    uint8_t seen[kProbeSize];
    // The stub prints its lines once for the write and once for the read.
    if (!device_selected()) return keeps(address, kRamTestPattern, seen);
    uint8_t held[kProbeSize];
    if (read_memory(address, held, kProbeSize) != static_cast<int32_t>(kProbeSize)) return false;
    uint8_t complement[kProbeSize];
    for (uint32_t i = 0; i < kProbeSize; ++i) complement[i] = static_cast<uint8_t>(kRamTestPattern[i] ^ 0xFF);
    const bool takes = keeps(address, kRamTestPattern, seen) && keeps(address, complement, seen);
    // Memory that did not change needs nothing written back.
    if (std::memcmp(seen, held, kProbeSize) != 0 && !keeps(address, held, seen))
        std::printf("memory test error,bytes at %.4X not restored\n", static_cast<unsigned>(address));
    return takes;
}

int check_video_rom(lua_State* L) {
    push_script_integer(L, takes_writes(kVideoRomProbe) ? 0 : 1);
    return 1;
}

int check_ram(lua_State* L) {
    push_script_integer(L, takes_writes(kRamProbe) ? 1 : 0);
    return 1;
}

int check_mirroring(lua_State* L) {
    push_script_integer(L, 0);
    return 1;
}

int set_cpu_mode(lua_State* L) {
    check_script_integer(L, 1);
    return 0;
}

int read_byte(lua_State* L) {
    const int32_t address = check_script_integer(L, 1);
    // A read that delivers nothing leaves the cell as it is: it reads 0.
    uint8_t cell = 0;
    read_memory(address, &cell, 1);
    push_script_integer(L, cell);
    return 1;
}

int read_block(lua_State* L) {
    const int32_t address = check_script_integer(L, 1);
    const int32_t length = check_script_integer(L, 2);
    luaL_argcheck(L, length >= 0 && static_cast<uint32_t>(length) <= kScriptDataBufferSize, 2,
                  "length out of range");
    int32_t count = read_memory(address, ScriptDataBuffer, static_cast<uint32_t>(length));
    // A failed read (-1) is the empty block, and so is anything the slot
    // could not have placed.
    if (count < 0 || count > length) count = 0;
    const uint32_t crc = crc32(ScriptDataBuffer, static_cast<size_t>(count));
    const uint32_t text_length = encode_script_text(ScriptDataBuffer, static_cast<uint32_t>(count));
    push_script_integer(L, static_cast<int32_t>(crc));
    lua_pushlstring(L, ScriptTextBuffer, text_length);
    return 2;
}

int write_byte(lua_State* L) {
    const int32_t address = check_script_integer(L, 1);
    const int32_t value = check_script_integer(L, 2);
    const uint8_t cell = static_cast<uint8_t>(value);
    last_write_arrived_whole = write_arrived(write_memory(address, &cell, 1), 1);
    return 0;
}

int write_block(lua_State* L) {
    const int32_t address = check_script_integer(L, 1);
    size_t text_length = 0;
    const char* text = luaL_checklstring(L, 2, &text_length);
    // A block larger than the buffer is refused whole: sending only its
    // first part would look like success.
    luaL_argcheck(L, text_length <= 2 * size_t{kScriptDataBufferSize} ||
                         hex_decoded_size(text) <= kScriptDataBufferSize,
                  2, "length out of range");
    uint32_t count = kScriptDataBufferSize;
    hex_decode(text, ScriptDataBuffer, &count);
    last_write_arrived_whole = write_arrived(write_memory(address, ScriptDataBuffer, count), count);
    return 0;
}

// require "caldrin".last_write_arrived(): whether the last write function
// call's command run reached the device whole (true before any write).
int last_write_arrived(lua_State* L) {
    lua_pushboolean(L, last_write_arrived_whole);
    return 1;
}

// The most writes one scattered run carries: far more than any set of
// registers, and a run of that many sectors is still one file write.
constexpr uint32_t kMostScatteredWrites = 1024;

// write_scattered { address, byte, address, byte, ... }: every pair one
// sector of a single command run, in the list's order. Registers of several
// boards, far apart, are set by one round trip instead of one each. Returns
// whether the whole run reached the command file.
int scattered_write(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const size_t items = lua_objlen(L, 1);
    luaL_argcheck(L, items % 2 == 0, 1, "address and byte pairs expected");
    luaL_argcheck(L, items / 2 <= kMostScatteredWrites, 1, "too many writes for one run");
    static uint32_t addresses[kMostScatteredWrites];
    const uint32_t count = static_cast<uint32_t>(items / 2);
    for (uint32_t i = 0; i < count; ++i) {
        lua_rawgeti(L, 1, static_cast<int>(2 * i + 1));
        lua_rawgeti(L, 1, static_cast<int>(2 * i + 2));
        luaL_argcheck(L, lua_isnumber(L, -2) && lua_isnumber(L, -1), 1, "address and byte pairs expected");
        addresses[i] = static_cast<uint32_t>(script_integer_from_number(lua_tonumber(L, -2)));
        ScriptDataBuffer[i] = static_cast<uint8_t>(script_integer_from_number(lua_tonumber(L, -1)));
        lua_pop(L, 2);
    }
    const bool whole = count > 0 && write_arrived(write_scattered(addresses, ScriptDataBuffer, count), count);
    last_write_arrived_whole = count == 0 || whole;
    lua_pushboolean(L, whole);
    return 1;
}

// The sector size the memory image's reads are cut into: a dump counting
// what its reads move needs it, and only the host can ask the system.
int sector_size(lua_State* L) {
    push_script_integer(L, static_cast<int32_t>(memory_image_sector_size()));
    return 1;
}

// require "caldrin".send_init(): the selected dumper's init command again,
// which puts the cartridge's registers back as at power-on on boards whose
// registers lock until a reset. Returns whether it reached the device whole;
// false, with nothing sent, when no dumper is selected.
int send_init(lua_State* L) {
    lua_pushboolean(L, resend_init());
    return 1;
}

}  // namespace

// The Ppu and Cpu names of a pair share one operation: no memory-space
// switch is involved, the slots alone decide what a call reaches.
const luaL_Reg kDeviceFunctions[] = {
    {"fd_CheckVROM", check_video_rom},
    {"fd_CheckSRAM", check_ram},
    {"fd_CheckMirror", check_mirroring},
    {"fd_SetCpuMode", set_cpu_mode},
    {"fd_PpuReadInt", read_byte},
    {"fd_PpuReadAscii", read_block},
    {"fd_PpuWriteInt", write_byte},
    {"fd_PpuWriteAscii", write_block},
    {"fd_CpuReadInt", read_byte},
    {"fd_CpuReadAscii", read_block},
    {"fd_CpuWriteInt", write_byte},
    {"fd_CpuWriteAscii", write_block},
    {nullptr, nullptr},
};

const luaL_Reg kDeviceLibrary[] = {
    {"sector_size", sector_size},
    {"last_write_arrived", last_write_arrived},
    {"write_scattered", scattered_write},
    {"send_init", send_init},
    {nullptr, nullptr},
};
