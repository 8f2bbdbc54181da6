// The emulator's command line: what it accepts, and the one line it gives
// for what it refuses.

#include <gtest/gtest.h>

#include <fstream>

#include "cli/mountpoint.h"
#include "cli/options.h"

using namespace devsim;

// One command line that uses every accepted form: a short flag, an option with its value as the
// next argument or after "=", flags that take no value, and "-o" feeding the FUSE option list. The
// two remaining words are taken as cartridge and then mount point.
TEST(DevsimOptions, Accepted) {
    Options o;
    ASSERT_EQ(parse_options({"-f", "--model", "pc-engine", "--record=ABC", "--prg-ram", "--read-only", "--fail-reads",
                             "--eject-after", "3", "--log", "/tmp/x.log", "-o", "allow_other", "cart.bin", "mnt"},
                            o),
              "");
    EXPECT_TRUE(o.foreground);
    EXPECT_EQ(o.model, Family::pc_engine);
    EXPECT_EQ(o.record, std::string("ABC"));
    EXPECT_TRUE(o.prg_ram && o.read_only && o.fail_reads);
    EXPECT_EQ(o.eject_after, 3u);
    EXPECT_EQ(o.log, "/tmp/x.log");
    EXPECT_EQ(o.fuse_options, std::vector<std::string>{"allow_other"});
    EXPECT_EQ(o.cart, "cart.bin");
    EXPECT_EQ(o.mountpoint, "mnt");

    // "--" ends the options, so a cartridge name that starts with a dash is taken as a name.
    ASSERT_EQ(parse_options({"--", "-odd.nes", "mnt"}, o), "");
    EXPECT_EQ(o.cart, "-odd.nes");
    // Sixteen bytes is the longest record accepted; seventeen is refused below.
    ASSERT_EQ(parse_options({"--record", "0123456789ABCDEF", "a.nes", "m"}, o), "");
    // --help is accepted on its own, without cartridge or mount point.
    ASSERT_EQ(parse_options({"--help"}, o), "");
    EXPECT_TRUE(o.help);
    ASSERT_EQ(parse_options({"--open-bus", "random", "a.nes", "m"}, o), "");
    EXPECT_EQ(o.open_bus, OpenBus::random);
}

// --usb gives the preset; a value given on its own wins wherever it stands.
TEST(DevsimOptions, TimingModel) {
    // The read latency, bandwidth and command latency that timing_of should derive from each
    // argument list.
    struct Case {
        std::vector<std::string> args;
        double read_ms, kbps, command_ms;
    } cases[] = {
        {{}, 0, 0, 0},
        {{"--usb"}, 1, 1000, 8},
        {{"--command-latency", "2.5", "--usb"}, 1, 1000, 2.5},
        {{"--usb", "--read-latency=0", "--bandwidth", "480"}, 0, 480, 8},
        {{"--bandwidth", ".5"}, 0, 0.5, 0},
    };
    for (const Case& k : cases) {
        Options o;
        std::vector<std::string> args = k.args;
        // Cartridge and mount point are appended after each case's options, so every list is a
        // full command line.
        args.insert(args.end(), {"a.nes", "m"});
        ASSERT_EQ(parse_options(args, o), "");
        // With no timing options everything is 0; --usb supplies 1 ms, 1000 KB/s and 8 ms. A value
        // given explicitly replaces only its own field, whether it comes before or after --usb.
        const TimingModel t = timing_of(o);
        EXPECT_EQ(t.read_latency_ms, k.read_ms);
        EXPECT_EQ(t.bandwidth_kbps, k.kbps);
        EXPECT_EQ(t.command_latency_ms, k.command_ms);
    }
    // --stats takes a file name as the following argument.
    Options o;
    ASSERT_EQ(parse_options({"--stats", "s.txt", "a.nes", "m"}, o), "");
    EXPECT_EQ(o.stats, "s.txt");
}

// Each refused command line yields exactly one line of text from parse_options, and that text is
// compared in full. Latencies must be plain numbers from 0 to 60000 ("1e3" is refused), and
// bandwidth must be above 0.
TEST(DevsimOptions, Refused) {
    struct Case {
        std::vector<std::string> args;
        const char* why;
    } cases[] = {
        {{}, "give a cartridge image and a mount point (see --help)"},
        {{"a.nes"}, "give a cartridge image and a mount point (see --help)"},
        {{"a.nes", "m", "x"}, "too many arguments: \"x\" (see --help)"},
        {{"--model", "snes", "a.nes", "m"}, "--model must be famicom or pc-engine, not \"snes\""},
        {{"a.nes", "m", "--model"}, "--model needs a value"},
        {{"--record", "0123456789ABCDEFG", "a.nes", "m"},
         "--record takes at most 16 bytes (\"0123456789ABCDEFG\" has 17)"},
        {{"--eject-after", "-1", "a.nes", "m"}, "--eject-after needs a count of reads, not \"-1\""},
        {{"--eject-after", "2x", "a.nes", "m"}, "--eject-after needs a count of reads, not \"2x\""},
        {{"--read-only=yes", "a.nes", "m"}, "--read-only takes no value"},
        {{"--bogus", "a.nes", "m"}, "unknown option --bogus (see --help)"},
        {{"--read-latency", "-1", "a.nes", "m"}, "--read-latency needs milliseconds from 0 to 60000, not \"-1\""},
        {{"--command-latency", "1e3", "a.nes", "m"},
         "--command-latency needs milliseconds from 0 to 60000, not \"1e3\""},
        {{"--read-latency", "60001", "a.nes", "m"},
         "--read-latency needs milliseconds from 0 to 60000, not \"60001\""},
        {{"--bandwidth", "0", "a.nes", "m"}, "--bandwidth needs kilobytes a second above 0, not \"0\""},
        {{"--bandwidth", "1.2.3", "a.nes", "m"}, "--bandwidth needs kilobytes a second above 0, not \"1.2.3\""},
        {{"--usb=1", "a.nes", "m"}, "--usb takes no value"},
        {{"--open-bus", "0xFF", "a.nes", "m"}, "--open-bus must be ff, 00, high or random, not \"0xFF\""},
        {{"--stats=", "a.nes", "m"}, "--stats needs a file name"},
    };
    // A fresh Options for each case, so no earlier parse leaves values behind.
    for (const Case& k : cases) {
        Options o;
        EXPECT_EQ(parse_options(k.args, o), k.why);
    }
}

// check_mountpoint returns an empty string only for an existing empty folder. Otherwise it returns
// the path followed by a reason, and for a missing path the reason is the system's error text.
TEST(DevsimOptions, MountPointMustBeAnEmptyFolder) {
    char dir_template[] = "/tmp/devsim-mnt-XXXXXX";
    // mkdtemp replaces the X's to create a new, empty folder.
    const std::string dir = ::mkdtemp(dir_template);
    EXPECT_EQ(check_mountpoint(dir), "");
    const std::string file = dir + "/f";
    // One file makes the folder non-empty, and also gives a path that exists but is not a folder.
    std::ofstream(file) << "x";
    EXPECT_EQ(check_mountpoint(dir), dir + ": the mount point must be an empty folder");
    EXPECT_EQ(check_mountpoint(file), file + ": not a folder");
    EXPECT_EQ(check_mountpoint(dir + "/missing"), dir + "/missing: No such file or directory");
    // The file goes first, because rmdir only removes an empty folder.
    std::remove(file.c_str());
    ::rmdir(dir.c_str());
}
