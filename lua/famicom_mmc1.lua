-- MMC1 (mapper 1): five writes load a register one bit at a time, bit 0
-- first, and the address of the fifth picks the register (0x8000 control,
-- 0xA000 CHR bank 0, 0xC000 CHR bank 1, 0xE000 PRG bank). The five go as
-- one run to consecutive addresses, all inside the register's range. A
-- write with bit 7 set clears a half-loaded shift register and is sent once,
-- before the control register, since it also changes the PRG mode.
--
-- The dump sets 32 KiB PRG banks and 8 KiB CHR banks, each read in one
-- piece. Boards with 8 KiB of CHR put the CHR bank 0 lines to other uses:
-- bit 4 is the top PRG line of 512 KiB boards (SUROM, SXROM), bits 2-3 pick
-- the 8 KiB PRG RAM bank (SOROM bit 3, SXROM both), and on SNROM bit 4
-- switches the RAM off. PRG bank bit 4 switches the PRG RAM off on every
-- board. See dump_famicom for the form.
--   155  the MMC1A: its PRG RAM is always on (PRG bank bit 4 does other
--        things there), otherwise the same for the dump.
--   105  NES-EVENT: CHR bank 0 bits 1-2 pick a 32 KiB bank of the first
--        128 KiB chip while bit 3 is clear; with it set, the PRG bank
--        register picks from the second chip as on mapper 1. Until bit 4
--        (the timer's reset) has gone from 0 to 1 once, the first 32 KiB
--        stay in whatever is written; it is left at 1, holding the timer.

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

local CHR = {
    window = 0x0000, size = 0x2000, banks = 16, check = 1,
    select = function(bank) load("chr0", 0xA000, 2 * bank) end,
}

local RAM = {
    on = function() load("prg", 0xE000, 0x00) end,
    off = function() load("prg", 0xE000, RAM_OFF) end,
    bank = function(bank) load("chr0", 0xA000, bank * 4) end,
    lines = { 1, 2 },
    -- Only boards with 8 KiB of CHR RAM have the CHR lines free for RAM
    -- banks; on the others they are CHR ROM lines.
    chr_ram_only = true,
}

local BOARDS = {
    "SAROM", "SBROM", "SCROM", "SC1ROM", "SFROM", "SF1ROM", "SGROM", "SJROM", "SKROM", "SLROM", "SL1ROM",
    "SL2ROM", "SL3ROM", "SLRROM", "SMROM", "SNROM", "SNWEPROM", "SOROM", "SUROM", "SXROM",
}

local PRG = {
    window = 0x8000, size = 0x8000, banks = 16, check = 1,
    select = function(bank)
        load("chr0", 0xA000, bank >= 8 and 0x10 or 0x00)
        load("prg", 0xE000, 2 * (bank % 8))
    end,
}

-- NES-EVENT's CHR bank 0: bit 4 holds the timer at 0, bit 3 picks the
-- second chip, bits 1-2 the 32 KiB bank in the first.
local EVENT_HOLD, EVENT_SECOND = 0x10, 0x08

local function event_unlock()
    load("chr0", 0xA000, 0x00)
    load("chr0", 0xA000, EVENT_HOLD)
end

return {
    {
        number = 1, name = "MMC1", maker = "Nintendo", chips = { "MMC1", "MMC1B" }, boards = BOARDS,
        mirroring = "mapper", prg = PRG, chr = CHR, ram = RAM,
    },
    {
        number = 155, name = "MMC1A", maker = "Nintendo", chips = { "MMC1A" },
        mirroring = "mapper", prg = PRG, chr = CHR, ram = RAM,
    },
    {
        number = 105, name = "NES-EVENT", maker = "Nintendo", boards = { "NES-EVENT", "EVENT" },
        mirroring = "mapper",
        prg = {
            window = 0x8000, size = 0x8000, banks = 8, check = 1,
            select = function(bank)
                if bank < 4 then
                    load("chr0", 0xA000, EVENT_HOLD + 2 * bank)
                else
                    load("chr0", 0xA000, EVENT_HOLD + EVENT_SECOND)
                    load("prg", 0xE000, 2 * (bank - 4))
                end
            end,
        },
        chr = { window = 0x0000, size = 0x2000, banks = 1 },
        ram = {
            on = function() load("prg", 0xE000, 0x00) end,
            off = function() load("prg", 0xE000, RAM_OFF) end,
        },
        before = function() event_unlock() end,
    },
    -- 32 KiB of PRG wired past the MMC1: nothing to switch.
    {
        number = 1, submapper = 5, name = "MMC1 (SEROM)", maker = "Nintendo", boards = { "SEROM", "SHROM", "SH1ROM" },
        mirroring = "mapper",
        prg = { window = 0x8000, size = 0x8000, banks = 1 },
        chr = CHR,
    },
}
