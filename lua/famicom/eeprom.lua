-- The serial EEPROM of Bandai's LZ93D50 boards, driven bit by bit through
-- register 0xD (bit 5 the clock line SCL, bit 6 the data line SDA, bit 7
-- set: the chip lets go of SDA so the EEPROM can drive it) and read back on
-- bit 4 of 0x6000-0x7FFF.
--   24C02 (mapper 16): 256 bytes; a device byte (0xA0 write, 0xA1 read),
--       then the word address; pages of 8 bytes.
--   X24C01 (mapper 159): 128 bytes; the first byte is the word address
--       shifted left with the read bit; pages of 4 bytes.
--   X24C01 on a Datach game cartridge (mapper 157): the same chip with its
--       own clock line, bit 3 of registers 0-3 (0x8000-0x8003); register
--       0xD's clock drives the Datach unit's own 24C02 and stays low, so
--       that chip sees no clock while the cartridge's is spoken to.
-- Register 0xD answers wherever the address's low four bits are 0xD, so a
-- run of register values 16 bytes apart from 0x800D is one command; the
-- bytes between go to the other registers as 0, and everything is sent
-- afresh after (device.forget).
--
-- Every round trip costs milliseconds, and a read needs one: each command
-- carries every line change up to the next read, so a bit read costs one
-- command and one read, and a page written one run.

local device = require "dump_device"
local read = require "dump_read"
local crc32 = require "dump_crc32"

local eeprom = {}

local REGISTER, DATA = 0x800D, 0x6000
local SCL, SDA, LET_GO = 0x20, 0x40, 0x80
local PER_RUN = 512

-- Line changes that need no read before them wait here and go out at the
-- head of the next command.
local pending = {}

