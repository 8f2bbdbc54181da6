// The rule every dump read follows, with the device's reads scripted: two
// reads, and when they differ up to three more, any two alike winning; the
// bank switched once, and again only after a read that failed or reads
// that disagree. The emulator never reads wrong, so this
// runs the module in the program with fd_CpuReadAscii replaced.

#include <gtest/gtest.h>

#include "caldrin_runner.h"
#include "case_names.h"
#include "dump_session.h"
#include "files.h"
#include "temp_dir.h"

namespace {

struct ReadCase {
    const char* name;
    const char* reads;     // what successive reads return, Lua list of hex texts ("" fails)
    const char* expected;  // the line the script prints
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Prints "got HEX after N reads, N selects" or "stop: MESSAGE".
const char kScript[] = R"(local read = require "dump_read"
local reads, selects = 0, 0
local answers = %s
fd_CpuReadAscii = function(address, length)
    reads = reads + 1
    local hex = answers[reads] or ""
    return #hex, hex
end
local ok, message = read.catch(function()
    local hex = read.block("PRG ROM bank 3", 2, function()
        selects = selects + 1
        return 0x8000
    end)
    print(string.format("got %%s after %%d reads, %%d selects", hex, reads, selects))
end)
if not ok then print("stop: " .. message) end
)";

class VerifiedRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(VerifiedRead, TakesTwoReadsAlike) {
    const ReadCase& c = GetParam();
    TempDir dir;
    char script[2048];
    std::snprintf(script, sizeof script, kScript, c.reads);
    write_file(dir.file("read.lua"), script);

    const ProgramResult r = linux_program()->run({}, "do read.lua\n", dir.path());

    EXPECT_NE(r.out.find(std::string("\n-") + c.expected + "\n"), std::string::npos)
        << "expected: " << c.expected << "\n" << r.out;
}

const ReadCase kReads[] = {
    {"two_alike", R"({"1234", "1234"})", "got 1234 after 2 reads, 1 selects"},
    {"third_settles_it", R"({"1234", "1334", "1334"})", "got 1334 after 3 reads, 2 selects"},
    {"fourth_matches_the_first", R"({"1234", "1334", "1434", "1234"})", "got 1234 after 4 reads, 3 selects"},
    {"fifth_is_the_last_chance", R"({"1234", "1334", "1434", "1534", "1434"})", "got 1434 after 5 reads, 4 selects"},
    {"short_read_is_no_read", R"({"12", "1234", "12", "1234"})", "got 1234 after 4 reads, 3 selects"},
    {"never_alike", R"({"1234", "1334", "1434", "1534", "1634"})",
     "stop: PRG ROM bank 3: 5 reads, no two alike.\nClean the cartridge contacts and seat it again."},
    {"device_gone", R"({"1234"})",
     "stop: PRG ROM bank 3: 4 of 5 reads came back empty; the device stopped answering.\nIs the dumper still "
     "connected, with the cartridge in it?"},
};

INSTANTIATE_TEST_SUITE_P(Reads, VerifiedRead, ::testing::ValuesIn(kReads),
                         test_cases::ByName());

// The two reads of a bank follow one switch, so a bank write lost on the
// way gives two reads alike of the bank before. Four banks, the first
// write of bank 2 lost: the dump still holds bank 2.
const char kLostWrite[] = R"(local banks = require "dump_banks"
local device = require "dump_device"
local contents, visible, lost = { "1111", "2222", "3333", "4444" }, 0, true
fd_CpuReadAscii = function(address, length)
    local hex = contents[visible + 1]
    return #hex, hex
end
fd_CpuWriteAscii = function(address, hex)
    local i = tonumber(hex, 16)
    if i == 2 and lost then lost = false else visible = i end
end
local memory = { name = "PRG ROM", size = 2, banks = 4, least = 4, select = function(i)
    device.set("bank", 0x8000, { i })
    return 0x8000
end }
local list, count = banks.read(memory)
local hex = {}
for i, bank in ipairs(list) do hex[i] = bank.hex end
print(count .. " banks: " .. table.concat(hex, " "))
)";


// A UxROM board writes its bank numbers through the fixed last bank at
// 0xC000, read once and confirmed when the last bank comes out alike it.
// Here that one read is wrong: the bank table's 01 and 03 swapped, so the
// write for bank 3 lands on a 01 and selects bank 1. No bank comes out alike
// the wrong copy, so the dump is made again with the fixed bank read twice.
const char kWrongFixedRead[] = R"(local famicom = require "dump_famicom"
local banks = require "dump_banks"
local function bank_of(byte) return string.rep(string.format("%02X", byte), 0x4000) end
local table_at = 2 * 0x100
local fixed = bank_of(0):sub(1, table_at) .. "0001020304050607" .. bank_of(0):sub(table_at + 17)
local wrong = bank_of(0):sub(1, table_at) .. "0003020104050607" .. bank_of(0):sub(table_at + 17)
local contents = { [0] = bank_of(0x10), bank_of(0x11), bank_of(0x12), fixed }
local latch, fixed_reads = 0, 0
fd_CpuReadAscii = function(address, length)
    if address == 0xC000 then
        fixed_reads = fixed_reads + 1
        return 0, fixed_reads == 1 and wrong or fixed
    end
    return 0, contents[latch % 4]
