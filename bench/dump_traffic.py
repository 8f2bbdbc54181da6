#!/usr/bin/env python3
"""Whole-cartridge dumps against the least traffic their cartridges need.

For each generated cartridge, the program's dump is run on the device
emulator, and its device traffic (read from the emulator's counters, the
program's start-up left out) is set against the least traffic worked out
from the cartridge's layout (bench/e2e/least.py). Then the dump is timed on a
mount with the USB timing model (caldrin-devsim --usb) against a minimal
dumper doing exactly the least reads and commands on the same mount. The two
take turns in alternating order, round after round, with a rest after each
cartridge's turn, so a busy machine slows them alike; times are medians.

Targets (e2e/targets.py): commands at most 1.5 times the least; bytes read
at most 1.1 times the image for a dump that reads it once, 2.1 times for one
that reads every bank twice (taken to be the case when at least twice the
image was read); reads at most 1.1 times the least, per pass.
"""

import argparse
import contextlib
import os
import re
import shutil
import statistics
import sys
import time

from e2e import least
from e2e.carts import carts
from e2e.runner import Mount, Runner, timed, working_folder
from e2e.table import print_table
from e2e.targets import verdicts
from e2e.traffic import difference, model_seconds, read_stats

def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build-bench",
                        help="build folder holding caldrin, caldrin-devsim and the dump scripts")
    parser.add_argument("--rounds", type=int, default=5, help="timed rounds per cartridge (default 5)")
    parser.add_argument("--rest", type=float, default=1.0,
                        help="seconds of rest after each cartridge's turn (default 1)")
    return parser.parse_args()


class Bench:
    """One cartridge mounted, with the program's working folder beside it."""

    def __init__(self, cart, folder, build, timing):
        self.cart = cart
        self.mount = os.path.join(folder, "drive")
        self.work = os.path.join(folder, "work")
        self.stats = os.path.join(folder, "stats")
        os.makedirs(self.mount)
        os.makedirs(self.work)
        image = os.path.join(folder, cart.file_name)
        with open(image, "wb") as f:
            f.write(cart.image)
        shutil.copyfile(os.path.join(build, "dumpers", cart.script), os.path.join(self.work, cart.script))
        options = ["--stats", self.stats] + (["--usb"] if timing else [])
        self.mounted = Mount(os.path.join(build, "caldrin-devsim"), image, self.mount, options)
        self.runner = Runner(os.path.join(build, "caldrin"), self.mount, self.work)
        self.lines = ["do " + cart.script, cart.answer]

    def counted(self, action):
        before = read_stats(self.stats)
        result = action()
        return difference(read_stats(self.stats), before), result

    def dump(self, capture=False):
        return self.runner.session(self.lines, capture=capture)

    def least_dump(self):
        return least.run_plan(self.mount, self.cart.plan, len(self.cart.rom))

    def check_dump(self, output):
        path = os.path.join(self.work, self.cart.out)
        with open(path, "rb") as f:
            data = f.read()
        os.remove(path)
        header = len(self.cart.image) - len(self.cart.rom)
        if data[header:] != self.cart.rom:
            raise RuntimeError("%s: the dump did not give the image back:\n%s" % (self.cart.name, output))


def probing(output):
    """What finding the board cost, from the report's Probing line ("55 reads
    (55 KiB), 39 commands, ..."): every probe read moves a whole KiB."""
    for line in output.replace("\r", "\n").splitlines():
        if line.startswith("Probing  "):
            m = re.match(r"Probing\s+(\d+) reads? \((\d+) KiB\), (\d+) commands?", line)
            if m:
                return {"reads": int(m.group(1)), "bytes-read": int(m.group(2)) * 1024,
                        "commands": int(m.group(3))}
    return {"reads": 0, "bytes-read": 0, "commands": 0}


def count_traffic(bench):
    """The dump's traffic and the least design's, each checked for giving the
    image back. Finding the board (which the answer is checked by) is left
    out of the dump's: it has its own target (bench/identify_traffic.py)."""
    start_up, _ = bench.counted(lambda: bench.runner.session([]))
    dump, output = bench.counted(lambda: bench.dump(capture=True))
    bench.check_dump(output)
    found = probing(output)
    dump = {name: dump[name] - start_up[name] - found.get(name, 0) for name in dump}
    least_done, image = bench.counted(bench.least_dump)
    if image != bench.cart.rom:
        raise RuntimeError("%s: the least design's reads did not give the image" % bench.cart.name)
    planned = least.least_traffic(bench.cart.plan)
    if any(least_done[name] != planned[name] for name in planned):
        raise RuntimeError("%s: the least design made %s, not %s" % (bench.cart.name, least_done, planned))
    return dump, planned, output