local function add(list, values)
    for _, v in ipairs(values) do list[#list + 1] = v end
end

-- Whether the EEPROM spoken to now takes its clock from registers 0-3.
local clock_outside = false

-- One step on those boards: the clock in registers 0-3, then SDA and the
-- direction in register 0xD, 16 bytes (the registers once over) per step.
local function send_outside(values)
    for first = 1, #values, PER_RUN do
        local text = {}
        for i = first, math.min(first + PER_RUN - 1, #values) do
            local value = values[i]
            local clock = fd_AND(value, SCL) ~= 0 and "08" or "00"
            if i > first then text[#text + 1] = "0000" end
            text[#text + 1] = string.rep(clock, 4) .. string.rep("00", 9)
            text[#text + 1] = string.format("%02X", value - fd_AND(value, SCL))
        end
        device.write(0x8000, table.concat(text))
    end
end

local function send(values)
    local all = pending
    pending = {}
    add(all, values)
    if clock_outside then return send_outside(all) end
    for first = 1, #all, PER_RUN do
        local text = {}
        for i = first, math.min(first + PER_RUN - 1, #all) do
            if i > first then text[#text + 1] = string.rep("00", 15) end
            text[#text + 1] = string.format("%02X", all[i])
        end
        device.write(REGISTER, table.concat(text))
    end
end

-- Builders of register values, appended to a list.
local function start(list)
    add(list, { SDA, SDA + SCL, SCL, 0 })
end

local function stop(list)
    add(list, { 0, SCL, SDA + SCL })
end

-- A byte's eight bits, most significant first.
local function bits(list, value)
    for i = 7, 0, -1 do
        local bit = math.floor(value / 2 ^ i) % 2 == 1 and SDA or 0
        add(list, { bit, bit + SCL, bit })
    end
end

-- A byte, then the clock of the EEPROM's acknowledge, not looked at (the
-- read after a write tells whether it took).
local function byte(list, value)
    bits(list, value)
    add(list, { LET_GO, LET_GO + SCL, LET_GO })
end

-- The data line, while SCL is high. Every byte of 0x6000-0x600F shows it,
-- and the window costs what one byte does: bytes that disagree are a read
-- gone wrong on the way (a dirty contact), and the line is read again. So
-- each bit is checked within its own read, and the EEPROM need not be read
-- twice.
local LOOKS = 16
local TRIES = 5

-- While the chip is looked for, a line that never reads alike throughout
-- is no EEPROM (a board without one may leave it floating), not a fault.
local looking = false

local function line()
    for _ = 1, TRIES do
        local hex = device.read(DATA, LOOKS)
        if not hex then
            device.forget()
            read.stop("The EEPROM's data line did not answer; the device stopped answering.")
        end
        local high, low = 0, 0
        for digits in hex:gmatch("%x%x") do
            if fd_AND(tonumber(digits, 16), 0x10) ~= 0 then high = high + 1 else low = low + 1 end
        end
        if low == 0 or high == 0 then return low == 0 end
    end
    -- Read high, it acknowledges nothing.
    if looking then return true end
    device.forget()
    read.stop(string.format("The EEPROM's data line: %d reads, none of them alike throughout.\n" ..
        "Clean the cartridge contacts and seat it again.", TRIES))
end

-- Sends list, then a byte whose acknowledge is read: true when the EEPROM
-- pulled SDA low.
local function acknowledged(list, value)
    bits(list, value)
    add(list, { LET_GO, LET_GO + SCL })
    send(list)
    local low = not line()
    pending = { LET_GO }
    return low
end

-- Reads count bytes, the EEPROM's address running on; told(n) after each.
local function bytes(count, told)
    local out = {}
    local list = {}
    for n = 1, count do
        local value = 0
        for _ = 1, 8 do
            add(list, { LET_GO, LET_GO + SCL })
            send(list)
            list = {}
            value = value * 2 + (line() and 1 or 0)
        end
        out[n] = string.format("%02X", value)
        -- The chip's acknowledge asks for more; none after the last. It
        -- goes out with the next bit's clock.
        local ack = n < count and 0 or SDA
        add(list, { LET_GO, ack, ack + SCL, ack })
        if told then told(n) end
    end
    stop(list)
    send(list)
    return table.concat(out)
end

-- Which EEPROM answers, told by read traffic alone, so that no write
-- transaction reaches a chip whose protocol is not yet known: the 24C02's
-- write address byte (0xA0) is an X24C01 write at 0x50, and the X24C01's
-- write bytes reach a 24C02 as device bytes.
--   0x01 is an X24C01 read at address 0; a 24C02 ignores it, as every byte
--        whose top bits are not its device code 1010.
--   0xA1 is a 24C02 read at its current address (an X24C01 would take it as
--        a read at 0x50, but it has already been ruled out).
-- A chip that acknowledges is clocked through its byte and let go before
-- the stop, since a chip still driving SDA low cannot see one. The line must
-- then read high: a data line stuck low acknowledges everything and is no
-- EEPROM.
local function released_after_read()
    local list = {}
    for _ = 1, 8 do add(list, { LET_GO, LET_GO + SCL }) end
    add(list, { LET_GO, SDA, SDA + SCL, SDA })
    stop(list)
    list[#list + 1] = LET_GO
    send(list)
    return line()
end

local PROBES = { { byte = 0x01, chip = "X24C01" }, { byte = 0xA1, chip = "24C02" } }
-- On its own clock line only the Datach cartridge's X24C01 can answer.
local CARTRIDGE_PROBES = { { byte = 0x01, chip = "X24C01 (cartridge)" } }

-- "24C02", "X24C01", or nil when neither answers; on_cartridge: the clock
-- of a Datach game cartridge's EEPROM, "X24C01 (cartridge)" or nil.
function eeprom.identify(on_cartridge)
    local list = {}
    local found
    looking = true
    clock_outside = on_cartridge == true
    for _, probe in ipairs(on_cartridge and CARTRIDGE_PROBES or PROBES) do
        start(list)
        if acknowledged(list, probe.byte) then
            found = released_after_read() and probe.chip or nil
            break
        end
        list = {}
        stop(list)
    end
    if not found then send(list) end
    looking = false
    device.forget()
    return found
end

-- Each chip's way of pointing at an address: true when it acknowledged.
-- For writing, what follows the acknowledge (the 24C02's word address)
-- waits in pending for the page's run.
local function x24c01_open(address, reading)
    local list = {}
    start(list)
    return acknowledged(list, address * 2 + (reading and 1 or 0))
end

local CHIPS = {
    ["24C02"] = {
        size = 256, page = 8, described = "a 24C02 (mapper 16, LZ93D50)", answer = "LZ93D50",
        open = function(address, reading)
            local list = {}
            start(list)
            if not acknowledged(list, 0xA0) then return false end
            if not reading then
                byte(pending, address)
                return true
            end
            list = {}
            byte(list, address)
            start(list)
            return acknowledged(list, 0xA1)
        end,
    },
    X24C01 = { size = 128, page = 4, described = "an X24C01 (mapper 159)", answer = "159", open = x24c01_open },
    ["X24C01 (cartridge)"] = {
        size = 128, page = 4, open = x24c01_open, outside = true,
        missing = "Datach games keep their saves in the Datach unit's own EEPROM; only Battle Rush has one of its own",
    },
}

-- An EEPROM busy writing a page does not acknowledge: asked again until
-- it does, each try a command and a read.
local BUSY_TRIES = 20

local function open_waiting(chip, address, reading)
    for _ = 1, BUSY_TRIES do
        if chip.open(address, reading) then return true end
        stop(pending)
    end
    return false
end

local function no_eeprom(name)
    device.forget()
    read.stop(string.format("No %s EEPROM answers (%s).", name, CHIPS[name].missing or
        "Bandai LZ93D50 boards keep their saves in one"))
end

-- Whether the EEPROM that answers is the one named.
function eeprom.answers(name)
    return eeprom.identify(CHIPS[name].outside) == name
end

-- Stops unless the EEPROM that answers is the one named: the other chip
-- takes this one's traffic as writes.
local function make_sure(name)
    local found = eeprom.identify(CHIPS[name].outside)
    if found == name then return end
    if not found then no_eeprom(name) end
    read.stop(string.format("The EEPROM that answers is %s, not %s: answer %s for this board." ..
        " Nothing was written to it.", CHIPS[found].described, CHIPS[name].described, CHIPS[found].answer))
end

-- The read and replace of sram.lua for the board's EEPROM (a restore
-- writes only what changed, so no whole write is needed). Each takes
-- progress(verb, done, total), told after each byte.
function eeprom.chip(name)
    local chip = CHIPS[name]
    local known = false
    local function ready()
        if not known then
            make_sure(name)
            known = true
        end
        clock_outside = chip.outside == true
    end
    local function telling(progress, verb)
        progress = progress or function() end
        progress(verb, 0, chip.size)
        return function(done) progress(verb, done, chip.size) end
    end
    -- count bytes from address, one pass.
    local function read_from(address, count, told)
        if not open_waiting(chip, address, true) then no_eeprom(name) end
        return bytes(count, told)
    end
    -- The pages where hex differs from older, as runs of consecutive
    -- bytes: { first, count }.
    local function differing(hex, older)
        local runs = {}
        for at = 0, chip.size - 1, chip.page do
            local from, to = 2 * at + 1, 2 * (at + chip.page)
            if hex:sub(from, to) ~= older:sub(from, to) then
                local last = runs[#runs]
                if last and last[1] + last[2] == at then
                    last[2] = last[2] + chip.page
                else
                    runs[#runs + 1] = { at, chip.page }
                end
            end
        end
        return runs
    end
    local function write_runs(hex, runs, told)
        local done = 0
        for _, run in ipairs(runs) do
            for at = run[1], run[1] + run[2] - 1, chip.page do
                if not open_waiting(chip, at, false) then no_eeprom(name) end
                local list = {}
                for i = at, at + chip.page - 1 do byte(list, tonumber(hex:sub(2 * i + 1, 2 * i + 2), 16)) end
                stop(list)
                send(list)
                done = done + chip.page
                told(done)
            end
        end
    end
    return {
        -- An emulator loads a serial EEPROM's save as the image's PRG-NVRAM.
        size = chip.size, what = name .. " EEPROM", prg_nvram = true,
        -- One pass, each bit checked within its read (see line).
        read = function(_, progress)
            ready()
            local hex = read_from(0, chip.size, telling(progress, "Reading"))
            device.forget()
            return hex, crc32.of(hex)
        end,
        -- Puts hex in place of older (what the chip holds, read already):
        -- only the pages that differ are written and read back, each run of
        -- them in one pass. Returns what the chip then holds.
        replace = function(hex, older, progress)
            ready()
            local runs = differing(hex, older)
            write_runs(hex, runs, telling(progress, "Writing"))
            local now = older
            for _, run in ipairs(runs) do
                local base = run[1]
                local back = read_from(base, run[2], function(done)
                    if progress then progress("Reading back", base + done, chip.size) end
                end)
                now = now:sub(1, 2 * base) .. back .. now:sub(2 * (base + run[2]) + 1)
            end
            device.forget()
            return now
        end,
    }
end

return eeprom
