-- The serial EEPROM of Bandai's LZ93D50 boards, driven bit by bit through
-- register 0xD (bit 5 the clock line SCL, bit 6 the data line SDA, bit 7
-- set: the chip lets go of SDA so the EEPROM can drive it) and read back on
-- bit 4 of 0x6000.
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
-- afresh after (device.forget). Reading a bit takes a command and a read.

local device = require "dump_device"
local read = require "dump_read"
local crc32 = require "dump_crc32"

local eeprom = {}

local REGISTER, DATA = 0x800D, 0x6000
local SCL, SDA, LET_GO = 0x20, 0x40, 0x80
local PER_RUN = 512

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
    if clock_outside then return send_outside(values) end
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
    send({ LET_GO })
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

local X24C01 = {
    size = 128, page = 4,
    open = function(address, reading)
        local list = {}
        start(list)
        return acknowledged(list, address * 2 + (reading and 1 or 0))
    end,
}

local CHIPS = {
    ["24C02"] = {
        size = 256, page = 8,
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
    X24C01 = X24C01,
    ["X24C01 (cartridge)"] = {
        size = 128, page = 4, open = X24C01.open, outside = true,
        missing = "Datach games keep their saves in the Datach unit's own EEPROM; only Battle Rush has one of its own",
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
    read.stop(string.format("No %s EEPROM answers (%s).", name, CHIPS[name].missing or
        "Bandai LZ93D50 boards keep their saves in one"))
end

-- Whether the EEPROM answers: its first byte asked for, and let go.
function eeprom.answers(name)
    local chip = CHIPS[name]
    clock_outside = chip.outside == true
    local found = chip.open(0, true)
    if found then bytes(1) end
    device.forget()
    return found
end

-- The read and write of sram.lua for the board's EEPROM.
function eeprom.chip(name)
    local chip = CHIPS[name]
    local function whole()
        clock_outside = chip.outside == true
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
            clock_outside = chip.outside == true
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
