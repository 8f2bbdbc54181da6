#!/usr/bin/env python3
"""How long a dump spends asking the databases, and the memory they take.

Writes a Logiqx datafile and an NES 2.0 header database of 60 MiB each (six
times the largest published ones; the entry looked for last) and runs the
program with a script that reads them through the dump modules and looks up
a CRC-32 that is there and one that is not, and a header entry by PRG and
CHR CRC-32. Prints the median milliseconds of each step over the rounds; the
whole of it is what a dump adds to its time, and must stay under 2 s.

Then reads eight such files at once (four of each form, as links to the
two) and prints the memory the index keeps and the program's peak
resident size.
"""

import argparse
import os
import random
import resource
import statistics
import subprocess
import sys
import tempfile

TARGET = 60 * 1024 * 1024

SCRIPT = r"""
local databases = require "dump_databases"
local t0 = fd_GetTime()
collectgarbage("collect")
local before = collectgarbage("count")
local set = databases.open(print)
local t1 = fd_GetTime()
local hit = databases.verify(set, { databases.key("%(rom_crc)s", %(rom_size)d) }, { "dumps" })
local t2 = fd_GetTime()
local miss = databases.verify(set, { databases.key("00000001", 1) }, { "dumps", "header" })
local t3 = fd_GetTime()
local entry = databases.header_entry(set, "%(prg_crc)s", %(prg_size)d, "%(chr_crc)s", %(chr_size)d)
local t4 = fd_GetTime()
assert(hit and not miss and entry, "the lookups went wrong")
collectgarbage("collect")
print(string.format("RESULT %%d %%d %%d %%d %%d %%d", t1 - t0, t2 - t1, t3 - t2, t4 - t3, #set.files,
    collectgarbage("count") - before))
"""


def crc(rng):
    return "%08X" % rng.getrandbits(32)


def logiqx(rng, wanted):
    parts = ['<?xml version="1.0"?>\n<datafile>\n\t<header><name>Bench</name></header>\n']
    size = len(parts[0])
    n = 0
    while size < TARGET:
        name = "Game %06d (Japan)" % n
        entry = ('\t<game name="%s">\n\t\t<description>%s</description>\n'
                 '\t\t<rom name="%s.nes" size="%d" crc="%s" md5="%032x" sha1="%040x"/>\n\t</game>\n'
                 % (name, name, name, 40960, crc(rng).lower(), rng.getrandbits(128), rng.getrandbits(160)))
        parts.append(entry)
        size += len(entry)
        n += 1
    parts.append('\t<game name="Wanted (Japan)">\n\t\t<rom name="Wanted.nes" size="%d" crc="%s"/>\n\t</game>\n'
                 % (wanted["rom_size"], wanted["rom_crc"].lower()))
    parts.append("</datafile>\n")
    return "".join(parts)


def header_db(rng, wanted):
    def game(name, prg, prg_size, chr_, chr_size, rom, rom_size):
        return ('\t<game>\n\t\t<!-- Licensed Japan\\%s.nes -->\n'
                '\t\t<prgrom size="%d" crc32="%s" sha1="%040X" sum16="%04X"/>\n'
                '\t\t<chrrom size="%d" crc32="%s" sha1="%040X" sum16="%04X"/>\n'
                '\t\t<rom size="%d" crc32="%s" sha1="%040X"/>\n'
                '\t\t<pcb mapper="4" submapper="0" mirroring="H" battery="0"/>\n'
                '\t\t<console type="0" region="0"/>\n\t\t<expansion type="1"/>\n\t</game>\n'
                % (name, prg_size, prg, rng.getrandbits(160), rng.getrandbits(16), chr_size, chr_,
                   rng.getrandbits(160), rng.getrandbits(16), rom_size, rom, rng.getrandbits(160)))
    parts = ['<?xml version="1.0" encoding="UTF-8"?>\n<nes20db date="2026-01-01">\n']
    size = len(parts[0])
    n = 0
    while size < TARGET:
        entry = game("Game %06d" % n, crc(rng), 131072, crc(rng), 131072, crc(rng), 262144)
        parts.append(entry)
        size += len(entry)
        n += 1
    parts.append(game("Wanted", wanted["prg_crc"], wanted["prg_size"], wanted["chr_crc"], wanted["chr_size"],
                      wanted["rom_crc"], wanted["rom_size"]))
    parts.append("</nes20db>\n")
    return "".join(parts)


def run(program, folder, dats):
    env = dict(os.environ, CALDRIN_DRIVES="", CALDRIN_DATS=dats, XDG_DATA_HOME=folder)
    run = subprocess.run([program], input="do lookup.lua\nq\n", capture_output=True, text=True,
                         cwd=folder, env=env, timeout=600)
    line = next((l for l in run.stdout.splitlines() if "RESULT" in l), None)
    if line is None:
        sys.exit("the lookup script failed:\n" + run.stdout + run.stderr)
    return [int(float(v)) for v in line.split("RESULT", 1)[1].split()]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build-bench")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    program = os.path.abspath(os.path.join(args.build, "caldrin"))
    rng = random.Random(15)
    wanted = {"prg_crc": "A5E47F43", "prg_size": 262144, "chr_crc": "DB498DEF", "chr_size": 131072,
              "rom_crc": "21FDDF1D", "rom_size": 393216}
    base = "/dev/shm" if os.path.isdir("/dev/shm") else None
    with tempfile.TemporaryDirectory(dir=base) as folder:
        dats = os.path.join(folder, "dats")
        os.mkdir(dats)
        sizes = {}
        for name, text in (("bench.dat", logiqx(rng, wanted)), ("nes20db.xml", header_db(rng, wanted))):
            with open(os.path.join(dats, name), "w") as out:
                out.write(text)
            sizes[name] = len(text)
        with open(os.path.join(folder, "lookup.lua"), "w") as out:
            out.write(SCRIPT % wanted)
        steps = [[] for _ in range(4)]
        for _ in range(args.rounds):
            values = run(program, folder, dats)
            for i in range(4):
                steps[i].append(values[i])
        print("Database lookups: %s (%.1f MiB) and %s (%.1f MiB), median of %d rounds"
              % ("bench.dat", sizes["bench.dat"] / 1048576, "nes20db.xml", sizes["nes20db.xml"] / 1048576,
                 args.rounds))
        labels = ("read both files", "CRC-32 found (last entry)", "CRC-32 not found",
                  "header entry by PRG and CHR CRC-32")
        for label, values in zip(labels, steps):
            print("  %-36s %6d ms" % (label, statistics.median(values)))
        print("  %-36s %6d ms" % ("all of it", sum(statistics.median(v) for v in steps)))

        # Eight files: the two again under six more names (links, no room).
        for n in range(3):
            os.link(os.path.join(dats, "bench.dat"), os.path.join(dats, "copy%d.dat" % n))
            os.link(os.path.join(dats, "nes20db.xml"), os.path.join(dats, "copy%d.xml" % n))
        peak_before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        values = run(program, folder, dats)
        peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        total = 4 * (sizes["bench.dat"] + sizes["nes20db.xml"])
        print("Eight database files, %.0f MiB in all, read in %d ms:" % (total / 1048576, values[0]))
        print("  %-36s %6.0f MiB" % ("kept by the index", values[5] / 1024))
        print("  %-36s %6.0f MiB" % ("program's peak resident size", max(peak, peak_before) / 1024))


if __name__ == "__main__":
    main()
