// Scripts reading, writing and probing cartridge memory through the slots
// of the selected device, or of none.

#include <gtest/gtest.h>

#include "case_names.h"
#include "drive_folder.h"
#include "files.h"
#include "script_session.h"

namespace {

// Every case that runs one script names it t.lua and runs it with the console line "do t.lua".
HostFile script(const std::string& text) { return {"t.lua", text}; }

// The image byte at an address in decimal, as Lua's print shows a number.
std::string byte_text(uint32_t address) { return std::to_string(image_byte(address)); }

// Each case gives a name, the cartridge, the script files, the console input and the expected
// session output. Where given, it then lists the sectors the device must receive and the files
// expected afterwards.
std::vector<ScriptCase> device_cases() {
    // Shorthands for the two cartridges most cases use; pc_engine and famicom_ram appear by full
    // name.
    const Cartridge fc = Cartridge::famicom;
    const Cartridge none = Cartridge::none;
    // Cases that run more than one script spell out their own console input instead.
    const std::string run = "do t.lua\n";
    // The lines a slot call prints when no device is selected; WithoutADevice expects them once
    // per such call.
    const std::string stub = kNotInitialised;
    // An address whose 16-byte block read prints a CRC starting with '-', as OneCrcReadsNegative
    // checks.
    const uint32_t negative = negative_crc_address();
    // Decimal, so the script passes exactly the address the expected line is built from.
    const std::string negative_code = std::to_string(negative);
    // Each pattern byte with every bit flipped (0x12 becomes 0xED). The RAM tests expect it sent
    // when the memory already held the pattern.
    std::string complement = kRamTestPattern;
    for (char& c : complement) c = static_cast<char>(c ^ 0xFF);
    // Worked values the cases fix. A byte write keeps the low eight bits: 0x1FF and -1 send 0xFF,
    // and 256 sends 0x00. A 16-byte read at 0x10FF8 yields only the 8 bytes before 0x11000, and
    // one at 0x11000 prints 0 and an empty text. A 0x10000-byte read returns 131072 hex
    // characters. '0a 1B-c' writes 0x0A and 0x1B, dropping the lone 'c'. 0x20002 digits are
    // refused with an argument error, while 0x20001 blanks before '5a' still write 0x5A.
    return {
        {"ByteReadsOfBothNamesAgree", fc,
         {script("print(fd_CpuReadInt(0x13), fd_PpuReadInt(0x13), fd_CpuReadInt(0x8001), "
                 "fd_PpuReadInt('16'))")},
         run,
         session(fc, {byte_text(0x13) + "\t" + byte_text(0x13) + "\t" + byte_text(0x8001) + "\t" +
                      byte_text(16) + "\n"}),
         famicom_init_sector()},
        {"ByteReadThatDeliversNothingIsZero", fc,
         {script("print(fd_CpuReadInt(0x11000), fd_CpuReadInt(-1))")}, run, session(fc, {"0\t0\n"})},
        {"BlockReadsOfBothNamesAgree", fc,
         {script("print(fd_CpuReadAscii(0x8000, 16))\nprint(fd_PpuReadAscii(0x8000, 16))\n"
                 "print(fd_CpuReadAscii(" + negative_code + ", 16))")},
         run,
         session(fc, {block_read_line(0x8000, 16) + block_read_line(0x8000, 16) +
                      block_read_line(negative, 16)})},
        {"BlockReadStopsWhereTheImageEnds", fc,
         {script("print(fd_CpuReadAscii(0x10FF8, 16))\nprint(fd_CpuReadAscii(0x11000, 16))")}, run,
         session(fc, {block_read_line(0x10FF8, 8) + "0\t\n"})},
        {"EmptyAndFailedBlockReads", fc,
         {script("print(fd_CpuReadAscii(0x100, 0))\nprint(fd_CpuReadAscii(-512, 16))")}, run,
         session(fc, {"0\t\n0\t\n"})},
        {"FullBlockReadsReachTheScript", fc,
         {script("local crc, text = fd_CpuReadAscii(0, 0x10000)\n"
                 "print(crc, #text, fd_WriteFile('block.bin', text, 1))\n"
                 "crc, text = fd_PpuReadAscii(1, 0xFFFF)\n"
                 "print(#text)")},
         run,
         session(fc, {block_read_line(0, 0x10000).substr(0, block_read_line(0, 0x10000).find('\t')) +
                      "\t131072\t65536\n131070\n"}),
         std::nullopt, {{"block.bin", pattern_image(0x10000)}}},
        {"BlockReadLengthOutOfRange", fc,
         {{"a.lua", "fd_CpuReadAscii(0, 0x10001)"}, {"b.lua", "fd_PpuReadAscii(0, -1)"}},
         "do a.lua\ndo b.lua\n",
         session(fc, {argument_error("a.lua", 1, 2, "fd_CpuReadAscii", "length out of range"),
                      argument_error("b.lua", 1, 2, "fd_PpuReadAscii", "length out of range")})},
        {"ByteWriteKeepsTheLowEightBits", fc, {script("fd_CpuWriteInt(0x8000, 0x1FF)")}, run,
         session(fc, {""}), famicom_write_sector(0x8000, 0xFF)},
        {"ByteWriteOfMinusOne", fc, {script("fd_PpuWriteInt(0x8001, -1)")}, run, session(fc, {""}),
         famicom_write_sector(0x8001, 0xFF)},
        {"ByteWriteOf256", fc, {script("fd_CpuWriteInt(7, 256)")}, run, session(fc, {""}),
         famicom_write_sector(7, 0x00)},
        {"WritesGoThroughTheSelectedModel", Cartridge::pc_engine,
         {script("fd_CpuWriteInt(0x12345, 0xA5)")}, run, session(Cartridge::pc_engine, {""}),
         pc_engine_write_sector(0x12345, 0xA5)},
        {"BlockWriteSkipsNonDigitsAndDropsALoneOne", fc,
         {script("fd_CpuWriteAscii(0x8000, '0a 1B-c')")}, run, session(fc, {""}),
         famicom_sectors(0x8000, bytes({0x0A, 0x1B}))},
        {"BlockWriteOfANumber", fc, {script("fd_PpuWriteAscii(0x8000, 1234)")}, run, session(fc, {""}),
         famicom_sectors(0x8000, bytes({0x12, 0x34}))},
        // More than the buffer holds is refused whole; blanks do not count.
        {"BlockWriteOverTheBufferIsRefused", fc,
         {{"a.lua", "fd_CpuWriteAscii(0x8000, string.rep('0', 0x20002))"},
          {"b.lua", "fd_PpuWriteAscii(0x8000, string.rep(' ', 0x20001) .. '5a')"}},
         "do a.lua\ndo b.lua\n",
         session(fc, {argument_error("a.lua", 1, 2, "fd_CpuWriteAscii", "length out of range"), ""}),
         famicom_write_sector(0x8000, 0x5A)},
        // Writes far apart, each its own sector at its own address, in one run.
        {"ScatteredWritesAreOneRun", fc,
         {script("print(require('caldrin').write_scattered({0x8000, 1, 0x6000, 0x1FF, 0xE000, -1}))")}, run,
         session(fc, {"true\n"}),
         famicom_write_sector(0x8000, 0x01) + famicom_write_sector(0x6000, 0xFF) +
             famicom_write_sector(0xE000, 0xFF)},
        {"ScatteredWritesThroughTheSelectedModel", Cartridge::pc_engine,
         {script("print(require('caldrin').write_scattered({0x12345, 0xA5, 0x1FF000, 0x5A}))")}, run,
         session(Cartridge::pc_engine, {"true\n"}),
         pc_engine_write_sector(0x12345, 0xA5) + pc_engine_write_sector(0x1FF000, 0x5A)},
        {"ScatteredWritesNeedPairs", fc,
         {{"a.lua", "require('caldrin').write_scattered({0x8000, 1, 0x8001})"},
          {"b.lua", "require('caldrin').write_scattered({0x8000, 'x'})"},
          {"c.lua", "print(require('caldrin').write_scattered({}))"}},
         "do a.lua\ndo b.lua\ndo c.lua\n",
         session(fc, {argument_error("a.lua", 1, 1, "write_scattered", "address and byte pairs expected"),
                      argument_error("b.lua", 1, 1, "write_scattered", "address and byte pairs expected"),
                      "false\n"}),
         famicom_init_sector()},
        // The selected model's init again, as selecting it sent it; with no
        // dumper nothing is sent and the stub prints nothing.
        {"InitAgainThroughTheSelectedModel", fc, {script("print(require('caldrin').send_init())")}, run,
         session(fc, {"true\n"}), famicom_init_sector()},
        {"InitAgainOfThePcEngine", Cartridge::pc_engine, {script("print(require('caldrin').send_init())")}, run,
         session(Cartridge::pc_engine, {"true\n"}), pc_engine_init_sector()},
        {"InitAgainWithoutADevice", none, {script("print(require('caldrin').send_init())")}, run,
         session(none, {"false\n"})},
        {"BlockWriteWithoutDigitsWritesNothing", fc, {script("fd_CpuWriteAscii(0x8000, 'xyz')")}, run,
         session(fc, {""}), std::string()},
        {"RamTestWhereNothingKeepsThePattern", fc, {script("print(fd_CheckSRAM())")}, run,
         session(fc, {"0\n"}), famicom_sectors(0x6000, kRamTestPattern)},
        // Memory that ignores writes but already holds the pattern fails on
        // its complement, and needs nothing written back.
        {"RamTestWhereMemoryHoldsThePatternButIgnoresWrites", Cartridge::famicom_ram,
         {script("print(fd_CheckSRAM())")}, run, session(fc, {"0\n"}), famicom_sectors(0x6000, complement)},
        {"VideoRomTestOnRom", fc, {script("print(fd_CheckVROM())")}, run, session(fc, {"1\n"}),
         famicom_sectors(0, kRamTestPattern)},
        {"VideoRomTestOnMemoryHoldingThePattern", Cartridge::famicom_ram, {script("print(fd_CheckVROM())")},
         run, session(fc, {"1\n"}), famicom_sectors(0, complement)},
        {"MirrorAndCpuModeTouchNothing", fc,
         {script("print(fd_CheckMirror(), select('#', fd_SetCpuMode(1)), select('#', fd_SetCpuMode('2')))")},
         run, session(fc, {"0\t0\t0\n"}), famicom_init_sector()},
        {"CpuModeNeedsANumber", fc,
         {{"a.lua", "fd_SetCpuMode()"}, {"b.lua", "fd_SetCpuMode('fast')"}}, "do a.lua\ndo b.lua\n",
         session(fc, {argument_error("a.lua", 1, 1, "fd_SetCpuMode", "number expected, got no value"),
                      argument_error("b.lua", 1, 1, "fd_SetCpuMode", "number expected, got string")})},
        // With no device every slot call prints the stub's lines, so a
        // missing argument that printed them would have reached the device.
        {"ArgumentsAreCheckedBeforeTheDevice", none,
         {{"a.lua", "fd_CpuWriteInt(0x8000)"}, {"b.lua", "fd_PpuWriteAscii(0x8000)"},
          {"c.lua", "fd_CpuReadAscii(0)"}, {"d.lua", "fd_PpuReadInt({})"}},
         "do a.lua\ndo b.lua\ndo c.lua\ndo d.lua\n",
         session(none, {argument_error("a.lua", 1, 2, "fd_CpuWriteInt", "number expected, got no value"),
                        argument_error("b.lua", 1, 2, "fd_PpuWriteAscii", "string expected, got no value"),
                        argument_error("c.lua", 1, 2, "fd_CpuReadAscii", "number expected, got no value"),
                        argument_error("d.lua", 1, 1, "fd_PpuReadInt", "number expected, got table")})},
        {"WithoutADevice", none,
         {script("print(fd_CheckSRAM())\nprint(fd_CheckVROM())\nprint(fd_CheckMirror())\n"
                 "fd_SetCpuMode(0)\nprint(fd_CpuReadInt(0))\nprint(fd_CpuReadAscii(0, 16))\n"
                 "fd_CpuWriteInt(0, 1)\nfd_CpuWriteAscii(0, '1234')\nprint('end')")},
         run,
         session(none, {stub + stub + "0\n" + stub + stub + "1\n" + "0\n" + stub + "0\n" + stub + "0\t\n" +
                        stub + stub + "end\n"})},
    };
}

// One fixture serves every runner, because on_every_runner expands each case across them.
class DeviceFunctions : public ::testing::TestWithParam<RunnerCase> {};

// All checking happens in run_script_case; this test adds nothing per case.
TEST_P(DeviceFunctions, MatchByteForByte) { run_script_case(GetParam()); }

// gtest requires the instance names that test_cases::ByName gives to be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, DeviceFunctions, ::testing::ValuesIn(on_every_runner(device_cases())),
                         test_cases::ByName());

// Guards the fixture: the read at negative_crc_address in BlockReadsOfBothNamesAgree only covers a
// CRC printed as a negative number if its line starts with '-'.
TEST(DeviceFunctionsFixture, OneCrcReadsNegative) {
    EXPECT_EQ(block_read_line(negative_crc_address(), 16)[0], '-');
}

}  // namespace
