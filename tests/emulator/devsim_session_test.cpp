// The program driven at the mounted emulator as a user drives it: start-up
// selection, console commands and scripts, the saves compared with the
// cartridge image, and the program's answers to the device faults. Two of
// the sessions run against each program this build made (the Linux one, and
// the Windows one under Wine where present: its file calls reach the mount
// through Wine's own flags); the rest against the Linux program, since a
// Wine session costs seconds where a Linux one costs milliseconds.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "caldrin_runner.h"
#include "common/crc32.h"
#include "devsim_mount.h"
#include "files.h"
#include "test_images.h"

using namespace devsim_test;

// Every test below opens with this check, using the same label as the mount tests.
#define REQUIRE_FUSE() REQUIRE_FUSE_FOR("END-TO-END TEST")

namespace {

// Every runner the build made; a test looping over this runs one session per program.
std::vector<std::shared_ptr<CaldrinRunner>> every_program() { return available_runners(); }

// Keeps only the first runner, so these tests run once, against the Linux program.
std::vector<std::shared_ptr<CaldrinRunner>> linux_program() {
    auto all = available_runners();
    all.resize(1);  // the Linux program comes first
    return all;
}

// Expected first line of a session's output when the Famicom device is selected at start-up; the
// next constant is the same for a HuCard.
const std::string kFamicomInit = "Init NV4_PCB02_FWV1.0 OK\n";
const std::string kPcEngineInit = "Init HX8_PCB02_FWV1.0 OK\n";

// The normalised output and exit status of one program run; status stays -1 until the run sets it.
struct Session {
    std::string out;
    int status = -1;
};

// One program run on a fresh mount of image, with drive E: on the mount.
// Scripts are written to the working folder first.
Session run_session(CaldrinRunner& runner, DevsimMount& mount, const std::string& input,
                    const std::vector<std::pair<std::string, std::string>>& scripts = {}) {
    // Scripts go into the mount's work folder, which is also the program's working folder, so "do
    // name" finds them and the saves land beside them.
    for (const auto& [name, text] : scripts) write_file(mount.work() + "/" + name, text);
    // Maps drive E: to the mountpoint, which is where the program's device search is expected to
    // find the emulator.
    const ProgramResult r = runner.run({{'E', mount.mountpoint()}}, input, mount.work());
    EXPECT_FALSE(r.timed_out) << runner.name() << ": the program did not finish";
    Session s;
    s.out = runner.normalise(r.out);
    s.status = r.status;
    // A non-zero exit records a failure but still returns the session, so the caller's output
    // checks run as well.
    if (r.status != 0) ADD_FAILURE() << runner.name() << " exited with " << r.status << ": " << r.err;
    return s;
}

// Two uppercase hex digits per byte with no separators, so {0x0A, 0xFF} gives "0AFF", the form in
// which the scripts' read results are compared.
std::string upper_hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    // Two digits plus the terminating NUL.
    char digits[3];
    for (uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        text += digits;
    }
    return text;
}

// Rebuilds the line the program prints for a save, so a test can check the reported size and CRC
// against the bytes on disk.
std::string save_line(const std::vector<uint8_t>& bytes, const std::string& name) {
    char line[128];
    // %.4X pads the size to at least four uppercase hex digits, so 0x100 prints as 0100, while a
    // whole 0x10000 save prints as five digits, 10000.
    std::snprintf(line, sizeof line, "write %.4X(crc:%.8X) bytes to file(%s)\n", static_cast<unsigned>(bytes.size()),
                  static_cast<unsigned>(crc32(bytes.data(), bytes.size())), name.c_str());
    return line;
}

// Reads a saved file back from the work folder, where the program's dumps land.
std::vector<uint8_t> saved(const DevsimMount& m, const std::string& name) { return read_bytes(m.work() + "/" + name); }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The console lines that load an MMC1 register through its serial port.
std::string mmc1_console_load(const char* address, unsigned value) {
    std::string lines;
    // Five writes to the same address carry the value's bits from bit 0 up, each as 0 or 1; value
    // 5 gives 1, 0, 1, 0, 0.
    for (int bit = 0; bit < 5; ++bit) lines += "w " + std::string(address) + " " + std::to_string((value >> bit) & 1) + "\n";
    return lines;
}