end
fd_CpuWriteAscii = function(address, hex)
    local at = 2 * (address - 0xC000) + 1
    latch = fd_AND(tonumber(hex, 16), tonumber(fixed:sub(at, at + 1), 16))
end
local list, count = banks.read(famicom.board(2).prg)
local first = {}
for i, bank in ipairs(list) do first[i] = bank.hex == fixed and "fixed" or bank.hex:sub(1, 2) end
print(count .. " banks: " .. table.concat(first, " ") .. ", " .. fixed_reads .. " reads at C000")
)";

// Whole memories read with the device scripted: the script prints the
// banks it got.
struct BanksCase {
    const char* name;
    const char* script;
    const char* expected;  // the line the script prints
};
void PrintTo(const BanksCase& c, std::ostream* os) { *os << c.name; }

class ScriptedBanks : public ::testing::TestWithParam<BanksCase> {};

TEST_P(ScriptedBanks, ComeOutRight) {
    const BanksCase& c = GetParam();
    TempDir dir;
    write_file(dir.file("banks.lua"), c.script);

    const ProgramResult r = linux_program()->run({}, "do banks.lua\n", dir.path());

    EXPECT_NE(r.out.find(std::string("\n-") + c.expected + "\n"), std::string::npos) << r.out;
}

const BanksCase kBanks[] = {
    {"bank_write_lost_on_the_way", kLostWrite, "4 banks: 1111 2222 3333 4444"},
    {"fixed_bank_read_wrong_once", kWrongFixedRead, "4 banks: 10 11 12 fixed, 3 reads at C000"},
};

INSTANTIATE_TEST_SUITE_P(Memories, ScriptedBanks, ::testing::ValuesIn(kBanks),
                         test_cases::ByName());

// The memory test on scripted memory: ten bytes that take writes or not,
// the first read maybe wrong. Prints whether it is RAM, what the memory
// holds afterwards and the reads it took, or the stop.
const char kRamTest[] = R"(local ram = require "dump_ram"
local read = require "dump_read"
local takes, volatile, misread = %s, %s, %s
local cells, reads = "00112233445566778899", 0
fd_CpuReadAscii = function(address, length)
    reads = reads + 1
    if misread and reads == 1 then return 0, "FF112233445566778899" end
    return 0, cells
end
fd_CpuWriteAscii = function(address, hex) if takes then cells = hex end end
local ok, message = read.catch(function()
    local is_ram = ram.test("RAM test at 6000", 0x6000, nil, volatile)
    print(string.format("ram %%s, holds %%s, %%d reads", tostring(is_ram), cells, reads))
end)
if not ok then print("stop: " .. message) end
)";

struct RamCase {
    const char* name;
    const char* takes;
    const char* volatile_memory;
    const char* misread;
    const char* expected;
};
void PrintTo(const RamCase& c, std::ostream* os) { *os << c.name; }

class ScriptedRamTest : public ::testing::TestWithParam<RamCase> {};

TEST_P(ScriptedRamTest, PutsBackWhatItFound) {
    const RamCase& c = GetParam();
    TempDir dir;
    char script[2048];
    std::snprintf(script, sizeof script, kRamTest, c.takes, c.volatile_memory, c.misread);
    write_file(dir.file("ram.lua"), script);

    const ProgramResult r = linux_program()->run({}, "do ram.lua\n", dir.path());

    EXPECT_NE(r.out.find(std::string("\n-") + c.expected + "\n"), std::string::npos) << r.out;
}

// What a battery RAM holds is read twice before anything is written over
// it; memory that forgets it at power-off is read once, and a wrong first
// read of it does not stop the dump.
const RamCase kRamCases[] = {
    {"ram", "true", "false", "false", "ram true, holds 00112233445566778899, 4 reads"},
    {"rom", "false", "false", "false", "ram false, holds 00112233445566778899, 3 reads"},
    {"ram_first_read_wrong", "true", "false", "true", "ram true, holds 00112233445566778899, 5 reads"},
    {"volatile_rom", "false", "true", "false", "ram false, holds 00112233445566778899, 2 reads"},
    {"volatile_rom_first_read_wrong", "false", "true", "true", "ram false, holds 00112233445566778899, 3 reads"},
    {"volatile_ram", "true", "true", "false", "ram true, holds 00112233445566778899, 3 reads"},
};

INSTANTIATE_TEST_SUITE_P(Memories, ScriptedRamTest, ::testing::ValuesIn(kRamCases),
                         test_cases::ByName());

}  // namespace
