"""The cartridges the dump benchmark runs on: generated images, the answer
that starts their dump, and their least traffic."""

import random

from . import least

KIB = least.KIB


def ines(mapper, prg_kib, chr_kib, seed):
    """An iNES image of random bytes, so that no two banks are alike. The
    last PRG bank starts with the bank numbers 0 to 255, the table discrete
    boards need to get a bank number past a bus conflict."""
    rng = random.Random(seed)
    prg = bytearray(rng.randbytes(prg_kib * KIB))
    last = (prg_kib - 16) * KIB
    prg[last:last + 256] = bytes(range(256))
    chr_rom = rng.randbytes(chr_kib * KIB)
    header = b"NES\x1a" + bytes([prg_kib // 16, chr_kib // 8, (mapper & 0x0F) << 4, mapper & 0xF0]) + bytes(8)
    return header, bytes(prg) + chr_rom


class Cart:
    def __init__(self, name, file_name, header, rom, script, answer, out, plan):
        self.name = name
        self.file_name = file_name  # the image's name on the emulator's command line
        self.image = header + rom
        self.rom = rom              # what a dump must give back, without a header
        self.script = script        # in dumpers/
        self.answer = answer        # the script's question answered
        self.out = out              # the file the dump writes
        self.plan = plan            # the least design's reads and commands


def famicom(name, mapper, prg_kib, chr_kib, plan, seed):
    header, rom = ines(mapper, prg_kib, chr_kib, seed)
    return Cart(name, "bench.nes", header, rom, "nes.lua", "%d out.nes" % mapper, "out.nes", plan)


def carts():
    rng = random.Random(16)
    hucard = rng.randbytes(1024 * KIB)
    return [
        famicom("MMC1 256K PRG + 128K CHR", 1, 256, 128, least.mmc1_plan(256, 128), seed=1),
        famicom("MMC3 512K + 256K", 4, 512, 256, least.mmc3_plan(512, 256), seed=4),
        famicom("UxROM 256K", 2, 256, 0, least.uxrom_plan(256), seed=2),
        Cart("HuCard 1 MiB", "bench.pce", b"", hucard, "pce.lua", "out.pce", "out.pce",
             least.hucard_plan(1024)),
    ]