// Does the same serial loads through fd_CpuWriteInt, then prints 0x100 bytes from each 4 KiB CHR
// half and from 0x8000 as hex text.
const char kMmc1Script[] = R"(-- PRG and CHR banks through the MMC1 serial port
local function load(address, value)
  for i = 0, 4 do
    fd_CpuWriteInt(address, math.floor(value / 2 ^ i) % 2)
  end
end
load(0x8000, 0x1C)  -- 4 KiB CHR banks, PRG bank switched at 0x8000
load(0xA000, 9)
load(0xC000, 3)
load(0xE000, 6)
local c0, chr0 = fd_PpuReadAscii(0x0000, 0x100)
local c1, chr1 = fd_PpuReadAscii(0x1000, 0x100)
local cp, prg = fd_CpuReadAscii(0x8000, 0x100)
print("chr0 " .. chr0)
print("chr1 " .. chr1)
print("prg " .. prg)
)";

}  // namespace

TEST(DevsimSession, Mmc1BanksByConsoleAndScript) {
    REQUIRE_FUSE();
    for (const auto& runner : every_program()) {
        SCOPED_TRACE(runner->name());
        DevsimMount m(make_ines(1, 256, 128), "mmc1.nes");
        ASSERT_TRUE(m.ok()) << m.error();
        // The console loads 5 into 0xE000 before the dumps, and the script runs only after both
        // dumps are saved.
        const Session s = run_session(*runner, m,
                                      "list\n" + mmc1_console_load("e000", 5) + "d 8000 4000 bank5.bin\nd c000 4000 last.bin\n"
                                          "do mmc1.lua\nq\n",
                                      {{"mmc1.lua", kMmc1Script}});
        // rfind(..., 0) == 0: the output must begin with the init line.
        EXPECT_EQ(s.out.rfind(kFamicomInit, 0), 0u) << s.out;
        EXPECT_TRUE(contains(s.out, "-Find E: NV4_PCB02_FWV1.0\n")) << s.out;
        // 0x8000 shows bank 5, and 0xC000 the last bank, 15 = 256 KiB / 16 KiB - 1.
        EXPECT_EQ(saved(m, "bank5.bin"), prg_bytes(5 * 0x4000, 0x4000));
        // The size and CRC the program printed must match the saved bytes.
        EXPECT_TRUE(contains(s.out, save_line(prg_bytes(5 * 0x4000, 0x4000), "bank5.bin"))) << s.out;
        EXPECT_EQ(saved(m, "last.bin"), prg_bytes(15 * 0x4000, 0x4000));
        // The script's CHR values 9 and 3 count in 4 KiB units and its PRG value 6 in 16 KiB
        // units.
        EXPECT_TRUE(contains(s.out, "chr0 " + upper_hex(chr_bytes(9 * 0x1000, 0x100)) + "\n")) << s.out;
        EXPECT_TRUE(contains(s.out, "chr1 " + upper_hex(chr_bytes(3 * 0x1000, 0x100)) + "\n")) << s.out;
        EXPECT_TRUE(contains(s.out, "prg " + upper_hex(prg_bytes(6 * 0x4000, 0x100)) + "\n")) << s.out;
    }
}

TEST(DevsimSession, WholeAddressSpaceSave) {
    REQUIRE_FUSE();
    for (const auto& runner : linux_program()) {
        SCOPED_TRACE(runner->name());
        DevsimMount m(make_ines(4, 128, 128, true), "mmc3.nes");
        ASSERT_TRUE(m.ok()) << m.error();
        // The RAM is enabled and given a byte, so all four regions show.
        const Session s = run_session(*runner, m, "w a001 80\nw 6001 a5\nd 0 10000 all.bin\nq\n");
        // The expected 64 KiB is built as CHR 0x0000-0x1FFF, then 0xFF up to 0x6000, then zeroed
        // RAM up to 0x8000 with 0xA5 at 0x6001.
        std::vector<uint8_t> want = chr_bytes(0, 0x2000);
        want.resize(0x6000, 0xFF);
        want.resize(0x8000, 0x00);
        want[0x6001] = 0xA5;
        // Then four 8 KiB PRG windows at power-on: banks 0, 1, 14 and 15 of the 16 in 128 KiB.
        for (uint32_t bank : {0u, 1u, 14u, 15u}) {
            const auto b = prg_bytes(bank * 0x2000, 0x2000);
            want.insert(want.end(), b.begin(), b.end());
        }
        EXPECT_EQ(saved(m, "all.bin"), want);
        // The printed size is 10000, five digits, for this 0x10000-byte save.
        EXPECT_TRUE(contains(s.out, save_line(want, "all.bin"))) << s.out;
    }
}