def time_dumps(benches, rounds, rest):
    """Median seconds of each cartridge's dump and least design on --usb."""
    program = {b.cart.name: [] for b in benches}
    minimal = {b.cart.name: [] for b in benches}
    for r in range(rounds):
        for b in benches:
            def program_side():
                whole = timed(b.dump)
                program[b.cart.name].append(whole - timed(lambda: b.runner.session([])))
                os.remove(os.path.join(b.work, b.cart.out))

            def least_side():
                minimal[b.cart.name].append(timed(b.least_dump))

            sides = (program_side, least_side) if r % 2 == 0 else (least_side, program_side)
            for side in sides:
                side()
            time.sleep(rest)
        print("round %d of %d done" % (r + 1, rounds), flush=True)
    return ({name: statistics.median(v) for name, v in program.items()},
            {name: statistics.median(v) for name, v in minimal.items()})


def own_count(output):
    """What the dump's report says it cost the device ("Device  64 reads
    (768 KiB), 64 commands"), for a look beside the emulator's counters."""
    lines = [line for line in output.replace("\r", "\n").splitlines() if line.startswith("Device  ")]
    return lines[-1][len("Device"):].strip() if lines else "none"


def kib(n):
    return "%d KiB" % (n // 1024) if n % 1024 == 0 else "%.1f KiB" % (n / 1024)


def main():
    args = parse_args()
    build = os.path.abspath(args.build)
    top = working_folder(build, "dump traffic", "caldrin-dumps-")
    if top is None:
        return 0
    all_carts = carts()
    counts = {}
    try:
        for index, cart in enumerate(all_carts):
            bench = Bench(cart, os.path.join(top, "count%d" % index), build, timing=False)
            with bench.mounted:
                print("counting %s ..." % cart.name, flush=True)
                counts[cart.name] = count_traffic(bench)
        benches = [Bench(cart, os.path.join(top, "usb%d" % index), build, timing=True)
                   for index, cart in enumerate(all_carts)]
        with contextlib.ExitStack() as mounts:
            for b in benches:
                mounts.enter_context(b.mounted)
            print("timing the dumps on --usb mounts, %d rounds ..." % args.rounds, flush=True)
            program_s, least_s = time_dumps(benches, args.rounds, args.rest)
    finally:
        shutil.rmtree(top, ignore_errors=True)

    print()
    print("Device traffic of one dump, start-up and finding the board left out, against the least the")
    print("cartridge needs;")
    print("time on a --usb mount (1 ms a read, 1000 KB/s, 8 ms a command), finding the board included,")
    print("medians over %d rounds." % args.rounds)
    rows = [("cart", "reads (dump / least)", "bytes read (dump / image)", "commands (dump / least)",
             "--usb time (dump / least)", "model (dump / least)", "the dump's own count")]
    for cart in all_carts:
        dump, planned, output = counts[cart.name]
        rows.append((cart.name,
                     "%d / %d" % (dump["reads"], planned["reads"]),
                     "%s / %s (%.2fx)" % (kib(dump["bytes-read"]), kib(len(cart.rom)),
                                          dump["bytes-read"] / len(cart.rom)),
                     "%d / %d" % (dump["commands"], planned["commands"]),
                     "%.2f s / %.2f s (%.2fx)" % (program_s[cart.name], least_s[cart.name],
                                                  program_s[cart.name] / least_s[cart.name]),
                     "%.2f s / %.2f s" % (model_seconds(dump), model_seconds(planned)),
                     own_count(output)))
    print_table(rows)

    print()
    rows = [("cart", "target", "dump", "verdict")]
    failed = 0
    for cart in all_carts:
        dump, planned, _ = counts[cart.name]
        for target, value, met in verdicts(dump, planned, len(cart.rom)):
            rows.append((cart.name, target, value, "PASS" if met else "FAIL"))
            failed += not met
    print_table(rows)
    print()
    print("%d of %d targets met" % (len(rows) - 1 - failed, len(rows) - 1))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
