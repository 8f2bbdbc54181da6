-- The serial EEPROM of Bandai's LZ93D50 boards, driven bit by bit through
-- register 0xD (bit 5 the clock line SCL, bit 6 the data line SDA, bit 7
-- set: the chip lets go of SDA so the EEPROM can drive it) and read back on
-- bit 4 of 0x6000.
--   24C02 (mapper 16): 256 bytes; a device byte (0xA0 write, 0xA1 read),
--       then the word address; pages of 8 bytes.
--   X24C01 (mapper 159): 128 bytes; the first byte is the word address
--       shifted left with the read bit; pages of 4 bytes.
-- Register 0xD answers wherever the address's low four bits are 0xD, so a
-- run of register values 16 bytes apart from 0x800D is one command; the
-- bytes between go to the other registers as 0, and everything is sent
-- afresh after (device.forget). Reading a bit takes a command and a read.

local device = require "dump_device"
local read = require "dump_read"
local crc32 = require "dump_crc32"

local eeprom = {}

local REGISTER, DATA = 0x800D, 0x6000
local SCL, SDA, LET_GO = 0x20, 0x40, 0x80
local PER_RUN = 512

-- What the last read left to do (the clock of a bit read brought low
-- again): it goes out at the head of the next command, not as one of its own.
local pending = {}

