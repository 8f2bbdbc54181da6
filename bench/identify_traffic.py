#!/usr/bin/env python3
"""What finding the board costs, beside the dump it comes before.

For one board of each family, a generated cartridge is mounted on the
emulator and dumped with no board answered (do nes.lua, then only the
file). The report's Probing line is identification's own traffic and its
time on the USB timing model; the Device line is the whole dump's. Prints
one row per board and the worst case. Counts, not timings: one round is
enough, and the machine's load does not move them. With --steps, what each
step of the search cost too (the screen, each probe that ran whole), so
that a probe that grew dearer is found by name.
"""

import argparse
import os
import sys
import tempfile

from e2e.carts import ines
from e2e.runner import Mount, Runner, memory_folder, skip_reason

# (family, mapper, PRG KiB, CHR KiB, NES 2.0 submapper or None)
BOARDS = [
    ("NROM (nothing switches)", 0, 32, 8, None),
    ("UxROM", 2, 256, 0, None),
    ("CNROM", 3, 32, 32, None),
    ("AxROM", 7, 256, 0, None),
    ("MMC1", 1, 256, 128, None),
    ("MMC3", 4, 512, 256, None),
    ("MMC5", 5, 1024, 1024, None),
    ("MMC2", 9, 128, 128, None),
    ("Namco 108 (206)", 206, 128, 64, None),
    ("RAMBO-1 (64)", 64, 256, 256, None),
    ("VRC2/VRC4 (23, VRC4e)", 23, 256, 256, 2),
    ("VRC6 (26)", 26, 256, 256, None),
    ("VRC7 (85)", 85, 256, 128, 1),
    ("Namco 163 (19)", 19, 512, 256, None),
    ("FME-7 (69)", 69, 512, 256, None),
    ("SS88006 (18)", 18, 512, 256, None),
    ("Bandai LZ93D50 (16)", 16, 256, 256, 5),
    ("Taito X1-017 (82)", 82, 128, 256, None),
    ("Irem G-101 (32)", 32, 256, 128, None),
    ("Jaleco JF-19 (92)", 92, 256, 128, None),
    ("Sunsoft-1 (184)", 184, 32, 32, None),
    ("Action 53 (28)", 28, 1024, 0, None),
    ("MMC4 (10)", 10, 256, 128, None),
    # The boards whose probes came later, each found after the ones above
    # had their say.
    ("MMC3, PRG at 4120 (189)", 189, 512, 256, None),
    ("8025 (176)", 176, 128, 128, None),
    ("HES NTD-8 (113)", 113, 256, 128, None),
    ("Sachen 8259A (141)", 141, 128, 256, None),
    ("Sachen SA-015 (150)", 150, 128, 64, None),
    ("Sachen SA-008-A (148)", 148, 64, 64, None),
    ("AA6023 (268.1)", 268, 512, 256, 1),
    ("MMC3 multicart (47)", 47, 256, 256, None),
    ("Namco 108 clone (112)", 112, 256, 256, None),
    ("NTDEC TC-112 (193)", 193, 128, 256, None),
    ("TXC 01-22000-400 (36)", 36, 128, 128, None),
    ("Action 52 (228)", 228, 1536, 512, None),
    ("Asder (290)", 290, 512, 256, None),
    # Boards built on others' registers, at their dearest sizes: a Color
    # Dreams latch whose ROM wins bit 0, and one whose outer register
    # switches nothing below 128 KiB.
    ("Death Race (144)", 144, 128, 128, None),
    ("Rumble Station (46)", 46, 64, 64, None),
]


# How the scripts name one step's cost on the standard error.
STEP = "probe cost: "


def image(mapper, prg_kib, chr_kib, submapper, seed):
    header, rom = ines(mapper, prg_kib, chr_kib, seed)
    # Mappers past 255 need the NES 2.0 header's high bits.
    if submapper is None and mapper > 255:
        submapper = 0
    if submapper is not None:
        header = bytearray(header)
        header[7] = (header[7] & 0xF0) | 0x08
        header[8] = ((mapper >> 8) & 0x0F) | (submapper << 4)
        header = bytes(header)
    return header + rom


def report_value(output, label):
    value = ""
    for line in output.replace("\r", "\n").splitlines():
        if line.startswith(label + "  "):
            value = line[len(label):].strip()
    return value


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="folder with caldrin and caldrin-devsim")
    parser.add_argument("--steps", action="store_true", help="print what each step of the search cost")
    parser.add_argument("--only", default="", help="only the families whose name holds this text")
    args = parser.parse_args()
    why = skip_reason(args.build)
    if why:
        print("Identification traffic skipped: " + why)
        return 0
    devsim = os.path.abspath(os.path.join(args.build, "caldrin-devsim"))
    caldrin = os.path.abspath(os.path.join(args.build, "caldrin"))
    rows, worst = [], (0.0, "")
    for seed, (family, mapper, prg_kib, chr_kib, submapper) in enumerate(BOARDS, start=1):
        if args.only.lower() not in family.lower():
            continue
        with tempfile.TemporaryDirectory(dir=memory_folder()) as folder:
            cart = os.path.join(folder, "bench.nes")
            with open(cart, "wb") as f:
                f.write(image(mapper, prg_kib, chr_kib, submapper, seed))
            drive, work = os.path.join(folder, "drive"), os.path.join(folder, "work")
            os.makedirs(drive)
            os.makedirs(work)
            runner, errors = Runner(caldrin, drive, work), []
            if args.steps:
                runner.env["CALDRIN_PROBE_COSTS"] = "1"
            with Mount(devsim, cart, drive):
                output = runner.session(["do nes.lua", "out.nes"], capture=True, errors=errors)
        if args.steps:
            print("%s:" % family)
            for line in errors[0].splitlines():
                if line.startswith(STEP):
                    print("    " + line[len(STEP):])
        probing = report_value(output, "Probing")
        board = report_value(output, "Board").split(",")[0]
        if not probing:
            raise RuntimeError("%s: the dump gave no Probing line:\n%s" % (family, output))
        seconds = float(probing.split(", ")[-1].split(" s ")[0])
        if seconds > worst[0]:
            worst = (seconds, family)
        rows.append((family, "%d/%d" % (prg_kib, chr_kib), board, probing.replace(" on a USB dumper", ""),
                     report_value(output, "Device")))
    print("Finding the board (no board answered), the USB timing model:")
    print("| Family | PRG/CHR KiB | Found | Probing: reads, commands, modelled time | Whole dump |")
    print("|---|---|---|---|---|")
    for row in rows:
        print("| %s |" % " | ".join(row))
    print("Worst case: %.2f s (%s); the target is 0.5 s." % worst)
    return 0


if __name__ == "__main__":
    sys.exit(main())
