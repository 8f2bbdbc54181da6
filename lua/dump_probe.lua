-- What identification may do to a cartridge whose board nobody told us, and
-- the few questions it asks of it. Every board entry's probe (see
-- dump_identify) works through one of these, so that the rules a user's
-- save depends on hold for all of them:
--   - a write to 0x6000-0x7FFF (battery RAM on many boards) has the bytes it
--     lands on read first, until two reads agree, and written back when the
--     probe is done (put_back);
--   - nothing goes to 0x4800-0x4FFF (Namco 163's RAM port), no 0xAA or 0x55
--     to 0x8000-0xBFFF (the first bytes of a flash chip's commands on
--     self-flashable boards), and every write to 0xE000-0xE7FF keeps bit 6
--     set (Namco 163's sound off: a playing channel writes into its RAM)
--     until the probes have ruled the 163 out (no_sound_ram);
--   - no serial EEPROM is spoken to here at all.
-- Reads are single 1 KiB reads: the least the device moves, and each probe
-- compares two of them taken around a register write.

local device = require "dump_device"
local read = require "dump_read"

local probe = {}

local SLOT = 0x400

-- The first write to any board: 0xE000 bit 6 switches Namco 163's sound off
-- before anything else can switch it on.
probe.SOUND_OFF = { 0xE000, { 0x40 } }

local function refuse(address, value)
    error(string.format("identification may not write %02X to %04X", value, address), 0)
end

local function check(p, address, values)
    for i, value in ipairs(values) do
        local at = address + i - 1
        if at >= 0x4800 and at < 0x5000 then refuse(at, value) end
        if at >= 0x8000 and at < 0xC000 and (value == 0xAA or value == 0x55) then refuse(at, value) end
        if not p.no_sound_ram and at >= 0xE000 and at < 0xE800 and fd_AND(value, 0x40) == 0 then
            refuse(at, value)
        end
    end
end

-- A byte at 0x6000-0x7FFF as it is now: read until two reads agree. Bytes
-- that never agree are nothing's (an open bus): there is nothing to keep.
local function held_byte(address)
    return require("dump_ram").steady(address, 1)
end

-- A fresh context for one identification.
function probe.new()
    local p = { saved = {}, order = {}, facts = {} }

    -- 1 KiB at address, one read.
    local seen = {}
    function p.look(address, length)
        local hex = device.read(address, length or SLOT)
        if not hex then read.stop("Finding the board: the device stopped answering.") end
        if not length or length == SLOT then seen[address] = { hex = hex, generation = device.generation() } end
        return hex
    end

    -- 1 KiB at address as the last look showed it, when nothing has been
    -- written since; else a fresh look. Not for telling a floating bus.
    function p.recent(address)
        local last = seen[address]
        if last and last.generation == device.generation() then return last.hex end
        return p.look(address)
    end

    -- Keeps what a run is about to write over at 0x6000-0x7FFF, read with
    -- every run asked for before it already sent (one may enable the RAM).
    local function keep(address, values)
        check(p, address, values)
        for i = 1, #values do
            local at = address + i - 1
            if at >= 0x6000 and at < 0x8000 and p.saved[at] == nil then
                device.flush()
                p.saved[at] = held_byte(at) or false
                p.order[#p.order + 1] = at
            end
        end
    end

    -- Reads, before anything is sent, the bytes at 0x6000-0x7FFF the runs
    -- will write over, one steady read for those within one 1 KiB: for runs
    -- that write nothing which maps RAM in or out there, so that the bytes
    -- read now are what the writes will land on.
    function p.hold(list)
        local blocks, firsts = {}, {}
        for _, run in ipairs(list) do
            check(p, run[1], run[2])
            for i = 1, #run[2] do
                local at = run[1] + i - 1
                if at >= 0x6000 and at < 0x8000 and p.saved[at] == nil then
                    local block = at - at % SLOT
                    if not blocks[block] then
                        blocks[block] = { first = at, last = at, list = {} }
                        firsts[#firsts + 1] = block
                    end
                    local b = blocks[block]
                    if b.list[at] == nil then
                        b.list[at] = true
                        b.first, b.last = math.min(b.first, at), math.max(b.last, at)
                    end
                end
            end
        end
        -- Each read sends what is held back first; with nothing to read,
        -- held-back writes (bytes put back after the screen before) go out
        -- with the next command instead of one of their own.
        for _, block in ipairs(firsts) do
            local b = blocks[block]
            local hex = require("dump_ram").steady(b.first, b.last - b.first + 1)
            for at = b.first, b.last do
                if b.list[at] then
                    p.saved[at] = hex and hex:sub(2 * (at - b.first) + 1, 2 * (at - b.first) + 2) or false
                    p.order[#p.order + 1] = at
                end
            end
        end
    end

    -- Whether every write of the runs ({ address, values } each) is one
    -- identification may make.
    function p.allowed(list)
        for _, run in ipairs(list) do
            if not pcall(check, p, run[1], run[2]) then return false end
        end
        return true
    end

    -- Values to consecutive addresses from address. Writes go out together,
    -- as one command, with the next read (see device.later).
    function p.send(address, values)
        p.runs({ { address, values } })
    end

    -- Several runs, each { address, values }, in order.
    function p.runs(list)
        for _, run in ipairs(list) do
            keep(run[1], run[2])
            device.later({ run })
        end
        device.forget()
    end

    -- The dumper's init command: every register back as at power-on, where
    -- the Namco 163's sound may be on again, so its switch-off goes out
    -- again before anything else. A switch-off still waiting to go out
    -- before the init would change nothing: it goes after the init alone.
    function p.reset()
        device.unsend(probe.SOUND_OFF)
        device.init()
        if not p.no_sound_ram then device.later({ probe.SOUND_OFF }) end
    end

    -- What each slot was seen to show twice alike: a bank, or an open bus
    -- that holds still. A slot showing it again needs no second look (a
    -- bus that floats never shows the same 1 KiB twice).
    local steady = {}

    -- What each slot shows after first, then after second (lists of runs);
    -- returns a table slot -> true where the two differ. A slot that differs
    -- is looked at once more, unless it shows what it was seen to hold
    -- still before: one that changes on its own is an open bus that floats
    -- (CHR a board has switched off), not a bank that moved.
    function p.moves(slots, first, second)
        p.runs(first)
        local before = {}
        for i, slot in ipairs(slots) do before[i] = p.look(slot) end
        p.runs(second)
        local moved = {}
        for i, slot in ipairs(slots) do
            local after = p.look(slot)
            steady[slot] = steady[slot] or {}
            if after ~= before[i] and not steady[slot][after] and p.look(slot) == after then
                steady[slot][after] = true
            end
            moved[slot] = after ~= before[i] and steady[slot][after] == true
        end
        return moved
    end

    -- Writes back every byte of 0x6000-0x7FFF a probe wrote over, in the
    -- order first written, and forgets them.
    function p.put_back()
        local runs = {}
        for _, at in ipairs(p.order) do
            local hex = p.saved[at]
            if hex then runs[#runs + 1] = { at, { tonumber(hex, 16) } } end
        end
        device.later(runs)
        p.saved, p.order = {}, {}
        device.forget()
    end

    -- An address in first..last where the ROM the CPU sees now lets value
    -- through to a latch with bus conflicts: a byte that holds it, else one
    -- with all its bits set and bit 0 as the value's (where the ROM's bit 0
    -- wins, Death Race's board, no other byte lets it through), else one
    -- with all its bits set. Never one whose low four bits are 0xD, Bandai's
    -- EEPROM clock and data register. nil when no byte of the stretch does;
    -- else the address and the ROM's byte there.
    function p.holding(value, first, last)
        local bytes = read.bytes(last - first + 1 == SLOT and p.recent(first) or p.look(first, last - first + 1))
        local bit_0 = value % 2
        local fallback, anded
        for i = 1, #bytes do
            local address = first + i - 1
            local byte = bytes:byte(i)
            if address % 16 ~= 0xD and fd_AND(byte, value) == value then
                if byte == value then return address, byte end
                if byte % 2 == bit_0 then fallback = fallback or i end
                anded = anded or i
            end
        end
        local i = fallback or anded
        if i then return first + i - 1, bytes:byte(i) end
    end

    return p
end

probe.SLOT = SLOT

return probe
