"""The dump benchmark's own pieces: the least traffic of each cartridge, the
targets, the counters file and the timing model's arithmetic; and, where
FUSE is there, the least design run on the emulator, which must give the
image back with exactly the traffic counted for it."""

import os
import shutil
import sys
import tempfile
import unittest

from e2e import least
from e2e.carts import carts
from e2e.runner import Mount
from e2e.targets import verdicts
from e2e.traffic import model_seconds, parse_stats, read_stats

KIB = 1024
DEVSIM = os.environ.get("CALDRIN_DEVSIM", "")


class LeastTraffic(unittest.TestCase):
    def test_each_cart(self):
        expected = {
            # 32 KiB PRG windows and 8 KiB CHR windows, one switch each.
            "MMC1 256K PRG + 128K CHR": (24, 384 * KIB, 24),
            # R6+R7: 16 KiB a switch; R0-R5: 8 KiB a switch.
            "MMC3 512K + 256K": (64, 768 * KIB, 64),
            # 15 switched banks and the fixed one.
            "UxROM 256K": (16, 256 * KIB, 15),
            "HuCard 1 MiB": (16, 1024 * KIB, 0),
        }
        for cart in carts():
            with self.subTest(cart.name):
                t = least.least_traffic(cart.plan)
                self.assertEqual((t["reads"], t["bytes-read"], t["commands"]), expected[cart.name])

    def test_reads_cover_the_image_once(self):
        for cart in carts():
            with self.subTest(cart.name):
                reads = sorted((op.where, op.length) for op in cart.plan if isinstance(op, least.Read))
                end = 0
                for where, length in reads:
                    self.assertEqual(where, end)
                    self.assertLessEqual(length, least.LARGEST_READ)
                    end += length
                self.assertEqual(end, len(cart.rom))


class Targets(unittest.TestCase):
    def test_verdicts(self):
        least_mmc3 = {"reads": 64, "bytes-read": 768 * KIB, "commands": 64}
        image = 768 * KIB
        cases = [
            # reads, bytes read, commands -> commands met, reads met, bytes met
            ((64, 768 * KIB, 96), least_mmc3, (True, True, True)),
            ((128, 1536 * KIB, 97), least_mmc3, (False, True, True)),   # read twice
            ((135, 1543 * KIB, 515), least_mmc3, (False, True, True)),
            ((72, 846 * KIB, 64), least_mmc3, (True, False, False)),    # over one pass, not read twice
            ((66, 1500 * KIB, 64), least_mmc3, (True, True, False)),
            ((200, 1700 * KIB, 64), least_mmc3, (True, False, False)),  # over twice
        ]
        for (reads, bytes_read, commands), planned, met in cases:
            dump = {"reads": reads, "bytes-read": bytes_read, "commands": commands}
            with self.subTest(dump=dump):
                self.assertEqual(tuple(row[2] for row in verdicts(dump, planned, image)), met)
        hucard = {"reads": 16, "bytes-read": 1024 * KIB, "commands": 0}
        for commands, met in ((0, True), (1, True), (2, False)):
            dump = {"reads": 17, "bytes-read": 1088 * KIB, "commands": commands}
            self.assertEqual([row[2] for row in verdicts(dump, hucard, 1024 * KIB)], [met, True, True])


class Counters(unittest.TestCase):
    def test_model_time(self):
        # 64 reads at 1 ms, 768 KiB at 1000 KB/s, 64 commands at 8 ms.
        t = {"reads": 64, "bytes-read": 768 * KIB, "commands": 64}
        self.assertAlmostEqual(model_seconds(t), 0.064 + 0.786432 + 0.512)
        self.assertEqual(model_seconds({"reads": 0, "bytes-read": 0, "commands": 0}), 0)

    def test_parse(self):
        self.assertEqual(parse_stats("reads 3\nbytes-read 4096\ncommands 2\nsectors 9\n"),
                         {"reads": 3, "bytes-read": 4096, "commands": 2, "sectors": 9})
        with self.assertRaises(ValueError):
            parse_stats("reads 3\nbytes-read 4096\n")


@unittest.skipUnless(DEVSIM and os.path.exists("/dev/fuse") and shutil.which("fusermount3"),
                     "*** FUSE BENCH TEST NOT RUN: no emulator, /dev/fuse or fusermount3 ***")
class LeastDesignOnTheEmulator(unittest.TestCase):
    def test_gives_the_image_with_the_counted_traffic(self):
        for cart in carts():
            with self.subTest(cart.name), tempfile.TemporaryDirectory() as top:
                image, mount, stats = (os.path.join(top, n) for n in (cart.file_name, "drive", "stats"))
                os.mkdir(mount)
                with open(image, "wb") as f:
                    f.write(cart.image)
                with Mount(DEVSIM, image, mount, ["--stats", stats]):
                    self.assertEqual(least.run_plan(mount, cart.plan, len(cart.rom)), cart.rom)
                    counted = read_stats(stats)
                planned = least.least_traffic(cart.plan)
                self.assertEqual({k: counted[k] for k in planned}, planned)


if __name__ == "__main__":
    sys.exit(unittest.main())
