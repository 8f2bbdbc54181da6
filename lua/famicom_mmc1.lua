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

-- The serial port: a reset, PRG mode 3 (16 KiB at 0x8000), then the PRG
-- and CHR bank 0 registers loaded with two different values. The CHR run
-- comes last and ends in a 0, so a latch board is left on bank 0 both
-- times.
local function serial(address, value)
    return { address, bits(value) }
end

local function mmc1_probe(p, facts)
    local start = { { 0x8000, { 0x80 } }, serial(0x8000, 0x0C) }
    local first = { serial(0xE000, 1), serial(0xA000, 2) }
    local second = { serial(0xE000, 2), serial(0xA000, 4) }
    for _, run in ipairs(first) do start[#start + 1] = run end
    local moved = p.moves({ 0x8000, 0xC000, 0x0000 }, start, second)
    if moved[0x8000] and not moved[0xC000] then
        return { board = 1, evidence = "five serial writes switch the bank at 8000" }
    end
    if facts.chr_is_rom and moved[0x0000] and not moved[0x8000] and not moved[0xC000] then
        return { board = "SEROM", evidence = "five serial writes switch CHR; the PRG stays" }
    end
end

local BOARDS = {
    "SAROM", "SBROM", "SCROM", "SC1ROM", "SFROM", "SF1ROM", "SGROM", "SJROM", "SKROM", "SLROM", "SL1ROM",
    "SL2ROM", "SL3ROM", "SLRROM", "SMROM", "SNROM", "SNWEPROM", "SOROM", "SUROM", "SXROM",
}

return {
    {
        number = 1, name = "MMC1", maker = "Nintendo", chips = { "MMC1", "MMC1A", "MMC1B" }, boards = BOARDS,
        probe = { order = 120, test = mmc1_probe },
        prg = {
            window = 0x8000, size = 0x8000, banks = 16, check = 1,
            select = function(bank)
                load("chr0", 0xA000, bank >= 8 and 0x10 or 0x00)
                load("prg", 0xE000, 2 * (bank % 8))
            end,
        },
        chr = CHR,
        ram = RAM,
    },
    -- 32 KiB of PRG wired past the MMC1: nothing to switch.
    {
        number = 1, submapper = 5, name = "MMC1 (SEROM)", maker = "Nintendo", boards = { "SEROM", "SHROM", "SH1ROM" },
        prg = { window = 0x8000, size = 0x8000, banks = 1 },
        chr = CHR,
    },
}
