-- MMC1 (mapper 1): five writes load a register one bit at a time, bit 0
-- first, and the address of the fifth picks the register (0x8000 control,
-- 0xA000 CHR bank 0, 0xC000 CHR bank 1, 0xE000 PRG bank). The five go as
-- one run to consecutive addresses, all inside the register's range. A
-- write with bit 7 set clears a half-loaded shift register and is sent once,
-- before the control register, since it also changes the PRG mode.
--
-- The dump sets 32 KiB PRG banks and 8 KiB CHR banks, each read in one
-- piece. 512 KiB boards take the top PRG line from CHR bank 0's bit 4.
-- PRG bank bit 4 switches the PRG RAM off. See dump_famicom for the form.

local device = require "dump_device"

local CONTROL = 0x00 -- PRG mode 0 (32 KiB), CHR mode 0 (8 KiB)
local RAM_OFF = 0x10

local function bits(value, into)
    into = into or {}
    for i = 0, 4 do into[#into + 1] = math.floor(value / 2 ^ i) % 2 end
    return into
end

local function load(register, address, value)
    device.set("control", 0x8000, bits(CONTROL, { 0x80 }))
    device.set(register, address, bits(value))
end

return {
    [1] = {
        name = "MMC1",
        prg = {
            window = 0x8000, size = 0x8000, banks = 16, check = 1,
            select = function(bank)
                load("chr0", 0xA000, bank >= 8 and 0x10 or 0x00)
                load("prg", 0xE000, 2 * (bank % 8))
            end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 16, check = 1,
            select = function(bank) load("chr0", 0xA000, 2 * bank) end,
        },
        ram_on = function()
            load("chr0", 0xA000, 0x00)
            load("prg", 0xE000, 0x00)
        end,
        ram_off = function() load("prg", 0xE000, RAM_OFF) end,
    },
}
