/*
 * Turns the command-line words after the program name into an Options record, checking each
 * option's value as it is read and stopping at the first error with a one-line message. Words that
 * do not look like options become the cartridge and mount-point arguments, and the usage text
 * lists what is accepted. timing_of then builds the timing model from the parsed options, starting
 * from the USB preset or the default and letting each value given on its own override it.
 */
#include "cli/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace devsim {

const char kUsage[] =
    "usage: caldrin-devsim [options] CART MOUNTPOINT\n"
    "\n"
    "Mounts a software dumper device at MOUNTPOINT (an empty folder) serving\n"
    "the cartridge image CART: an iNES .nes file (Famicom family) or a .pce\n"
    "HuCard image (PC Engine family). Unmount with: fusermount3 -u MOUNTPOINT\n"
    "\n"
    "options:\n"
    "  -f, --foreground     stay in the foreground instead of detaching\n"
    "  -d, --debug          trace every file-system request (implies -f)\n"
    "  --model MODEL        famicom or pc-engine, whatever CART is called\n"
    "  --record TEXT        identification record (at most 16 bytes) instead of\n"
    "                       NV4_PCB02_FWV1.0 / HX8_PCB02_FWV1.0\n"
    "  --prg-ram            8 KiB of PRG RAM at 0x6000 even without the battery bit\n"
    "  --open-bus MODE      what Famicom addresses nobody drives read as: ff (the\n"
    "                       default), 00, high (the address's high byte) or random\n"
    "  --read-only          the command file cannot be created or written\n"
    "  --fail-reads         reads of DUMP.ROM fail with an I/O error\n"
    "  --init-keeps-cartridge\n"
    "                       the init command leaves the cartridge as it was: a\n"
    "                       dumper whose init does not reset the cartridge\n"
    "  --eject-after N      after N reads of DUMP.ROM every file fails (no medium)\n"
    "  --log FILE           append one line per command sector carried out or dropped\n"
    "  --stats FILE         keep the device traffic counters in FILE (reads, bytes read,\n"
    "                       command runs, sectors), rewritten whenever they change\n"
    "  --read-latency MS    each read of DUMP.ROM takes MS milliseconds more\n"
    "  --bandwidth KBPS     reads of DUMP.ROM move KBPS kilobytes (1000 bytes) a second\n"
    "  --command-latency MS each command run (open, write, close of CMD.CMD) takes MS\n"
    "                       milliseconds\n"
    "  --usb                the timing of a USB dumper: --read-latency 1 --bandwidth 1000\n"
    "                       --command-latency 8 (values given on their own win)\n"
    "  -o OPTIONS           mount options passed to FUSE (e.g. allow_other)\n"
    "  -h, --help           this text\n"
    "  -V, --version        the version\n";

namespace {

// The leading digit check refuses what strtoull would otherwise accept, such as leading spaces,
// "+5" and "-1" (which it would wrap to a huge count). Overflow sets ERANGE and is refused, and
// trailing text such as "12x" fails the end check.
bool parse_count(const std::string& text, uint64_t& value) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    value = n;
    return true;
}

// A decimal number from 0 to limit, such as 8 or 0.25.
bool parse_amount(const std::string& text, double limit, double& value) {
    // Allowing only digits and dots keeps out signs, exponents, hex, "inf" and "nan". A lone "."
    // or "1.2.3" still fails at the end check because strtod stops before the remaining dot. The
    // limit is inclusive, so 60000 passes.
    if (text.empty() || ((text[0] < '0' || text[0] > '9') && text[0] != '.')) return false;
    for (char c : text)
        if ((c < '0' || c > '9') && c != '.') return false;
    errno = 0;
    char* end = nullptr;
    const double n = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(n) || n > limit) return false;
    value = n;
    return true;
}

// A minute: more would only hang the host.
constexpr double kLatencyLimitMs = 60000;
constexpr double kBandwidthLimitKbps = 1e9;

}  // namespace