TEST(DevsimSession, DiscreteBoardBankSwitchMeetsTheBusConflict) {
    REQUIRE_FUSE();
    for (const auto& runner : linux_program()) {
        SCOPED_TRACE(runner->name());
        DevsimMount m(make_ines(2, 128, 0), "uxrom.nes");
        ASSERT_TRUE(m.ok()) << m.error();
        // 0xFF written where the ROM holds 3 latches 3.
        run_session(*runner, m, "w ff03 ff\nd 8000 4000 b3.bin\nw ff00 5\nd 8000 100 b0.bin\nq\n");
        EXPECT_EQ(saved(m, "b3.bin"), prg_bytes(3 * 0x4000, 0x4000));
        EXPECT_EQ(saved(m, "b0.bin"), prg_bytes(0, 0x100));
    }
}

TEST(DevsimSession, Mmc5RegistersBelow0x8000AndItsRam) {
    REQUIRE_FUSE();
    for (const auto& runner : linux_program()) {
        SCOPED_TRACE(runner->name());
        DevsimMount m(make_nes2(5, 512, 256, {0, 0, 0x8000}), "mmc5.nes");
        ASSERT_TRUE(m.ok()) << m.error();
        // 0x5114 and 0x5120 set banks that count in 8 KiB PRG and 1 KiB CHR units (5 * 0x2000,
        // 0x2A * 0x400).
        run_session(*runner, m,
                    "w 5114 85\nw 5101 3\nw 5120 2a\nd 8000 2000 prg.bin\nd 0 400 chr.bin\n"
                    "w 5102 2\nw 5103 1\nw 5113 2\nw 7fff c3\nw 5113 0\nd 7fff 1 ram0.bin\nw 5113 2\n"
                    "d 7fff 1 ram2.bin\nq\n");
        EXPECT_EQ(saved(m, "prg.bin"), prg_bytes(5 * 0x2000, 0x2000));
        EXPECT_EQ(saved(m, "chr.bin"), chr_bytes(0x2A * 0x400, 0x400));
        EXPECT_EQ(saved(m, "ram0.bin"), std::vector<uint8_t>{0x00});
        EXPECT_EQ(saved(m, "ram2.bin"), std::vector<uint8_t>{0xC3});
    }
}

TEST(DevsimSession, ChipRamBehindPortsAndKeys) {
    REQUIRE_FUSE();
    for (const auto& runner : linux_program()) {
        SCOPED_TRACE(runner->name());
        // Namco 163: each read of the data port moves the auto-incrementing
        // address on, so a dump of three bytes there reads three RAM cells.
        DevsimMount n163(make_ines(19, 128, 128, true), "n163.nes");
        ASSERT_TRUE(n163.ok()) << n163.error();
        // The second 0x80 written to 0xF800 resets the port's address to the first cell before the
        // dump reads the three cells back.
        run_session(*runner, n163, "w f800 80\nw 4800 11\nw 4800 22\nw 4800 33\nw f800 80\nd 4800 3 chip.bin\nq\n");
        EXPECT_EQ(saved(n163, "chip.bin"), (std::vector<uint8_t>{0x11, 0x22, 0x33}));

        // X1-017: RAM behind its key, and 0 (not open bus) once locked.
        DevsimMount x1(make_ines(82, 128, 128, true), "x1017.nes");
        ASSERT_TRUE(x1.ok()) << x1.error();
        // 0xCA written to 0x7EF7 opens the RAM; the 0 written there afterwards closes it again
        // before the second dump.
        run_session(*runner, x1, "w 7ef7 ca\nw 6000 5a\nd 6000 1 ram.bin\nw 7ef7 0\nd 6000 1 locked.bin\nq\n");
        EXPECT_EQ(saved(x1, "ram.bin"), std::vector<uint8_t>{0x5A});
        EXPECT_EQ(saved(x1, "locked.bin"), std::vector<uint8_t>{0x00});
    }
}

