-- MMC3 (mapper 4) and its board variants: 0x8000 picks one of eight bank
-- registers, 0x8001 loads it, and the pair repeats through 0x8000-0x9FFF,
-- so a run of pairs from 0x8000 loads several registers in one command. R6
-- and R7 are the 8 KiB PRG banks at 0x8000 and 0xA000, R0 and R1 2 KiB CHR
-- banks at 0x0000 and 0x0800, R2 to R5 1 KiB banks from 0x1000. 0xA001 bit
-- 7 turns the PRG RAM on (bit 6 clear: writable). See dump_famicom for the
-- form.
--   47  two games of 128 KiB PRG and 128 KiB CHR each: bit 0 of a register
--       at 0x6000, written where the MMC3 thinks its RAM is (so only while
--       0xA001 lets the RAM be written), picks the game.
--   37  three games: the register at 0x6000 (as on 47) holds three bits;
--       0-2 show the first 64 KiB of PRG, 3 the second, 4-6 the upper
--       128 KiB, and bit 2 picks the 128 KiB half of the CHR.

local device = require "dump_device"

local function prg(banks)
    return {
        window = 0x8000, size = 0x4000, banks = banks, least = 2,
        switch = function(bank) return 0x8000, { 6, 2 * bank, 7, 2 * bank + 1 } end,
    }
end

-- banks of 8 KiB; bank values stay below banks * 8, so bit 7 (TxSROM's
-- mirroring) and bit 6 (TQROM's CHR RAM) stay clear.
local function chr(banks)
    return {
        window = 0x0000, size = 0x2000, banks = banks,
        switch = function(bank)
            local first = 8 * bank
            return 0x8000, { 0, first, 1, first + 2, 2, first + 4, 3, first + 5, 4, first + 6, 5, first + 7 }
        end,
    }
end

local RAM = {
    on = function() device.set("ram", 0xA001, { 0x80 }) end,
    off = function() device.set("ram", 0xA001, { 0x00 }) end,
}

-- MMC6: 1 KiB inside the chip at 0x7000-0x73FF (mirrored up to 0x7FFF),
-- switched on by bank select bit 5; only then does 0xA001 take its read and
-- write enables for the two halves (bits 7-4). Every bank select the dump
-- sends clears bit 5 and switches the RAM off, so these writes are always
-- sent, not remembered.
local MMC6_RAM = {
    at = 0x7000, size = 0x400,
    on = function()
        device.write(0x8000, { 0x20 })
        device.write(0xA001, { 0xF0 })
        device.forget()
    end,
    off = function()
        device.write(0x8000, { 0x00 })
        device.forget()
    end,
}

-- The outer register of the multicarts at 0x6000, reached through the
-- MMC3's RAM enable.
local function outer(value)
    device.set("ram", 0xA001, { 0x80 })
    device.set("outer", 0x6000, { value })
end

-- A multicart's memory: outer(bank) the value of the outer register for
-- the 16 KiB PRG or 8 KiB CHR bank, inner(bank) the bank inside it.
local function multicart(layout, outer_of, inner_of)
    local switch = layout.switch
    layout.switch = nil
    layout.select = function(bank)
        outer(outer_of(bank))
        local address, values = switch(inner_of(bank))
        device.set(layout.window == 0x8000 and "prg" or "chr", address, values)
    end
    return layout
end

local function below(bank, size) return bank % size end

local boards = {
    {
        number = 4, name = "MMC3", maker = "Nintendo", chips = { "MMC3", "MMC3A", "MMC3B", "MMC3C" },
        boards = {
            "TBROM", "TEROM", "TFROM", "TGROM", "TKROM", "TK1ROM", "TLROM", "TL1ROM", "TL2ROM", "TNROM", "TR1ROM",
            "TSROM", "TVROM", "TxROM",
        },
        mirroring = "mapper", prg = prg(32), chr = chr(32), ram = RAM,
        hint = "MMC6 (HKROM) cartridges keep 1 KiB at 7000: answer MMC6 for them.",
    },
    {
        number = 4, submapper = 1, name = "MMC6", maker = "Nintendo", chips = { "MMC6", "MMC6B" }, boards = { "HKROM" },
        mirroring = "mapper", prg = prg(32), chr = chr(32), ram = MMC6_RAM,
    },
    {
        number = 47, name = "MMC3 multicart (47)", maker = "Nintendo",
        mirroring = "mapper",
        prg = multicart(prg(16), function(bank) return math.floor(bank / 8) end,
            function(bank) return below(bank, 8) end),
        chr = multicart(chr(32), function(bank) return math.floor(bank / 16) end,
            function(bank) return below(bank, 16) end),
    },
    {
        number = 37, name = "MMC3 multicart (37)", maker = "Nintendo",
        mirroring = "mapper",
        prg = multicart(prg(16), function(bank)
            if bank < 4 then return 0 end
            return bank < 8 and 3 or 4
        end, function(bank) return below(bank, 8) end),
        chr = multicart(chr(32), function(bank) return bank < 16 and 0 or 4 end,
            function(bank) return below(bank, 16) end),
    },
    -- CHR bank bit 7 drives the nametable line instead of CHR A17: 128 KiB
    -- of CHR.
    {
        number = 118, name = "TxSROM", maker = "Nintendo",
        boards = { "TKSROM", "TLSROM", "TxSROM" },
        mirroring = "mapper", prg = prg(32), chr = chr(16), ram = RAM,
    },
    -- CHR bank bit 6 picks 8 KiB of CHR RAM beside 64 KiB of CHR ROM.
    {
        number = 119, name = "TQROM", maker = "Nintendo", boards = { "TQROM" }, mirroring = "mapper",
        prg = prg(8), chr = chr(8),
    },
}

-- The switches, for the boards of other makers built on the same registers.
boards.prg, boards.chr = prg, chr
return boards
