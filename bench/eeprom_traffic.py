#!/usr/bin/env python3
"""Serial EEPROM backups and restores on Bandai's boards, timed on --usb.

Each chip (the LZ93D50's 24C02, the X24C01 of mapper 159) is mounted on the
device emulator with the USB timing model (caldrin-devsim --usb). sram.lua
backs the EEPROM up, then restores another save over it, answered y (the
restore reads the save on the cartridge first and keeps a copy, writes,
then reads back). The device traffic comes from the emulator's counters,
the program's start-up left out; times are medians of the rounds.

Target: a 256-byte backup and a restore each under 25 s on --usb. Reading a
byte costs at least eight commands and eight reads (one of each a bit), so
about 2,100 of each are the least for 256 bytes. A restore reads the chip
twice where every page changes (the copy before, the read-back after), and
writes and reads back only the pages that change; it is timed both ways.
"""

import argparse
import os
import shutil
import statistics
import sys

from e2e.runner import Mount, Runner, timed, working_folder
from e2e.table import print_table
from e2e.traffic import difference, model_seconds, read_stats

TARGET_SECONDS = 25.0
RESTORE_ALL, RESTORE_ONE = "restore, every page new", "restore, one page new"


class Chip:
    def __init__(self, name, mapper, answer, size):
        self.name = name
        self.mapper = mapper
        self.answer = answer
        self.size = size

    def image(self):
        """An iNES image with the battery bit, which the emulator gives the
        board's EEPROM for."""
        prg_kib, chr_kib = 128, 128
        header = bytes([0x4E, 0x45, 0x53, 0x1A, prg_kib // 16, chr_kib // 8,
                        ((self.mapper & 0x0F) << 4) | 0x02, self.mapper & 0xF0]) + bytes(8)
        return header + bytes((i * 7 + (i >> 10)) & 0xFF for i in range((prg_kib + chr_kib) * 1024))


CHIPS = [Chip("24C02 (mapper 16)", 16, "16", 256), Chip("X24C01 (mapper 159)", 159, "159", 128)]


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build-bench",
                        help="build folder holding caldrin, caldrin-devsim and the dump scripts")
    parser.add_argument("--rounds", type=int, default=3, help="timed rounds per chip (default 3)")
    return parser.parse_args()


def measure(build, folder, chip, rounds):
    """Median seconds and the traffic of one backup and one restore."""
    mount, work, stats = (os.path.join(folder, name) for name in ("drive", "work", "stats"))
    os.makedirs(mount)
    os.makedirs(work)
    image = os.path.join(folder, "cart.nes")
    with open(image, "wb") as f:
        f.write(chip.image())
    shutil.copyfile(os.path.join(build, "dumpers", "sram.lua"), os.path.join(work, "sram.lua"))
    runner = Runner(os.path.join(build, "caldrin"), mount, work)
    times = {"backup": [], RESTORE_ALL: [], RESTORE_ONE: []}
    traffic = {}
    with Mount(os.path.join(build, "caldrin-devsim"), image, mount, ["--usb", "--stats", stats]):
        start_up = timed(lambda: runner.session([]))
        for r in range(rounds):
            # Every byte differs from what the cartridge holds; then one byte
            # of the same save, so one page differs.
            save = bytes((i * 13 + r * 29 + 1) & 0xFF for i in range(chip.size))
            one_page = bytes([save[0] ^ 0xFF]) + save[1:]
            for name, content in (("every.sav", save), ("one.sav", one_page)):
                with open(os.path.join(work, name), "wb") as f:
                    f.write(content)
            for action, lines in (("backup", ["do sram.lua", "backup out%d.sav %s" % (r, chip.answer)]),
                                  (RESTORE_ALL, ["do sram.lua", "restore every.sav %s" % chip.answer, "y"]),
                                  (RESTORE_ONE, ["do sram.lua", "restore one.sav %s" % chip.answer, "y"])):
                before = read_stats(stats)
                output = []
                seconds = timed(lambda: output.append(runner.session(lines, capture=True)))
                traffic[action] = difference(read_stats(stats), before)
                times[action].append(seconds - start_up)
                if action != "backup" and "read back the same" not in output[0]:
                    raise RuntimeError("%s: the restore did not finish:\n%s" % (chip.name, output[0]))
            with open(os.path.join(work, "out%d.sav" % r), "rb") as f:
                if len(f.read()) != chip.size:
                    raise RuntimeError("%s: the backup is not %d bytes" % (chip.name, chip.size))
            print("%s: round %d of %d done" % (chip.name, r + 1, rounds), flush=True)
    return {action: statistics.median(values) for action, values in times.items()}, traffic


def main():
    args = parse_args()
    build = os.path.abspath(args.build)
    top = working_folder(build, "EEPROM traffic", "caldrin-eeprom-")
    if top is None:
        return 0
    results = {}
    try:
        for index, chip in enumerate(CHIPS):
            results[chip.name] = measure(build, os.path.join(top, "chip%d" % index), chip, args.rounds)
    finally:
        shutil.rmtree(top, ignore_errors=True)

    print()
    print("sram.lua on a --usb mount (1 ms a read, 1000 KB/s, 8 ms a command), medians over %d rounds;" % args.rounds)
    print("the restore reads the save on the cartridge, keeps it, writes, then reads back.")
    rows = [("chip", "action", "reads", "commands", "--usb time", "model", "target", "verdict")]
    failed = judged = 0
    for chip in CHIPS:
        seconds, traffic = results[chip.name]
        for action in ("backup", RESTORE_ALL, RESTORE_ONE):
            model = model_seconds(traffic[action])
            target, verdict = "-", "two passes at least"
            # The device's time from its counters, not the wall clock, which
            # the host's own load lengthens.
            if action != RESTORE_ALL:
                judged += 1
                met = model < TARGET_SECONDS
                failed += not met
                target, verdict = "model < %.0f s" % TARGET_SECONDS, "PASS" if met else "FAIL"
            rows.append((chip.name, action, str(traffic[action]["reads"]), str(traffic[action]["commands"]),
                         "%.1f s" % seconds[action], "%.1f s" % model, target, verdict))
    print_table(rows)
    print()
    print("%d of %d targets met" % (judged - failed, judged))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