TEST(DevsimSession, Mmc2LatchesSwitchInTheMiddleOfADump) {
    REQUIRE_FUSE();
    for (const auto& runner : linux_program()) {
        SCOPED_TRACE(runner->name());
        DevsimMount m(make_ines(9, 128, 128), "mmc2.nes");
        ASSERT_TRUE(m.ok()) << m.error();
        // Latch 0 holds FE: bank 2 until the read of 0x0FD8 turns it to FD
        // (bank 1), until 0x0FE8 turns it back.
        run_session(*runner, m, "w b000 1\nw c000 2\nd 0 1000 mixed.bin\nw b000 2\nd 0 1000 same.bin\nq\n");
        // The first 0xFD9 bytes (0x000-0xFD8) come from bank 2, so the byte at 0x0FD8 is still
        // read from the old bank. Then 0x10 bytes come from bank 1 and 0x17 from bank 2: 0xFD9 +
        // 0x10 + 0x17 = 0x1000.
        std::vector<uint8_t> mixed = chr_bytes(2 * 0x1000, 0xFD9);
        const auto middle = chr_bytes(1 * 0x1000 + 0xFD9, 0x10);
        const auto end = chr_bytes(2 * 0x1000 + 0xFE9, 0x17);
        mixed.insert(mixed.end(), middle.begin(), middle.end());
        mixed.insert(mixed.end(), end.begin(), end.end());
        EXPECT_EQ(saved(m, "mixed.bin"), mixed);
        // With both registers at bank 2, the latch switching makes no difference to the bytes.
        EXPECT_EQ(saved(m, "same.bin"), chr_bytes(2 * 0x1000, 0x1000));
    }
}

TEST(DevsimSession, RamAndVideoRomTests) {
    REQUIRE_FUSE();
    // Prints the results of the two checks on one line, so each case's expectations are a single
    // string.
    const char* script = "print('sram ' .. fd_CheckSRAM() .. ' vrom ' .. fd_CheckVROM())\n";
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        const char* cart;
        std::vector<std::string> options;
        std::string want;
    } cases[] = {
        {"CHR RAM and battery RAM", make_ines(0, 32, 0, true), "a.nes", {}, "sram 1 vrom 0\n"},
        {"CHR ROM, no RAM", make_ines(0, 32, 8), "b.nes", {}, "sram 0 vrom 1\n"},
        {"CHR ROM, RAM by option", make_ines(3, 32, 32), "c.nes", {"--prg-ram"}, "sram 1 vrom 1\n"},
        {"HuCard", make_hucard(256), "d.pce", {}, "sram 0 vrom 1\n"},
    };
    for (const auto& runner : linux_program()) {
        for (const Case& k : cases) {
            SCOPED_TRACE(runner->name() + ": " + k.name);
            DevsimMount m(k.image, k.cart, k.options);
            ASSERT_TRUE(m.ok()) << m.error();
            const Session s = run_session(*runner, m, "do t.lua\nq\n", {{"t.lua", script}});
            // Script output shows in the program's output behind a leading "-".
            EXPECT_TRUE(contains(s.out, "-" + k.want)) << s.out;
        }
        SCOPED_TRACE(runner->name() + ": MMC3 RAM enable");
        DevsimMount m(make_ines(4, 128, 128, true), "mmc3.nes");
        ASSERT_TRUE(m.ok()) << m.error();
        const Session s = run_session(*runner, m, "do t.lua\nw a001 80\ndo t.lua\nq\n", {{"t.lua", script}});
        // The MMC3's RAM tests as absent until 0x80 goes to 0xA001, then as present.
        EXPECT_TRUE(contains(s.out, "-sram 0 vrom 1\n-write 80 to A001\n-sram 1 vrom 1\n")) << s.out;
    }
}

