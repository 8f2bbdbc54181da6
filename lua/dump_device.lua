-- The dumper as the scripts reach it. Every read of the memory image and
-- every command sent to the device passes here, so that a dump can count
-- what it cost: on real hardware each one is a round trip of a few
-- milliseconds, and the count is the dump's speed.
--
-- It also remembers what the board's registers were last sent, so that a
-- bank already switched in is not switched in again.

local host = require "caldrin"

local device = {}

local reads, bytes, commands = 0, 0, 0

device.NOT_TAKEN = "The dumper did not take the command: is it write-protected or mounted read-only?"
device.GONE = "The command did not reach the dumper: the device stopped answering.\n" ..
    "Is the dumper still connected, with the cartridge in it?"
local remembered = {}
-- Set while a function runs that must not reach the cartridge (see sealed).
local seal = false

local function unsealed()
    if seal then error(seal, 0) end
end

-- Calls fn(...) with the cartridge out of reach: any read or write it tries
-- raises an error instead. Returns what pcall returns.
function device.sealed(why, fn, ...)
    local was = seal
    seal = why
    local results = { pcall(fn, ...) }
    seal = was
    return unpack(results)
end

-- Runs held back by device.later until something needs the board in their
-- state: the next read or write sends them all as one command.
local pending = {}
-- Counts every write asked for: what a read showed holds while it stays.
local generation = 0
-- The drive's sector size, asked of the host at the first read of a dump.
local sector

-- A dump starts from nothing known: the counts at zero and no register
-- taken as set.
function device.start()
    reads, bytes, commands = 0, 0, 0
    remembered = {}
    pending = {}
    sector = nil
end

-- The device serves whole sectors, and never fewer than 1024 bytes, so a
-- read of ten bytes moves a kilobyte; a read cut short by the end of the
-- memory image moves what lies before the end. The counts are of what the
-- device does.
local LEAST_WINDOW = 1024

-- Stops the run after a command that did not reach the device (defined
-- below, beside the reads it needs).
local lost_command

