// The console driven as a user drives it: lines on standard input, dumper
// drives made of temporary folders, standard output, the command file and
// host files compared byte for byte. Every case runs against every program
// this build made (the Linux one, and the Windows one under Wine where
// present).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "caldrin_runner.h"
#include "case_names.h"
#include "drive_folder.h"
#include "files.h"
#include "session_checks.h"
#include "temp_dir.h"

namespace {

// Size of each device drive's DUMP.ROM. Because 0x11000 runs past 0x10000, dumps there use
// six-digit addresses, and 'd 11000 10' starts right at the end, where nothing is read.
constexpr uint32_t kImageSize = 0x11000;

// Kinds of dumper drive make_drive can lay out in a temporary folder. Besides the two working
// devices, they cover an unrecognised identification, a record cut short by a zero, a folder with
// only an image, one with only an identification, and the two code images for the disassembler.
enum class Drive {
    famicom,
    pc_engine,
    unknown_record,
    record_ends_at_12,
    no_identification,
    missing_image,
    refuses_commands,  // a Famicom drive whose command file is a folder
    famicom_code,
    pc_engine_code,
};

// One drive the program is told about: its letter, what to build there, and the drive type
// reported with it. OnlyRemovableDrivesCount shows that this type decides whether the drive is
// scanned at all.
struct DriveSpec {
    char letter;
    Drive kind;
    const char* type = "removable";
};

// One console run. expected_output may hold CRC placeholders that fill_crcs replaces. files_before
// are written through *content, so each of them needs a value, while files_after are handed to
// expect_session as given.
struct SessionCase {
    const char* name;
    std::vector<DriveSpec> drives;
    std::string input;
    std::string expected_output;
    std::optional<std::string> command_file = std::nullopt;  // on the first drive; nullopt: not checked
    std::vector<HostFile> files_before = {};                  // in the working folder
    std::vector<HostFile> files_after = {};
};

// What the program prints for a 'w' with too few words: the error line, then the write command's
// usage.
const std::string kWriteUsage =
    "invalid parameter\n"
    "\nWrite data to cartridge\n\nw address [[value]|[length filename]]\n"
    "   address: address to write\n"
    "   value:   value to write\n"
    "   length:  specify the data length of write\n"
    "   filename:specify the data source filename\n\n";

// start is what the program prints on starting, empty when no drive answers; outputs is the text
// each input line should produce, in order.
std::string session(const std::string& start, const std::vector<std::string>& outputs) {
    return session_output(start, outputs);
}

// Expected output of 'd address length' on a pattern drive: sixteen bytes per line, each line led
// by its address. The width is chosen once from the start address, so dump(0xFFF0, 0x20) prints
// its second line as '10000: ' in the four-digit format, while dump(0x10000, 0x10) gives '010000:
// '. address + length must stay within kImageSize, as the image is indexed unchecked.
std::string dump(uint32_t address, uint32_t length) {
    const std::string image = pattern_image(kImageSize);
    const bool wide = address >= 0x10000;
    std::string out;
    char text[32];
    for (uint32_t i = 0; i < length; ++i) {
        if (i % 16 == 0) {
            std::snprintf(text, sizeof text, wide ? "%06x: " : "%04x: ", address + i);
            out += text;
        }
        std::snprintf(text, sizeof text, "%02x ", static_cast<unsigned char>(image[address + i]));
        out += text;
        if (i % 16 == 15) out += "\n";
    }
    // Ends a last partial line; a whole number of lines already ends with one. Length 0 gives an
    // empty string, which is what 'd 0 0' expects.
    if (length % 16 != 0) out += "\n";
    return out;
}

// substr clips at the image end, so a range crossing 0x11000 yields only the bytes that exist.
std::string image_bytes(uint32_t address, uint32_t length) {
    return pattern_image(kImageSize).substr(address, length);
}

// Expected command-file contents for a multi-byte write: one encoded sector per byte at
// consecutive addresses. For example, three bytes to 0x8000 give the sectors for 0x8000, 0x8001
// and 0x8002, in that order.
std::string sectors(std::string (*encode)(uint32_t, uint8_t), uint32_t address, const std::string& data) {
    std::string out;
    for (size_t i = 0; i < data.size(); ++i)
        out += encode(address + static_cast<uint32_t>(i), static_cast<uint8_t>(data[i]));
    return out;
}

// The drive set most cases use: a single Famicom device at E.
const std::vector<DriveSpec> kFamicomOnE = {{'E', Drive::famicom}};

// CPU space of nops with a short program at the reset vector's 0xC000; 0x02
// is no 6502 instruction.
std::string famicom_code_image() {
    // 0xEA fills everything, so every byte outside the program lists as nop.
    std::string image(0x10000, '\xEA');
    image.replace(0xC000, 14, bytes({0x78, 0xD8, 0xA2, 0xFF, 0x9A, 0xAD, 0x02, 0x20, 0x10, 0xFB, 0x4C, 0x00, 0xC0, 0x02}));
    // Reset vector, low byte first, pointing at 0xC000.
    image.replace(0xFFFC, 2, bytes({0x00, 0xC0}));
    return image;
}

// One 8 KiB bank of nops whose reset vector 0xE000 names image offset 0.
// The image ends inside a cpx (0xE0 at 0x1FFF); 0x33 is no HuC6280
// instruction.
std::string pc_engine_code_image() {
    // The listing starts at image offset 0, with 23 bytes of program followed by nops.
    std::string image(0x2000, '\xEA');
    image.replace(0, 0x17,
                  bytes({0x78, 0xD4, 0xA9, 0xFF, 0x53, 0x01, 0x73, 0x00, 0x20, 0x01, 0x20, 0xFF, 0x1F, 0x03,
                         0x05, 0x33, 0x8F, 0x12, 0xED, 0x85, 0x12, 0x80, 0xE9}));
    // The last two bytes are the vector 0xE000, low byte first. The 0xE0 at 0x1FFF is what the
    // listing shows as data.
    image.replace(0x1FFE, 2, bytes({0x00, 0xE0}));
    return image;
}

// Listing lines of count nops from address on.
std::string nops(uint32_t address, int count) {
    std::string out;
    char line[32];
    for (int i = 0; i < count; ++i) {
        // The address always takes four digits, so this only matches listings below 0x10000.
        std::snprintf(line, sizeof line, "%04x: ea        nop\n", address + static_cast<uint32_t>(i));
        out += line;
    }
    return out;
}

// Eight decoded lines plus 24 nops make the 32 lines a plain 'a' prints in these cases. That is
// why the listing that follows it starts at 0xC026 (0xC00E + 24).
const std::string kFamicomReset =
    "c000: 78        sei\n"
    "c001: d8        cld\n"
    "c002: a2 ff     ldx #$FF\n"
    "c004: 9a        txs\n"
    "c005: ad 02 20  lda $2002\n"
    "c008: 10 fb     bpl $C005\n"
    "c00a: 4c 00 c0  jmp $C000\n"
    "c00d: 02        .db $02\n" +
    nops(0xC00E, 24);

// Labels are image offsets, operands as encoded, branches land on labels.
const std::string kPcEngineReset =
    "0000: 78        sei\n"
    "0001: d4        csh\n"
    "0002: a9 ff     lda #$FF\n"
    "0004: 53 01     tam #$01\n"
    "0006: 73 00 20 01 20 ff 1f  tii $2000,$2001,$1FFF\n"
    "000d: 03 05     st0 #$05\n"
    "000f: 33        .db $33\n"
    "0010: 8f 12 ed  bbs0 $12,$0000\n"
    "0013: 85 12     sta $12\n"
    "0015: 80 e9     bra $0000\n" +
    nops(0x17, 22);

// keeps_case: the program takes file names as typed (the Linux one); the
// Windows one lowers them, and its file system finds them either way.
std::vector<SessionCase> session_cases(bool keeps_case) {
    // Three bytes of the pattern from offset 0x10. This is what a 3-byte write sends from
    // data.bin, which holds eight, and all that Short.bin holds, so 'w fffe 10 Short.bin' writes
    // only 3.
    const std::string file_data = pattern_image(0x40).substr(0x10, 3);
    // Lowers A-Z for a program that does not keep case, so the names in the expected output and in
    // files_after match what it prints and creates.
    const auto typed = [keeps_case](std::string name) {
        if (!keeps_case)
            for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return name;
    };
    // In DumpForms, 'd' alone gives dump(0, 0x100) and 'd 8000' gives dump(0x8000, 0x100), so the
    // address defaults to 0 and the length to 0x100; 'D 0X10 2' expects the same as 'd 10 2'. In
    // DisassembleFromResetAndGoOn, the empty line prints nothing and the next 'A' goes on at
    // 0xC046, while the 'a' after 'd c000 1' lists from reset again.
    return {
        {"StartUpSelectsAndInitialises", kFamicomOnE, "q\n", session(kFamicomInit, {}),
         famicom_init_sector()},
        {"PcEngineStartUp", {{'E', Drive::pc_engine}}, "q\n", session(kPcEngineInit, {}),
         pc_engine_init_sector()},
        {"NoDeviceIsSilentAtStart", {}, "q\n", session("", {})},
        {"HelpAndIgnoredWords", kFamicomOnE,
         "h\n?\n\n \t \nhelp\nquit\nHELP me\ndd\nini\ndox\nq now\nd\n",
         session(kFamicomInit, {kHelpText, kHelpText, "", "", "invalid command\n", "invalid command\n",
                                "invalid command\n", "invalid command\n", "invalid command\n",
                                "invalid command\n"})},
        {"EndOfInputEndsLikeQuit", kFamicomOnE, "d 0 1", session(kFamicomInit, {dump(0, 1)})},
        {"InitForms", {{'E', Drive::famicom}, {'F', Drive::pc_engine}},
         "init\nINIT F:\ninit g\ninitialize\ninit e x y z\nlist all\nlisten\n",
         session(kFamicomInit, {kFamicomInit, kPcEngineInit, "init error,not find dump device\n",
                                kFamicomInit, kFamicomInit,
                                "Find E: NV4_PCB02_FW0102\nFind F: HX8_PCB02_FW0102\n",
                                "Find E: NV4_PCB02_FW0102\nFind F: HX8_PCB02_FW0102\n"}),
         famicom_init_sector()},
        {"InitWithLowerCaseLetterNamesLowerCaseFiles", kFamicomOnE, "init e\nw 8000 5a\n",
         session(kFamicomInit, {kFamicomInit, "write 5A to 8000\n"}), famicom_write_sector(0x8000, 0x5A)},
        {"DoWordCount", kFamicomOnE, "do\ndo a.lua b\nDO\n",
         session(kFamicomInit, {"invalid parameter\n", "invalid parameter\n", "invalid parameter\n"})},
        {"ScanStopsAtFirstDumperDrive",
         {{'E', Drive::famicom}, {'D', Drive::unknown_record}, {'B', Drive::no_identification}},
         "d 0 1\ninit e\nd 0 1\ninit d\nd 0 1\nlist\n",
         session("", {kNotInitialised + "dump error,nothing read\n", kFamicomInit, dump(0, 1),
                      "init error,not find dump device\n", kNotInitialised + "dump error,nothing read\n",
                      "Find D: SOMETHING_ELSE_1\nFind E: NV4_PCB02_FW0102\n"})},
        {"OnlyRemovableDrivesCount",
         {{'D', Drive::famicom, "fixed"}, {'E', Drive::famicom, "cdrom"}, {'F', Drive::famicom, "remote"},
          {'G', Drive::famicom, "ramdisk"}, {'H', Drive::pc_engine}},
         "init d\ninit e\nlist\n",
         session(kPcEngineInit, {"init error,not find dump device\n", "init error,not find dump device\n",
                                 "Find H: HX8_PCB02_FW0102\n"})},
        {"FailedSelectionKeepsTheDevice", kFamicomOnE, "init z\nw 1 2\n",
         session(kFamicomInit, {"init error,not find dump device\n", "write 02 to 0001\n"}),
         famicom_write_sector(1, 2)},
        {"RecordPrintsUpToItsFirstZero", {{'E', Drive::record_ends_at_12}}, "list\n",
         session("Init NV4_PCB02_FW OK\n", {"Find E: NV4_PCB02_FW\n"})},
        {"DumpForms", kFamicomOnE, "d\nd 8000\nd 8008 20\nd fff0 20\nd 10000 10\nd 0 11\nd 0 0\nD 0X10 2\n",
         session(kFamicomInit, {dump(0, 0x100), dump(0x8000, 0x100), dump(0x8008, 0x20),
                                dump(0xFFF0, 0x20),
                                dump(0x10000, 0x10), dump(0, 0x11), "", dump(0x10, 2)})},
        {"DumpEndsWhereTheImageEnds", kFamicomOnE, "d 10ff8 20\nd 11000 10\nd -200 10\n",
         session(kFamicomInit, {dump(0x10FF8, 8), "dump error,nothing read\n", "dump error,read device failed\n"})},
        {"DumpWithoutDeviceShowsNothingStale", {}, "d\nd 0 10 x.bin\n",
         session("", {kNotInitialised + "dump error,nothing read\n",
                      kNotInitialised + "dump error,nothing read,file(x.bin) not written\n"}),
         std::nullopt, {}, {{"x.bin", std::nullopt}}},
        {"DumpReadFailure", {{'E', Drive::missing_image}}, "d\nd 0 10 x.bin\n",
         session(kFamicomInit, {"dump error,read device failed\n", "dump error,read device failed\n"}),
         std::nullopt, {{"x.bin", std::string("keep")}}, {{"x.bin", std::string("keep")}}},
        {"DumpSaves", kFamicomOnE,
         "d 8000 4000 prg.bin\nd 0 100 OUT.BIN\nd 0 0 empty.bin\nd 10f00 200 tail.bin\n"
         "d 11000 10 keep.bin\nd 0 -1 all.bin\n",
         session(kFamicomInit, {"write 4000(crc:%PRG%) bytes to file(prg.bin)\n",
                                "write 0100(crc:%OUT%) bytes to file(" + typed("OUT.BIN") + ")\n",
                                "write 0000(crc:00000000) bytes to file(empty.bin)\n",
                                "write 0100(crc:%TAIL%) bytes to file(tail.bin)\n",
                                "dump error,nothing read,file(keep.bin) not written\n",
                                "write 10000(crc:%ALL%) bytes to file(all.bin)\n"}),
         std::nullopt, {{"keep.bin", std::string("old")}},
         {{"prg.bin", image_bytes(0x8000, 0x4000)}, {typed("OUT.BIN"), image_bytes(0, 0x100)},
          {"empty.bin", std::string()}, {"tail.bin", image_bytes(0x10F00, 0x100)},
          {"keep.bin", std::string("old")}, {"all.bin", image_bytes(0, 0x10000)}}},
        {"DumpToUncreatableFile", kFamicomOnE, "d 0 10 no-such-folder/x.bin\nd 0 10 .\nd 0 10 x.bin/\n",
         session(kFamicomInit, {"dump error,create file(no-such-folder/x.bin) failed\n",
                                "dump error,create file(.) failed\n", "dump error,create file(x.bin/) failed\n"}),
         std::nullopt, {}, {{"x.bin", std::nullopt}}},
        {"WriteByte", kFamicomOnE, "w 8000 1ff\nw 7 5\nw 0 -1\n",
         session(kFamicomInit, {"write FF to 8000\n", "write 05 to 0007\n", "write FF to 0000\n"}),
         famicom_write_sector(0, 0xFF)},
        {"WriteByteToPcEngine", {{'E', Drive::pc_engine}}, "w 12345 a5\n",
         session(kPcEngineInit, {"write A5 to 12345\n"}), pc_engine_write_sector(0x12345, 0xA5)},
        {"WriteUsage", kFamicomOnE, "w\nw 8000\n", session(kFamicomInit, {kWriteUsage, kWriteUsage}),
         famicom_init_sector()},
        {"WriteFiles", kFamicomOnE, "w 8000 3 data.bin\n",
         session(kFamicomInit, {"write 0003 bytes to cartridge to 8000 from data.bin\n"}),
         sectors(famicom_write_sector, 0x8000, file_data), {{"data.bin", pattern_image(0x40).substr(0x10, 8)}}},
        // A file that cannot be read sends nothing: the command file keeps
        // the short file's write.
        {"WriteShortAndUnreadableFiles", kFamicomOnE,
         "w fffe 10 Short.bin\nw 8000 4000 missing.bin\nw 8000 10 .\n",
         session(kFamicomInit, {"write 0003 bytes to cartridge to FFFE from " + typed("Short.bin") + "\n",
                                "write error,read file(missing.bin) failed\n", "write error,read file(.) failed\n"}),
         sectors(famicom_write_sector, 0xFFFE, file_data), {{"Short.bin", file_data}}},
        // A number word without a hex digit is a typo, not 0: nothing is
        // sent or saved. Digits then other characters keep their reading.
        {"WordsWithoutDigitsAreRefused", kFamicomOnE,
         "w 6000 zz\nw zz 5\nw 6000 - data.bin\nd zz\nd 0 0x\nd 0 zz out.bin\na zz\nd 8000 2zz\n",
         session(kFamicomInit, {"invalid parameter\n", "invalid parameter\n", "invalid parameter\n",
                                "invalid parameter\n", "", "invalid parameter\n", "invalid parameter\n",
                                dump(0x8000, 2)}),
         famicom_init_sector(), {{"data.bin", file_data}}, {{"out.bin", std::nullopt}}},
        {"WritesTheDeviceRefuses", {{'E', Drive::refuses_commands}}, "w 8000 5a\nw 8000 3 data.bin\nd 8000 2\n",
         session(kFamicomInit, {"write 5A to 8000\nwrite error,device did not take the command\n",
                                "write 0003 bytes to cartridge to 8000 from data.bin\n"
                                "write error,device did not take the command\n",
                                dump(0x8000, 2)}),
         std::nullopt, {{"data.bin", file_data}}},
        {"FileNamesAsTyped", kFamicomOnE, "W 8000 3 Game.BIN\nD 8000 2 Out.Bin\nDO Up.Lua\n",
         session(kFamicomInit, {"write 0003 bytes to cartridge to 8000 from " + typed("Game.BIN") + "\n",
                                "write 0002(crc:%TWO%) bytes to file(" + typed("Out.Bin") + ")\n", "up\n"}),
         sectors(famicom_write_sector, 0x8000, file_data),
         {{"Game.BIN", file_data}, {"Up.Lua", std::string("print('up')")}},
         {{typed("Out.Bin"), image_bytes(0x8000, 2)}}},
        {"WriteWithoutDevice", {}, "w 8000 1\nw 0 10 data.bin\n",
         session("", {"write 01 to 8000\n" + kNotInitialised,
                      "write 0003 bytes to cartridge to 0000 from data.bin\n" + kNotInitialised}),
         std::nullopt, {{"data.bin", file_data}}},
        {"DisassembleFromResetAndGoOn", {{'E', Drive::famicom_code}}, "a\na\n\nA\nd c000 1\na\n",
         session(kFamicomInit, {kFamicomReset, nops(0xC026, 32), "", nops(0xC046, 32),
                                "c000: 78 \n", kFamicomReset})},
        {"DisassembleAddressToTheImageEnd", {{'E', Drive::famicom_code}}, "a c008 3\na fff0\na\n",
         session(kFamicomInit, {"c008: 10 fb     bpl $C005\nc00a: 4c 00 c0  jmp $C000\nc00d: 02        .db $02\n" +
                                    nops(0xC00E, 29),
                                nops(0xFFF0, 12) + "fffc: 00        brk\nfffd: c0 ea     cpy #$EA\nffff: ea        nop\n",
                                "dump error,nothing read\n"})},
        // Where the image ends inside an instruction, what is there is shown
        // as data; the next "a" finds nothing.
        {"DisassembleOnPcEngine", {{'E', Drive::pc_engine_code}}, "a\na 1ffc\na\na\na 0x0d\n",
         session(kPcEngineInit, {kPcEngineReset, "1ffc: ea        nop\n1ffd: ea        nop\n1ffe: 00        brk\n",
                                 "1fff: e0        .db $E0\n", "dump error,nothing read\n", kPcEngineReset.substr(kPcEngineReset.find("000d:")) + nops(0x2D, 5)})},
        // The pattern's vector 0x1811 lies where nothing is mapped at power-on.
        {"DisassemblePcEngineResetOutsideBankZero", {{'E', Drive::pc_engine}}, "a\n",
         session(kPcEngineInit, {"dump error,reset vector 1811 outside bank 0\n"})},
        {"DisassemblerKeepsTheSelectedModelAfterList", {{'E', Drive::famicom_code}, {'F', Drive::pc_engine_code}},
         "list\na\n",
         session(kFamicomInit, {"Find E: NV4_PCB02_FW0102\nFind F: HX8_PCB02_FW0102\n", kFamicomReset})},
        {"DisassembleReadFailure", {{'E', Drive::missing_image}}, "a\na 8000\na\n",
         session(kFamicomInit, {"dump error,read device failed\n", "dump error,read device failed\n",
                                "dump error,read device failed\n"})},
        {"DisassembleWithoutDevice", {}, "a\na 8000\n", session("", {kNotInitialised, kNotInitialised})},
        {"OverlongLinesAndWordsRunNothing", kFamicomOnE,
         "d 0 1 " + std::string(1100, 'x') + " d 0 2\nd 0 10 " + std::string(260, 'y') + "\nd 0 1\n" +
             "d 0 1 " + std::string(1017, 'z') + "\n",
         session(kFamicomInit, {"invalid command,line too long\n", "invalid command,word too long\n",
                                dump(0, 1), "invalid command,word too long\n"})},
    };
}

// Placeholders for CRCs the test computes instead of spelling out.
std::string fill_crcs(std::string text) {
    // Each placeholder names the image range whose CRC the saved file should carry; the empty
    // file's crc:00000000 is spelled out in its case.
    const struct {
        const char* name;
        uint32_t address, length;
    } crcs[] = {{"%PRG%", 0x8000, 0x4000}, {"%OUT%", 0, 0x100},     {"%TAIL%", 0x10F00, 0x100},
                {"%ALL%", 0, 0x10000},    {"%TWO%", 0x8000, 2}};
    // Only the first occurrence of each placeholder is replaced, and each appears at most once in
    // the expected outputs.
    for (const auto& c : crcs) {
        const size_t at = text.find(c.name);
        if (at == std::string::npos) continue;
        const uint32_t crc = crc32_bitwise(image_bytes(c.address, c.length));
        char digits[16];
        // Eight uppercase hex digits, the form the program prints after 'crc:'.
        std::snprintf(digits, sizeof digits, "%08X", crc);
        text.replace(at, std::strlen(c.name), digits);
    }
    return text;
}

// Lays out one drive folder. Drive::famicom and pc_engine get an identification record and a
// pattern image of kImageSize bytes through make_device_drive.
void make_drive(const TempDir& folder, Drive kind) {
    switch (kind) {
    case Drive::famicom: make_device_drive(folder.path(), kFamicomRecord, kImageSize); break;
    case Drive::pc_engine: make_device_drive(folder.path(), kPcEngineRecord, kImageSize); break;
    case Drive::unknown_record: make_device_drive(folder.path(), "SOMETHING_ELSE_1", kImageSize); break;
    case Drive::record_ends_at_12:
        // A sixteen-byte record with a zero after 'NV4_PCB02_FW'. The explicit length keeps the
        // bytes after the zero, and the program is expected to print only up to it.
        make_device_drive(folder.path(), std::string("NV4_PCB02_FW\0abc", 16), kImageSize);
        break;
    // An image but no identification, so the scan does not take this drive as a dumper.
    case Drive::no_identification: write_file(folder.file("DUMP.ROM"), pattern_image(kImageSize)); break;
    // Identification without DUMP.ROM, so the device is found but every read fails.
    case Drive::missing_image: write_identification(folder.path(), kFamicomRecord); break;
    case Drive::refuses_commands:
        make_device_drive(folder.path(), kFamicomRecord, kImageSize);
        // CMD.CMD is made a folder after make_device_drive, so the command file cannot be written.
        make_folder(folder.file("CMD.CMD"));
        break;
    case Drive::famicom_code:
        write_identification(folder.path(), kFamicomRecord);
        write_file(folder.file("DUMP.ROM"), famicom_code_image());
        break;
    case Drive::pc_engine_code:
        write_identification(folder.path(), kPcEngineRecord);
        write_file(folder.file("DUMP.ROM"), pc_engine_code_image());
        break;
    }
}

// One session case bound to the program that runs it.
struct RunnerCase {
    std::shared_ptr<CaldrinRunner> runner;
    SessionCase session;
};

// The runner name comes first, so the same session case gets a distinct name for each program.
std::string name_of(const RunnerCase& c) { return c.runner->name() + "_" + c.session.name; }
// Names the case in test output instead of dumping its bytes.
void PrintTo(const RunnerCase& c, std::ostream* out) { *out << name_of(c); }

class ConsoleSession : public ::testing::TestWithParam<RunnerCase> {};

TEST_P(ConsoleSession, MatchesByteForByte) {
    const auto& [runner, c] = GetParam();
    TempDir work;
    // Each TempDir lives until the run ends. Holding them by unique_ptr lets the vector grow
    // without moving any TempDir.
    std::vector<std::unique_ptr<TempDir>> folders;
    std::vector<DriveFolder> drives;
    for (const DriveSpec& wanted : c.drives) {
        folders.push_back(std::make_unique<TempDir>());
        make_drive(*folders.back(), wanted.kind);
        drives.push_back({wanted.letter, folders.back()->path(), wanted.type});
    }
    for (const HostFile& f : c.files_before) write_file(work.file(f.name), *f.content);

    const ProgramResult result = runner->run(drives, c.input, work.path());
    // The command file checked is CMD.CMD on the first drive listed; with no drives, an empty path
    // is passed.
    expect_session(*runner, result, fill_crcs(c.expected_output),
                   drives.empty() ? "" : drives.front().path + "/CMD.CMD", c.command_file, work.path(),
                   c.files_after);
}

// Session cases are rebuilt for each runner because typed() depends on whether that program keeps
// file-name case.
std::vector<RunnerCase> all_cases() {
    std::vector<RunnerCase> cases;
    for (const auto& runner : available_runners())
        for (const SessionCase& c : session_cases(runner->keeps_file_name_case())) cases.push_back({runner, c});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Console, ConsoleSession, ::testing::ValuesIn(all_cases()),
                         test_cases::ByName());

// Runs the program directly with CALDRIN_DRIVES set. 'bogus' lacks '=', so it earns one stderr
// line, and the E entry after the ';' still gives a drive, so start-up and 'init' both print the
// Famicom init text.
TEST(ConsoleStart, MalformedDriveEntryIsReportedOnceAndIgnored) {
    TempDir drive;
    make_device_drive(drive.path(), kFamicomRecord, kImageSize);
    const ProgramResult result = run_program({CALDRIN_PROGRAM}, "init\nq\n",
                                             {{"CALDRIN_DRIVES", "bogus;E=" + drive.path()}});
    // Exit status 0: the bad entry does not stop start-up.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "CALDRIN_DRIVES entry \"bogus\" ignored: missing '=' (expected X=PATH or X:TYPE=PATH)\n");
    EXPECT_EQ(without_build_date(result.out), session(kFamicomInit, {kFamicomInit}));
}

// A file that opens but cannot be read (here a process's memory at
// address 0) sends nothing, as a missing one: an empty run would replace
// the command file.
TEST(ConsoleFiles, WriteFromAFileWhoseReadFailsSendsNothing) {
    TempDir drive;
    make_device_drive(drive.path(), kFamicomRecord, kImageSize);
    const ProgramResult result = run_program({CALDRIN_PROGRAM}, "w 6000 10 /proc/self/mem\nq\n",
                                             {{"CALDRIN_DRIVES", "E=" + drive.path()}});
    EXPECT_EQ(without_build_date(result.out),
              session(kFamicomInit, {"write error,read file(/proc/self/mem) failed\n"}));
    // The command file still holds only the start-up init sector, so nothing was sent for the
    // failed write.
    EXPECT_EQ(read_file(drive.file("CMD.CMD")), famicom_init_sector());
}

TEST(ConsoleStart, HelpDateIsTheBuildDateEveryTime) {
    // With no drives at all, only the help output matters.
    const ProgramResult result = run_program({CALDRIN_PROGRAM}, "h\n", {{"CALDRIN_DRIVES", ""}});
    const std::string marker = "(build:";
    const size_t first = result.out.find(marker);
    ASSERT_NE(first, std::string::npos);
    // Eleven characters, whose first three letters must be a month abbreviation and which ')' must
    // close, as checked next.
    const std::string date = result.out.substr(first + marker.size(), 11);
    EXPECT_EQ(result.out.substr(first + marker.size() + 11, 1), ")");
    EXPECT_NE(std::string("JanFebMarAprMayJunJulAugSepOctNovDec").find(date.substr(0, 3)), std::string::npos);
    // The same '(build:' plus date must appear again later in the output, so both places show one
    // date.
    EXPECT_NE(result.out.find(marker + date, first + 1), std::string::npos);
}

}  // namespace