std::string parse_options(const std::vector<std::string>& args, Options& options) {
    // Clearing the record first means fields from an earlier call never survive into this one.
    options = Options{};
    std::vector<std::string> positional;
    bool options_done = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Non-option words, an empty word, a lone "-" and every word after "--" are collected as
        // positional arguments, so a mount point that starts with a dash can be given after "--".
        if (options_done || arg.empty() || arg[0] != '-' || arg == "-") {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_done = true;
            continue;
        }
        // "--name=value" and "--name value" both work for options with a value.
        std::string value;
        bool has_inline_value = false;
        // Only long options are split at "=", so "--log=a=b" gives the file name "a=b".
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                has_inline_value = true;
            }
        }
        // Without an inline value, the next word is taken whatever it looks like: "--log -f" logs
        // to a file named "-f". It fails only when no word is left.
        auto take_value = [&](std::string& out) -> std::string {
            if (has_inline_value) {
                out = value;
                return {};
            }
            if (i + 1 >= args.size()) return arg + " needs a value";
            out = args[++i];
            return {};
        };
        auto no_value = [&]() -> std::string {
            return has_inline_value ? arg + " takes no value" : std::string{};
        };
        std::string why;
        if (arg == "-f" || arg == "--foreground") {
            why = no_value();
            options.foreground = true;
        } else if (arg == "-d" || arg == "--debug") {
            why = no_value();
            options.debug = true;
            options.foreground = true;
        } else if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "-V" || arg == "--version") {
            options.version = true;
        } else if (arg == "--prg-ram") {
            why = no_value();
            options.prg_ram = true;
        } else if (arg == "--read-only") {
            why = no_value();
            options.read_only = true;
        } else if (arg == "--fail-reads") {
            why = no_value();
            options.fail_reads = true;
        } else if (arg == "--init-keeps-cartridge") {
            why = no_value();
            options.init_keeps_cartridge = true;
        } else if (arg == "--model") {
            std::string model;
            why = take_value(model);
            if (why.empty()) {
                // The short names "nes" and "pce" are accepted alongside the documented ones.
                if (model == "famicom" || model == "nes")
                    options.model = Family::famicom;
                else if (model == "pc-engine" || model == "pce")
                    options.model = Family::pc_engine;
                else
                    why = "--model must be famicom or pc-engine, not \"" + model + "\"";
            }
        } else if (arg == "--open-bus") {
            std::string value;
            why = take_value(value);
            if (why.empty()) {
                options.open_bus = open_bus_from(value);
                if (!options.open_bus) why = "--open-bus must be ff, 00, high or random, not \"" + value + "\"";
            }
        } else if (arg == "--record") {
            std::string record;
            why = take_value(record);
            // The limit counts bytes, not characters, so a record of multibyte UTF-8 text can be
            // refused even though it has fewer than 16 characters.
            if (why.empty() && record.size() > 16)
                why = "--record takes at most 16 bytes (\"" + record + "\" has " + std::to_string(record.size()) + ")";
            if (why.empty()) options.record = record;
        } else if (arg == "--eject-after") {
            std::string count;
            uint64_t n = 0;
            why = take_value(count);
            // A count of 0 is accepted and means the medium is gone from the mount on.
            if (why.empty() && !parse_count(count, n))
                why = "--eject-after needs a count of reads, not \"" + count + "\"";
            if (why.empty()) options.eject_after = n;
        } else if (arg == "--log") {
            why = take_value(options.log);
            // "--log=" gives an empty name and is refused here; a separate empty word is refused
            // the same way.
            if (why.empty() && options.log.empty()) why = "--log needs a file name";
        } else if (arg == "--stats") {
            why = take_value(options.stats);
            if (why.empty() && options.stats.empty()) why = "--stats needs a file name";
        } else if (arg == "--usb") {
            why = no_value();
            options.usb = true;
        } else if (arg == "--read-latency" || arg == "--command-latency") {
            std::string text;
            double ms = 0;
            why = take_value(text);
            if (why.empty() && !parse_amount(text, kLatencyLimitMs, ms))
                why = arg + " needs milliseconds from 0 to 60000, not \"" + text + "\"";
            // The conditional picks which field is assigned, so both latency options share one
            // parser and one message.
            if (why.empty()) (arg == "--read-latency" ? options.read_latency_ms : options.command_latency_ms) = ms;
        } else if (arg == "--bandwidth") {
            std::string text;
            double kbps = 0;
            why = take_value(text);
            // parse_amount allows 0, so the extra check is what keeps a zero bandwidth out.
            if (why.empty() && (!parse_amount(text, kBandwidthLimitKbps, kbps) || kbps <= 0))
                why = "--bandwidth needs kilobytes a second above 0, not \"" + text + "\"";
            if (why.empty()) options.bandwidth_kbps = kbps;
        } else if (arg == "-o") {
            std::string o;
            why = take_value(o);
            if (why.empty()) options.fuse_options.push_back(o);
        } else if (arg.rfind("-o", 0) == 0 && arg.size() > 2 && arg[1] == 'o') {
            options.fuse_options.push_back(arg.substr(2));
        } else {
            why = "unknown option " + arg + " (see --help)";
        }
        if (!why.empty()) return why;
    }
    // Help and version need no cartridge or mount point, so "--help" alone succeeds and leaves
    // both empty.
    if (options.help || options.version) return {};
    // With three or more positional arguments, the message quotes the third, the first one that is
    // too many.
    if (positional.size() != 2)
        return positional.size() < 2 ? "give a cartridge image and a mount point (see --help)"
                                     : "too many arguments: \"" + positional[2] + "\" (see --help)";
    options.cart = positional[0];
    options.mountpoint = positional[1];
    return {};
}

TimingModel timing_of(const Options& options) {
    // Individual values replace only their own field: "--usb --read-latency 5" keeps the USB
    // bandwidth and command latency but reads with 5 ms latency.
    TimingModel timing = options.usb ? usb_timing() : TimingModel{};
    if (options.read_latency_ms) timing.read_latency_ms = *options.read_latency_ms;
    if (options.bandwidth_kbps) timing.bandwidth_kbps = *options.bandwidth_kbps;
    if (options.command_latency_ms) timing.command_latency_ms = *options.command_latency_ms;
    return timing;
}

}  // namespace devsim