-- One command for several runs, each { address, values } (values a list of
-- bytes): every byte its own sector of a single run, in the list's order,
-- so registers far apart cost one round trip.
function device.write_runs(runs)
    local pairs_ = {}
    for _, run in ipairs(runs) do
        for i, value in ipairs(run[2]) do
            pairs_[#pairs_ + 1] = run[1] + i - 1
            pairs_[#pairs_ + 1] = value % 256
        end
    end
    if #pairs_ == 0 then return end
    unsealed()
    generation = generation + 1
    local arrived = host.write_scattered(pairs_)
    commands = commands + 1
    if not arrived then lost_command() end
end

-- Holds runs ({ address, values } each) back to go out with whatever is
-- sent or read next: writes with no read between them cost one command
-- together, in the order they were asked for.
function device.later(runs)
    unsealed()
    generation = generation + 1
    for _, run in ipairs(runs) do pending[#pending + 1] = run end
end

-- Takes run back when it is the last one device.later holds (the same
-- table): for a write an init about to go out would undo. Writes held
-- before it went out without it anyway. Returns whether it was taken.
function device.unsend(run)
    if pending[#pending] ~= run then return false end
    pending[#pending] = nil
    return true
end

-- Sends what device.later holds back, if anything.
function device.flush()
    if #pending == 0 then return end
    local runs = pending
    pending = {}
    device.write_runs(runs)
end

local function counted_read(address, length)
    unsealed()
    device.flush()
    local crc, hex = fd_CpuReadAscii(address, length)
    local got = #hex / 2
    sector = sector or host.sector_size()
    local first = address - address % sector
    local window = math.ceil(math.max(address + length, first + LEAST_WINDOW) / sector) * sector - first
    reads = reads + 1
    if got == length then
        bytes = bytes + window
    elseif got > 0 then
        bytes = bytes + address - first + got
    end
    return hex, crc
end

-- Whatever the script does after a command that did not reach the device
-- would rest on a write that never happened. A dumper that was pulled out
-- takes no command either: one read tells the two apart.
function lost_command()
    device.forget()
    local gone = #counted_read(0, 1) == 0
    -- read.stop's form; dump_read needs this module, not the reverse.
    error({ stop = gone and device.GONE or device.NOT_TAKEN }, 0)
end

-- One read: the hex text and its CRC-32, or nil when the device gave back
-- less than asked for (it is gone, or its memory image ends there).
function device.read(address, length)
    local hex, crc = counted_read(address, length)
    if #hex ~= 2 * length then return nil end
    return hex, crc
end

local digits = {}
for value = 0, 255 do digits[value] = string.format("%02X", value) end

-- One command: the values written to consecutive addresses from address,
-- as one run of sectors. values is a list of bytes or hex text. A command
-- that does not reach the device stops the run (see lost_command).
function device.write(address, values)
    unsealed()
    device.flush()
    generation = generation + 1
    if type(values) == "table" then
        local text = {}
        for i, value in ipairs(values) do text[i] = digits[value % 256] end
        values = table.concat(text)
    end
    fd_CpuWriteAscii(address, values)
    commands = commands + 1
    if not host.last_write_arrived() then lost_command() end
end

-- The init command again: the board's registers back as at power-on, on a
-- dumper whose init reaches the cartridge's reset. One command; nothing the
-- board was sent is taken as set any more.
function device.init()
    unsealed()
    device.flush()
    generation = generation + 1
    local arrived = host.send_init()
    commands = commands + 1
    remembered = {}
    if not arrived then lost_command() end
end

-- Sends a run to a register unless the register already holds it, and
-- returns whether anything was sent. register names what the run sets;
-- held is what the register then holds, the address and the values unless
-- given (a latch that answers at many addresses holds the value alone).
function device.set(register, address, values, held)
    if not held then
        held = address .. ":" .. (type(values) == "table" and table.concat(values, ",") or values)
    end
    if remembered[register] == held then return false end
    device.write(address, values)
    remembered[register] = held
    return true
end

-- What a register was last sent (its held value, see set), or nil when
-- nothing sent to it is taken as set.
function device.held(register)
    return remembered[register]
end

-- A number that changes with every write asked for: two reads with the
-- same generation between them saw the board in the same state.
function device.generation()
    return generation
end

-- After a read that failed or two reads that disagree, nothing the board
-- was sent is taken as set any more.
function device.forget()
    remembered = {}
end

-- What answers, from one read across 0x10000: "pc engine" when the memory
-- image goes on past 64 KiB (a HuCard's space is 1 MiB), "famicom" when it
-- ends there, nil when nothing answers.
function device.kind()
    local hex = counted_read(0xFFF8, 16)
    if #hex == 32 then return "pc engine" end
    if #hex == 16 then return "famicom" end
    return nil
end

local function count(n, thing)
    return string.format("%d %s%s", n, thing, n == 1 and "" or "s")
end

-- The counts so far: reads, bytes moved, commands.
function device.counts()
    return { reads = reads, bytes = bytes, commands = commands }
end

-- "64 reads (768 KiB), 64 commands"; "1 command": of everything since
-- start, or of what followed the counts since (device.counts).
function device.traffic(since)
    since = since or { reads = 0, bytes = 0, commands = 0 }
    return string.format("%s (%d KiB), %s", count(reads - since.reads, "read"),
        math.floor((bytes - since.bytes) / 1024 + 0.5), count(commands - since.commands, "command"))
end

-- What the traffic since the counts took on a USB dumper: 1 ms a read,
-- 1000 KB/s, 8 ms a command (the emulator's --usb), in seconds.
function device.usb_seconds(since)
    return (reads - since.reads) * 0.001 + (bytes - since.bytes) / 1000000 + (commands - since.commands) * 0.008
end

return device