TEST(DevsimSession, PcEngineCardWithBankPort) {
    REQUIRE_FUSE();
    for (const auto& runner : linux_program()) {
        SCOPED_TRACE(runner->name());
        DevsimMount m(make_hucard(2560), "sf2.pce");
        ASSERT_TRUE(m.ok()) << m.error();
        // The bytes shown at 0x80000 change after the write to 0x1FF2, while the dump at 0 still
        // reads the card's start.
        const Session s = run_session(*runner, m, "d 80000 2000 b0.bin\nw 1ff2 0\nd 80000 2000 b2.bin\nd 0 100 low.bin\nq\n");
        EXPECT_EQ(s.out.rfind(kPcEngineInit, 0), 0u) << s.out;
        EXPECT_EQ(saved(m, "b0.bin"), hucard_bytes(0x80000, 0x2000));
        // After the port write, 0x80000 reads the card at 0x80000 + 2 * 0x80000 = 0x180000.
        EXPECT_EQ(saved(m, "b2.bin"), hucard_bytes(0x80000 + 2 * 0x80000, 0x2000));
        EXPECT_EQ(saved(m, "low.bin"), hucard_bytes(0, 0x100));
    }
}

TEST(DevsimSession, ReadOnlyCommandFile) {
    REQUIRE_FUSE();
    for (const auto& runner : linux_program()) {
        SCOPED_TRACE(runner->name());
        DevsimMount m(make_ines(0, 32, 0, true), "nrom.nes", {"--read-only"});
        ASSERT_TRUE(m.ok()) << m.error();
        const Session s = run_session(*runner, m, "w 6000 5a\nd 6000 10 ram.bin\nq\n");
        EXPECT_EQ(s.out.rfind(kFamicomInit, 0), 0u) << "selection does not depend on the init arriving\n" << s.out;
        // The program still reports the write even though the send fails with EACCES.
        EXPECT_TRUE(contains(s.out, "-write 5A to 6000\n")) << s.out;
        EXPECT_EQ(saved(m, "ram.bin"), std::vector<uint8_t>(0x10, 0x00)) << "the write never reached the device";
    }
}

TEST(DevsimSession, FailingReadsSaveNothing) {
    REQUIRE_FUSE();
    for (const auto& runner : linux_program()) {
        SCOPED_TRACE(runner->name());
        DevsimMount m(make_ines(0, 32, 8), "nrom.nes", {"--fail-reads"});
        ASSERT_TRUE(m.ok()) << m.error();
        const Session s = run_session(*runner, m, "d 8000 100 f.bin\nlist\nq\n");
        EXPECT_EQ(s.out.rfind(kFamicomInit, 0), 0u) << "the identification file still reads\n" << s.out;
        EXPECT_FALSE(contains(s.out, "bytes to file(f.bin)")) << "a failed read reported as a save\n" << s.out;
        // Either no file or an empty one counts as nothing saved.
        EXPECT_TRUE(!file_exists(m.work() + "/f.bin") || saved(m, "f.bin").empty()) << "bytes saved from a failed read";
        EXPECT_TRUE(contains(s.out, "-Find E: NV4_PCB02_FWV1.0\n")) << "the program goes on\n" << s.out;
    }
}

TEST(DevsimSession, EjectedDeviceNeverYieldsStaleBytes) {
    REQUIRE_FUSE();
    for (const auto& runner : every_program()) {
        SCOPED_TRACE(runner->name());
        DevsimMount m(make_ines(0, 32, 8), "nrom.nes", {"--eject-after", "2"});
        ASSERT_TRUE(m.ok()) << m.error();
        const Session s =
            run_session(*runner, m, "d 8000 100 a.bin\nd c000 100 b.bin\nd 8000 100 c.bin\nlist\ninit\nq\n");
        EXPECT_EQ(saved(m, "a.bin"), prg_bytes(0, 0x100));
        // 0xC000 on a 32 KiB NROM image shows PRG offset 0x4000.
        EXPECT_EQ(saved(m, "b.bin"), prg_bytes(0x4000, 0x100));
        EXPECT_FALSE(contains(s.out, "bytes to file(c.bin)")) << s.out;
        EXPECT_TRUE(!file_exists(m.work() + "/c.bin") || saved(m, "c.bin").empty())
            << "the third read came after the device was pulled out";
        EXPECT_FALSE(contains(s.out, "Find E:")) << s.out;
        // init must report the device as missing rather than reuse the earlier selection.
        EXPECT_TRUE(contains(s.out, "-init error,not find dump device\n")) << s.out;
    }
}
