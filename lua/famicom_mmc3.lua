-- MMC3 (mapper 4) and its board variants: 0x8000 picks one of eight bank
-- registers, 0x8001 loads it, and the pair repeats through 0x8000-0x9FFF,
-- so a run of pairs from 0x8000 loads several registers in one command. R6
-- and R7 are the 8 KiB PRG banks at 0x8000 and 0xA000, R0 and R1 2 KiB CHR
-- banks at 0x0000 and 0x0800, R2 to R5 1 KiB banks from 0x1000. 0xA001 bit
-- 7 turns the PRG RAM on (bit 6 clear: writable). See dump_famicom for the
-- form.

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

-- The registers of the MMC3 and the chips built on its pairs: R6 (the bank
-- at 0x8000) loaded twice, the run ending in a bank select so that a latch
-- board ends it on bank 0. Then what tells them apart: the PRG mode bit
-- (not on the Namco 108s), RAMBO-1's third PRG register (R15), MMC6's RAM
-- at 0x7000 (tested as every RAM is: its bytes put back), TQROM's CHR RAM
-- (R0 bit 6), and CHR bank bit 7, which the boards that use it for the
-- nametables cannot show.
local ram_test = function(...) return require("dump_ram").test(...) end

local function same_slot(p, first, second)
    return p.look(first) == p.look(second)
end

local function namco_108(p)
    local moved = p.moves({ 0x0000, 0x1000 }, { { 0x8000, { 2, 1 } } }, { { 0x8000, { 2, 2 } } })
    if moved[0x0000] then return { board = 76, evidence = "R2 switches a 2 KiB CHR bank at 0000" } end
    p.send(0x8000, { 0, 0, 2, 0 })
    if not same_slot(p, 0x0000, 0x1000) then
        return { board = 88, alike = { 88, 154 }, evidence = "the CHR at 1000 comes from the second 64 KiB" }
    end
    return { board = 206, alike = { 206, 95, 88, 154 }, evidence = "R0-R7 without a PRG mode" }
end

local function chr_bit_7(p, facts)
    if not facts.chr_is_rom then return false end
    local moved = p.moves({ 0x0000 }, { { 0x8000, { 0, 0x00 } } }, { { 0x8000, { 0, 0x80 } } })
    return moved[0x0000]
end

local function mmc3_probe(p, facts)
    local moved = p.moves({ 0x8000, 0xA000 }, { { 0x8000, { 6, 1, 0 } } }, { { 0x8000, { 6, 2, 0 } } })
    if not (moved[0x8000] and not moved[0xA000]) then return nil end
    p.send(0x8000, { 6, 1, 7, 3 })
    moved = p.moves({ 0xC000 }, { { 0x8000, { 0x06 } } }, { { 0x8000, { 0x46 } } })
    p.send(0x8000, { 0x06 })
    if not moved[0xC000] then return namco_108(p) end
    moved = p.moves({ 0xA000, 0xC000 }, { { 0x8000, { 0x0F, 1, 0x06 } } }, { { 0x8000, { 0x0F, 2, 0x06 } } })
    if moved[0xC000] and not moved[0xA000] then
        if chr_bit_7(p, facts) then return { board = 64, evidence = "R15 switches the bank at C000" } end
        return { board = 64, alike = { 64, 158 }, evidence = "R15 switches the bank at C000" }
    end
    p.send(0x8000, { 0x20 })
    p.send(0xA001, { 0xF0 })
    local mmc6 = ram_test("MMC6 RAM test at 7000", 0x7000)
    p.send(0x8000, { 0x00 })
    p.send(0xA001, { 0x00 })
    if mmc6 then return { board = "MMC6", evidence = "R6 and the PRG mode; 1 KiB of RAM inside the chip at 7000" } end
    if facts.chr_is_rom then
        p.send(0x8000, { 0, 0x40 })
        local tqrom = ram_test("TQROM CHR RAM test at 0000", 0x0000, nil, true)
        p.send(0x8000, { 0, 0 })
        if tqrom then return { board = 119, evidence = "CHR bank bit 6 brings CHR RAM in" } end
    end
    if not facts.chr_is_rom or chr_bit_7(p, facts) then
        return { board = 4, evidence = "R6 switches the bank at 8000 and the PRG mode moves it to C000" }
    end
    return { board = 4, alike = { 4, 118 }, evidence = "R6 switches the bank at 8000 and the PRG mode moves it" }
end

local boards = {
    {
        number = 4, name = "MMC3", maker = "Nintendo", chips = { "MMC3", "MMC3A", "MMC3B", "MMC3C" },
        boards = {
            "TBROM", "TEROM", "TFROM", "TGROM", "TKROM", "TK1ROM", "TLROM", "TL1ROM", "TL2ROM", "TNROM", "TR1ROM",
            "TSROM", "TVROM", "TxROM",
        },
        probe = { order = 130, test = mmc3_probe },
        prg = prg(32), chr = chr(32), ram = RAM,
        hint = "MMC6 (HKROM) cartridges keep 1 KiB at 7000: answer MMC6 for them.",
    },
    {
        number = 4, submapper = 1, name = "MMC6", maker = "Nintendo", chips = { "MMC6", "MMC6B" }, boards = { "HKROM" },
        prg = prg(32), chr = chr(32), ram = MMC6_RAM,
    },
    -- CHR bank bit 7 drives the nametable line instead of CHR A17: 128 KiB
    -- of CHR.
    {
        number = 118, name = "TxSROM", maker = "Nintendo",
        boards = { "TKSROM", "TLSROM", "TxSROM" },
        prg = prg(32), chr = chr(16), ram = RAM,
    },
    -- CHR bank bit 6 picks 8 KiB of CHR RAM beside 64 KiB of CHR ROM.
    {
        number = 119, name = "TQROM", maker = "Nintendo", boards = { "TQROM" }, prg = prg(8), chr = chr(8),
    },
}

-- The switches, for the boards of other makers built on the same registers.
boards.prg, boards.chr = prg, chr
return boards