local function send(values)
    if #pending > 0 then
        local joined = pending
        for _, v in ipairs(values) do joined[#joined + 1] = v end
        values, pending = joined, {}
    end
    for first = 1, #values, PER_RUN do
        local text = {}
        for i = first, math.min(first + PER_RUN - 1, #values) do
            if i > first then text[#text + 1] = string.rep("00", 15) end
            text[#text + 1] = string.format("%02X", values[i])
        end
        device.write(REGISTER, table.concat(text))
    end
end

-- Builders of register values, appended to a list.
local function start(list)
    for _, v in ipairs({ SDA, SDA + SCL, SCL, 0 }) do list[#list + 1] = v end
end

local function stop(list)
    for _, v in ipairs({ 0, SCL, SDA + SCL }) do list[#list + 1] = v end
end

-- A byte's eight bits, most significant first.
local function bits(list, value)
    for i = 7, 0, -1 do
        local bit = math.floor(value / 2 ^ i) % 2 == 1 and SDA or 0
        for _, v in ipairs({ bit, bit + SCL, bit }) do list[#list + 1] = v end
    end
end

-- A byte, then the clock of the EEPROM's acknowledge (not looked at: see
-- acknowledged).
local function byte(list, value)
    bits(list, value)
    for _, v in ipairs({ LET_GO, LET_GO + SCL, LET_GO }) do list[#list + 1] = v end
end

local function line()
    local hex = device.read(DATA, 1)
    if not hex then read.stop("The EEPROM's data line did not answer; the device stopped answering.") end
    return fd_AND(tonumber(hex, 16), 0x10) ~= 0
end

-- Sends list, then a byte whose acknowledge is read: true when the EEPROM
-- pulled SDA low.
local function acknowledged(list, value)
    bits(list, value)
    list[#list + 1] = LET_GO
    list[#list + 1] = LET_GO + SCL
    send(list)
    local low = not line()
    pending = { LET_GO }
    return low
end

-- Reads count bytes, the EEPROM's address running on.
local function bytes(count)
    local out = {}
    for n = 1, count do
        local value = 0
        for _ = 1, 8 do
            send({ LET_GO, LET_GO + SCL })
            value = value * 2 + (line() and 1 or 0)
        end
        out[n] = string.format("%02X", value)
        -- The chip's acknowledge asks for more; none after the last.
        local ack = n < count and 0 or SDA
        send({ LET_GO, ack, ack + SCL, ack })
    end
    local list = {}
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
    for _ = 1, 8 do
        list[#list + 1] = LET_GO
        list[#list + 1] = LET_GO + SCL
    end
    for _, v in ipairs({ LET_GO, SDA, SDA + SCL, SDA }) do list[#list + 1] = v end
    stop(list)
    list[#list + 1] = LET_GO
    send(list)
    return line()
end

local PROBES = { { byte = 0x01, chip = "X24C01" }, { byte = 0xA1, chip = "24C02" } }

function eeprom.identify()
    local list = {}
    local found
    for _, probe in ipairs(PROBES) do
        start(list)
        if acknowledged(list, probe.byte) then
            found = released_after_read() and probe.chip or nil
            break
        end
        list = {}
        stop(list)
    end
    if not found then send(list) end
    device.forget()
    return found
end

local CHIPS = {
    ["24C02"] = {
        size = 256, page = 8, described = "a 24C02 (mapper 16, LZ93D50)", answer = "LZ93D50",
        -- Points the EEPROM at address and, for reading, turns round.
        open = function(address, reading)
            local list = {}
            start(list)
            if not acknowledged(list, 0xA0) then return false end
            list = {}
            byte(list, address)
            if reading then
                start(list)
                return acknowledged(list, 0xA1)
            end
            send(list)
            return true
        end,
    },
    X24C01 = {
        size = 128, page = 4, described = "an X24C01 (mapper 159)", answer = "159",
        open = function(address, reading)
            local list = {}
            start(list)
            return acknowledged(list, address * 2 + (reading and 1 or 0))
        end,
    },
}

-- An EEPROM busy writing a page does not acknowledge: asked again until
-- it does, each try a few commands long.
local BUSY_TRIES = 20

local function open_waiting(chip, address, reading)
    for _ = 1, BUSY_TRIES do
        if chip.open(address, reading) then return true end
    end
    return false
end

local function no_eeprom(name)
    device.forget()
    read.stop(string.format("No %s EEPROM answers (Bandai LZ93D50 boards keep their saves in one).", name))
end

-- Whether the EEPROM that answers is the one named.
function eeprom.answers(name)
    return eeprom.identify() == name
end

-- Stops unless the EEPROM that answers is the one named: the other chip
-- takes this one's traffic as writes.
local function make_sure(name)
    local found = eeprom.identify()
    if found == name then return end
    if not found then no_eeprom(name) end
    read.stop(string.format("The EEPROM that answers is %s, not %s: answer %s for this board." ..
        " Nothing was written to it.", CHIPS[found].described, CHIPS[name].described, CHIPS[found].answer))
end

-- The read and write of sram.lua for the board's EEPROM.
function eeprom.chip(name)
    local chip = CHIPS[name]
    local known = false
    local function whole()
        if not known then
            make_sure(name)
            known = true
        end
        if not open_waiting(chip, 0, true) then no_eeprom(name) end
        return bytes(chip.size)
    end
    return {
        size = chip.size, what = name .. " EEPROM",
        -- Read until two reads agree, as every block is; one read alike
        -- expected (what was just written) is enough.
        read = function(expected)
            local earlier = { expected }
            for _ = 1, 3 do
                local hex = whole()
                for _, other in ipairs(earlier) do
                    if other == hex then
                        device.forget()
                        return hex, crc32.of(hex)
                    end
                end
                earlier[#earlier + 1] = hex
            end
            device.forget()
            read.stop(string.format("The %s EEPROM: three reads, no two alike.", name))
        end,
        -- Page by page; the read after tells whether it took.
        write = function(hex)
            if not known then
                make_sure(name)
                known = true
            end
            for at = 0, chip.size - 1, chip.page do
                if not open_waiting(chip, at, false) then no_eeprom(name) end
                local list = {}
                for i = at, at + chip.page - 1 do byte(list, tonumber(hex:sub(2 * i + 1, 2 * i + 2), 16)) end
                stop(list)
                send(list)
            end
            device.forget()
        end,
    }
end

return eeprom
