"""The least device traffic a dump of a cartridge needs, worked out from the
cartridge's layout alone (never from what the program did), and a minimal
dumper that does exactly that on a mount.

The rules: each bank is selected by one command, a run of command sectors
holding every register write of that switch; the board's power-on state is
not relied upon, so every bank of a switchable window is selected, including
the first. Each bank window is read once, in one read of the whole window (at
most 64 KiB), and a fixed window once. PRG and CHR are switched by separate
commands.
"""

import binascii
import os

KIB = 1024
LARGEST_READ = 64 * KIB
SECTOR = 512
FAMICOM = 0x0E
MEMORY_WRITE = 0x05


def famicom_write_sector(address, data):
    """One framed sector writing data to consecutive addresses."""
    sector = bytearray(SECTOR)
    sector[0:4] = b"Z" + bytes([FAMICOM, MEMORY_WRITE, 0])
    sector[4:6] = address.to_bytes(2, "little")
    sector[8:10] = len(data).to_bytes(2, "little")
    sector[12:12 + len(data)] = bytes(data)
    sector[510:512] = binascii.crc_hqx(bytes(sector[:510]), 0).to_bytes(2, "big")
    return bytes(sector)


class Command:
    """One command run: sectors written as the whole command file."""

    def __init__(self, sectors):
        self.sectors = list(sectors)


class Read:
    """One read of the memory image; where says which image bytes it gives."""

    def __init__(self, address, length, where):
        self.address = address
        self.length = length
        self.where = where  # offset of these bytes in the image's PRG+CHR


class ConflictFreeCommand:
    """A discrete latch: the value is written where the fixed bank holds it,
    so the ROM on the data bus lets it through (known once that bank is read)."""

    def __init__(self, fixed_read, fixed_base, value):
        self.fixed_read = fixed_read
        self.fixed_base = fixed_base
        self.value = value

    def sectors(self, seen):
        bank = seen[self.fixed_read]
        return [famicom_write_sector(self.fixed_base + bank.index(self.value), [self.value])]


def mmc1_bits(value):
    return [(value >> i) & 1 for i in range(5)]


def mmc1_plan(prg_kib, chr_kib):
    """32 KiB PRG mode (control bits 2-3 clear) and one 8 KiB CHR bank
    (bit 4 clear). The first command also resets the shift register and loads
    the control register."""
    plan = []
    setup = [famicom_write_sector(0x8000, [0x80]), famicom_write_sector(0x8000, mmc1_bits(0x00))]
    for k in range(prg_kib // 32):
        plan.append(Command(setup + [famicom_write_sector(0xE000, mmc1_bits(2 * k))]))
        setup = []
        plan.append(Read(0x8000, 32 * KIB, k * 32 * KIB))
    for k in range(chr_kib // 8):
        plan.append(Command([famicom_write_sector(0xA000, mmc1_bits(2 * k))]))
        plan.append(Read(0x0000, 8 * KIB, prg_kib * KIB + k * 8 * KIB))
    return plan


def mmc3_plan(prg_kib, chr_kib):
    """PRG mode 0: R6 at 0x8000 and R7 at 0xA000 set by one sector at
    0x8000-0x8003 (select, data, select, data), 16 KiB a switch. CHR without
    inversion: R0-R5 fill 0x0000-0x1FFF, one sector at 0x8000-0x800B."""
    plan = []
    for k in range(prg_kib // 16):
        plan.append(Command([famicom_write_sector(0x8000, [6, 2 * k, 7, 2 * k + 1])]))
        plan.append(Read(0x8000, 16 * KIB, k * 16 * KIB))
    for k in range(chr_kib // 8):
        b = 8 * k
        plan.append(Command([famicom_write_sector(0x8000, [0, b, 1, b + 2, 2, b + 4, 3, b + 5,
                                                           4, b + 6, 5, b + 7])]))
        plan.append(Read(0x0000, 8 * KIB, prg_kib * KIB + k * 8 * KIB))
    return plan


def uxrom_plan(prg_kib):
    """The fixed last bank at 0xC000 first (its bytes pick where each bank
    number is written), then every other bank at 0x8000."""
    banks = prg_kib // 16
    fixed = Read(0xC000, 16 * KIB, (banks - 1) * 16 * KIB)
    plan = [fixed]
    for k in range(banks - 1):
        plan.append(ConflictFreeCommand(0, 0xC000, k))
        plan.append(Read(0x8000, 16 * KIB, k * 16 * KIB))
    return plan


def hucard_plan(kib):
    """A card that fills the space: plain reads, no command."""
    return [Read(a, LARGEST_READ, a) for a in range(0, kib * KIB, LARGEST_READ)]


def least_traffic(plan):
    """reads, bytes read and commands of a plan."""
    reads = [op for op in plan if isinstance(op, Read)]
    return {"reads": len(reads), "bytes-read": sum(op.length for op in reads),
            "commands": len(plan) - len(reads)}


def run_plan(mount, plan, image_size):
    """Does the plan on the mounted device, the way a host must: each read an
    unbuffered read of its own, each command a fresh run of the command file.
    Returns the image the reads put together."""
    image = bytearray(image_size)
    seen = []
    buffer = memoryview(_aligned(max(op.length for op in plan if isinstance(op, Read))))
    for op in plan:
        if isinstance(op, Read):
            fd = os.open(os.path.join(mount, "DUMP.ROM"), os.O_RDONLY | os.O_DIRECT)
            try:
                count = os.preadv(fd, [buffer[:op.length]], op.address)
            finally:
                os.close(fd)
            if count != op.length:
                raise RuntimeError("a read of %d bytes at %X gave %d" % (op.length, op.address, count))
            image[op.where:op.where + count] = buffer[:count]
            seen.append(bytes(buffer[:count]))
        else:
            sectors = op.sectors(seen) if isinstance(op, ConflictFreeCommand) else op.sectors
            fd = os.open(os.path.join(mount, "CMD.CMD"), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o666)
            try:
                data = memoryview(b"".join(sectors))
                while data:
                    data = data[os.write(fd, data):]
                os.fsync(fd)
            finally:
                os.close(fd)
    return bytes(image)


def _aligned(size):
    import mmap
    return mmap.mmap(-1, size)
