#!/usr/bin/env python3
"""How long a dump spends asking the databases, on files of 10 MB.

Writes a Logiqx datafile and an NES 2.0 header database of about 10 MB each
(the size of the largest published ones), the entry looked for last, and
runs the program with a script that reads them through the dump modules and
looks up a CRC-32 that is there and one that is not, and a header entry by
PRG and CHR CRC-32. Prints the median milliseconds of each step over the
rounds; the whole of it is what a dump adds to its time.
"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile

TARGET = 10 * 1000 * 1000

SCRIPT = r"""
local separator = package.config:sub(1, 1)
package.path = fd_GetPath() .. separator .. "lua" .. separator .. "?.lua;" .. package.path
local databases = require "dump_databases"
local t0 = fd_GetTime()
local set = databases.open(print)
local t1 = fd_GetTime()
local hit = databases.verify(set, "%(rom_crc)s", %(rom_size)d)
local t2 = fd_GetTime()
local miss = databases.verify(set, "00000001", 1)
local t3 = fd_GetTime()
local entry = databases.header_entry(set, "%(prg_crc)s", %(prg_size)d, "%(chr_crc)s", %(chr_size)d)
local t4 = fd_GetTime()
assert(hit and not miss and entry, "the lookups went wrong")
print(string.format("RESULT %%d %%d %%d %%d %%d", t1 - t0, t2 - t1, t3 - t2, t4 - t3, #set.files))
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build-bench")
    parser.add_argument("--rounds", type=int, default=7)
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
        env = dict(os.environ, CALDRIN_DRIVES="", CALDRIN_DATS=dats)
        steps = [[] for _ in range(4)]
        for _ in range(args.rounds):
            run = subprocess.run([program], input="do lookup.lua\nq\n", capture_output=True, text=True,
                                 cwd=folder, env=env, timeout=120)
            line = next((l for l in run.stdout.splitlines() if "RESULT" in l), None)
            if line is None:
                sys.exit("the lookup script failed:\n" + run.stdout + run.stderr)
            values = [int(v) for v in line.split("RESULT", 1)[1].split()]
            for i in range(4):
                steps[i].append(values[i])
        print("Database lookups: %s (%.1f MB) and %s (%.1f MB), median of %d rounds"
              % ("bench.dat", sizes["bench.dat"] / 1e6, "nes20db.xml", sizes["nes20db.xml"] / 1e6, args.rounds))
        labels = ("read both files", "CRC-32 found (last entry)", "CRC-32 not found",
                  "header entry by PRG and CHR CRC-32")
        for label, values in zip(labels, steps):
            print("  %-36s %6d ms" % (label, statistics.median(values)))
        print("  %-36s %6d ms" % ("all of it", sum(statistics.median(v) for v in steps)))


if __name__ == "__main__":
    main()
