/*
 * Builds the expected pieces of a script session and runs one case. The pieces are the start-up
 * text, console error messages, the pattern image a cartridge drive holds, block-read lines and
 * the Famicom write sectors a script should cause. run_script_case makes a temporary working
 * folder and drive folder, writes the identification record and DUMP.ROM for the case's cartridge,
 * mounts the drive as E and seeds the working folder with files_before. It then runs the program
 * through the case's runner and hands the result, with the drive's CMD.CMD path, to
 * expect_session. on_every_runner pairs every case with every available runner, so each table runs
 * on each build.
 */
#include "script_session.h"

#include <gtest/gtest.h>

#include "drive_folder.h"
#include "files.h"
#include "temp_dir.h"

const std::string kRamTestPattern = bytes({0x03, 0x05, 0x07, 0x09, 0x00, 0x01, 0x08, 0x02, 0x03, 0x04});

namespace {

// "执行脚本出错：" in GBK.
const std::string kScriptErrorGbk = "\xD6\xB4\xD0\xD0\xBD\xC5\xB1\xBE\xB3\xF6\xB4\xED\xA3\xBA";

}  // namespace

std::string session(Cartridge cartridge, const std::vector<std::string>& outputs) {
    std::string start;
    // Only pc_engine gets kPcEngineInit. famicom and famicom_ram share kFamicomInit, and none
    // leaves the start text empty.
    if (cartridge == Cartridge::pc_engine) start = kPcEngineInit;
    else if (cartridge != Cartridge::none) start = kFamicomInit;
    return session_output(start, outputs);
}

std::string script_error(const std::string& text) { return kScriptErrorGbk + "\r\n" + text + "\r\n"; }

std::string argument_error(const std::string& script, int line, int argument,
                           const std::string& function, const std::string& detail) {
    return script_error(script + ":" + std::to_string(line) + ": bad argument #" +
                        std::to_string(argument) + " to '" + function + "' (" + detail + ")");
}

std::string cartridge_image(Cartridge cartridge) {
    std::string image = pattern_image(kImageSize);
    if (cartridge == Cartridge::famicom_ram) {
        // The RAM test pattern overwrites the pattern bytes at offsets 0 and 0x6000. The other
        // cartridges keep the plain pattern.
        image.replace(0x0000, kRamTestPattern.size(), kRamTestPattern);
        image.replace(0x6000, kRamTestPattern.size(), kRamTestPattern);
    }
    return image;
}

uint8_t image_byte(uint32_t address) {
    // Builds an image only address + 1 bytes long. Each byte depends on its own offset alone, so
    // the byte matches the full image: address 0x100 gives (0x700 + 1) & 0xFF = 0x01.
    return static_cast<uint8_t>(pattern_image(address + 1)[address]);
}


std::string block_read_line(uint32_t address, uint32_t length) {
    const std::string image = pattern_image(kImageSize);
    // An address past the image gives no bytes at all. Otherwise substr cuts the length short at
    // the end of the image.
    const std::string data = address < image.size() ? image.substr(address, length) : std::string();
    // The CRC is cast to int32_t so it prints as the signed number a script receives; a CRC with
    // bit 31 set prints negative.
    return std::to_string(static_cast<int32_t>(crc32_bitwise(data))) + "\t" + upper_hex(data) + "\n";
}

uint32_t negative_crc_address() {
    const std::string image = pattern_image(kImageSize);
    // The loop has no end bound. It returns the first 16-byte block, starting at 0x8000 and
    // stepping by 16, whose CRC has bit 31 set.
    for (uint32_t address = 0x8000;; address += 16)
        if (crc32_bitwise(image.substr(address, 16)) & 0x80000000u) return address;
}

std::string famicom_sectors(uint32_t address, const std::string& data) {
    std::string out;
    for (size_t i = 0; i < data.size(); ++i)
        out += famicom_write_sector(address + static_cast<uint32_t>(i), static_cast<uint8_t>(data[i]));
    return out;
}

std::vector<RunnerCase> on_every_runner(const std::vector<ScriptCase>& cases) {
    std::vector<RunnerCase> all;
    for (const auto& runner : available_runners())
        for (const ScriptCase& c : cases) all.push_back({runner, c});
    return all;
}

// The runner's name and the case name are joined by '_', so the linux runner with a case named X
// gives "linux_X".
std::string name_of(const RunnerCase& c) { return c.runner->name() + "_" + c.script.name; }

void PrintTo(const RunnerCase& c, std::ostream* out) { *out << name_of(c); }

void run_script_case(const RunnerCase& rc) {
    const ScriptCase& c = rc.script;
    TempDir work;
    TempDir drive;
    std::vector<DriveFolder> drives;
    if (c.cartridge != Cartridge::none) {
        // The record written follows the cartridge: the PC Engine record for pc_engine, the
        // Famicom record for both Famicom kinds.
        write_identification(drive.path(),
                             c.cartridge == Cartridge::pc_engine ? kPcEngineRecord : kFamicomRecord);
        write_file(drive.file("DUMP.ROM"), cartridge_image(c.cartridge));
        // The drive is mounted only when there is a cartridge. With none, drives stays empty, yet
        // the drive folder's CMD.CMD path still goes to expect_session.
        drives.push_back({'E', drive.path()});
    }
    for (const HostFile& f : c.files_before) write_file(work.file(f.name), *f.content);

    const ProgramResult result = rc.runner->run(drives, c.input, work.path());
    expect_session(*rc.runner, result, c.expected_output, drive.file("CMD.CMD"), c.command_file,
                   work.path(), c.files_after);
}
