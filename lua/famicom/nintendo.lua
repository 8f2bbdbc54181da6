-- Nintendo's mapper chips: MMC1, MMC3 and its boards, MMC5, MMC2 and MMC4.
-- See dump_famicom for the form.

local device = require "dump_device"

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
-- board.
--   155  the MMC1A: its PRG RAM is always on (PRG bank bit 4 does other
--        things there), otherwise the same for the dump.
--   105  NES-EVENT: CHR bank 0 bits 1-2 pick a 32 KiB bank of the first
--        128 KiB chip while bit 3 is clear; with it set, the PRG bank
--        register picks from the second chip as on mapper 1. Until bit 4
--        (the timer's reset) has gone from 0 to 1 once, the first 32 KiB
--        stay in whatever is written; it is left at 1, holding the timer.

local MMC1_CONTROL = 0x00 -- PRG mode 0 (32 KiB), CHR mode 0 (8 KiB)
local MMC1_RAM_OFF = 0x10

local function mmc1_bits(value, into)
    into = into or {}
    for i = 0, 4 do into[#into + 1] = math.floor(value / 2 ^ i) % 2 end
    return into
end

local function mmc1_load(register, address, value)
    device.set("control", 0x8000, mmc1_bits(MMC1_CONTROL, { 0x80 }))
    device.set(register, address, mmc1_bits(value))
end

local MMC1_CHR = {
    window = 0x0000, size = 0x2000, banks = 16, check = 1,
    select = function(bank) mmc1_load("chr0", 0xA000, 2 * bank) end,
}

local MMC1_RAM = {
    on = function() mmc1_load("prg", 0xE000, 0x00) end,
    off = function() mmc1_load("prg", 0xE000, MMC1_RAM_OFF) end,
    bank = function(bank) mmc1_load("chr0", 0xA000, bank * 4) end,
    lines = { 1, 2 },
    -- Only boards with 8 KiB of CHR RAM have the CHR lines free for RAM
    -- banks; on the others they are CHR ROM lines.
    chr_ram_only = true,
}

local MMC1_PRG = {
    window = 0x8000, size = 0x8000, banks = 16, check = 1,
    select = function(bank)
        mmc1_load("chr0", 0xA000, bank >= 8 and 0x10 or 0x00)
        mmc1_load("prg", 0xE000, 2 * (bank % 8))
    end,
}

-- NES-EVENT's CHR bank 0: bit 4 holds the timer at 0, bit 3 picks the
-- second chip, bits 1-2 the 32 KiB bank in the first.
local EVENT_HOLD, EVENT_SECOND = 0x10, 0x08

local function event_unlock()
    mmc1_load("chr0", 0xA000, 0x00)
    mmc1_load("chr0", 0xA000, EVENT_HOLD)
end

local NES_EVENT = {
    number = 105, name = "NES-EVENT", maker = "Nintendo", boards = { "NES-EVENT", "EVENT" }, mirroring = "mapper",
    found_as = { 1 },
    prg = {
        window = 0x8000, size = 0x8000, banks = 8, check = 1,
        select = function(bank)
            if bank < 4 then
                mmc1_load("chr0", 0xA000, EVENT_HOLD + 2 * bank)
            else
                mmc1_load("chr0", 0xA000, EVENT_HOLD + EVENT_SECOND)
                mmc1_load("prg", 0xE000, 2 * (bank - 4))
            end
        end,
    },
    chr = { window = 0x0000, size = 0x2000, banks = 1 },
    ram = {
        on = function() mmc1_load("prg", 0xE000, 0x00) end,
        off = function() mmc1_load("prg", 0xE000, MMC1_RAM_OFF) end,
    },
    before = function() event_unlock() end,
}

local MMC1_BOARDS = {
    "SAROM", "SBROM", "SCROM", "SC1ROM", "SFROM", "SF1ROM", "SGROM", "SJROM", "SKROM", "SLROM", "SL1ROM",
    "SL2ROM", "SL3ROM", "SLRROM", "SMROM", "SNROM", "SNWEPROM", "SOROM", "SUROM", "SXROM",
}

-- MMC3 (mapper 4) and its board variants: 0x8000 picks one of eight bank
-- registers, 0x8001 loads it, and the pair repeats through 0x8000-0x9FFF,
-- so a run of pairs from 0x8000 loads several registers in one command. R6
-- and R7 are the 8 KiB PRG banks at 0x8000 and 0xA000, R0 and R1 2 KiB CHR
-- banks at 0x0000 and 0x0800, R2 to R5 1 KiB banks from 0x1000. 0xA001 bit
-- 7 turns the PRG RAM on (bit 6 clear: writable).
--   47  two games of 128 KiB PRG and 128 KiB CHR each: bit 0 of a register
--       at 0x6000, written where the MMC3 thinks its RAM is (so only while
--       0xA001 lets the RAM be written), picks the game.
--   37  three games: the register at 0x6000 (as on 47) holds three bits;
--       0-2 show the first 64 KiB of PRG, 3 the second, 4-6 the upper
--       128 KiB, and bit 2 picks the 128 KiB half of the CHR.

local function mmc3_prg(banks)
    return {
        window = 0x8000, size = 0x4000, banks = banks, least = 2,
        switch = function(bank) return 0x8000, { 6, 2 * bank, 7, 2 * bank + 1 } end,
    }
end

-- banks of 8 KiB; bank values stay below banks * 8, so bit 7 (TxSROM's
-- mirroring) and bit 6 (TQROM's CHR RAM) stay clear.
local function mmc3_chr(banks)
    return {
        window = 0x0000, size = 0x2000, banks = banks,
        switch = function(bank)
            local first = 8 * bank
            return 0x8000, { 0, first, 1, first + 2, 2, first + 4, 3, first + 5, 4, first + 6, 5, first + 7 }
        end,
    }
end

-- The outer register of the multicarts at 0x6000, reached through the
-- MMC3's RAM enable.
local function mmc3_outer(value)
    device.set("ram", 0xA001, { 0x80 })
    device.set("outer", 0x6000, { value })
end

-- A multicart's memory: outer(bank) the value of the outer register for
-- the 16 KiB PRG or 8 KiB CHR bank, inner(bank) the bank inside it.
local function mmc3_multicart(layout, outer_of, inner_of)
    local switch = layout.switch
    layout.switch = nil
    layout.select = function(bank)
        mmc3_outer(outer_of(bank))
        local address, values = switch(inner_of(bank))
        device.set(layout.window == 0x8000 and "prg" or "chr", address, values)
    end
    return layout
end

local function per(size) return function(bank) return math.floor(bank / size) end end
local function within(size) return function(bank) return bank % size end end

local MMC3_RAM = {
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

-- MMC5 (mapper 5). 0x5100-0x5101 set the PRG and CHR modes; the dump uses
-- four 8 KiB PRG banks (0x5114-0x5117, bit 7 set: ROM) and eight 1 KiB CHR
-- banks (0x5120-0x5127, the set the PPU's own reads use with 8x8 sprites),
-- so one run fills 32 KiB of PRG or 8 KiB of CHR. 0x5130 holds the CHR bank
-- bits above the eight of a register, taken by the writes after it.
-- The PRG RAM is written only while 0x5102 holds 2 and 0x5103 holds 1;
-- 0x5113 picks its 8 KiB bank: bits 0-1 the bank inside a chip, bit 2 the
-- chip. The 1 KiB ExRAM at 0x5C00 is left alone.

local function mmc5_modes()
    device.set("modes", 0x5100, { 3, 3 })
end

-- MMC2 (mapper 9) and MMC4 (mapper 10). Each 4 KiB CHR window has two bank
-- registers and a latch that picks one of them; the PPU's reads of tiles
-- 0xFD and 0xFE flip it, and the dumper reads CHR through the PPU bus, so a
-- read flips it too. Both registers of the window at 0x0000 (0xB000 and
-- 0xC000) get the same bank, in one run from 0xBFFF: whichever way the
-- latch goes, the bank stays. 0xA000 picks the PRG bank at 0x8000: 8 KiB on
-- the MMC2, 16 KiB on the MMC4, whose boards also carry 8 KiB of PRG RAM,
-- always on.

local MMC2_CHR = {
    window = 0x0000, size = 0x1000, banks = 32,
    switch = function(bank) return 0xBFFF, { bank, bank } end,
}

local function mmc2_prg(size, banks)
    return {
        window = 0x8000, size = size, banks = banks, least = 2,
        switch = function(bank) return 0xA000, { bank } end,
    }
end

-- Probes (see dump_identify) ----------------------------------------------

-- The serial port: a reset, PRG mode 3 (16 KiB at 0x8000), CHR bank 0
-- bit 4 from 0 to 1 (which lets NES-EVENT's PRG go), then the PRG and CHR
-- bank 0 registers loaded with two different values, CHR bit 3 set (NES-
-- EVENT's second chip, banked as on SxROM). The CHR run comes last and
-- ends in a 0, so a latch board is left on bank 0 both times.
local function mmc1_serial(address, value)
    return { address, mmc1_bits(value) }
end

-- What the MMC1 is wired into. NES-EVENT (CHR RAM): CHR bank 0 bit 4
-- taken from 0 to 1 lets its PRG go, and bits 1-2 then switch 32 KiB of
-- the first chip (on SxROM bit 4 stays set, bit 1 is a CHR line). The
-- MMC1A: PRG bank bit 4 makes bit 3 PRG A17 even for the fixed bank, so
-- the bank at C000 moves on a chip of 256 KiB or more, where the MMC1B
-- switches its RAM off instead. Smaller, the two read alike.
local function mmc1_variant(p, facts)
    if not facts.chr_is_rom then
        local moved = p.moves({ 0x8000, 0xC000 }, { mmc1_serial(0xA000, 0x00), mmc1_serial(0xA000, 0x10) },
            { mmc1_serial(0xA000, 0x12) })
        if moved[0x8000] and moved[0xC000] then
            return { board = 105, evidence = "CHR bank 0 bits 1-2 switch 32 KiB once bit 4 went from 0 to 1" }
        end
    end
    -- Bank 8, then bank 0 with bit 4: 0x8000 moves on 256 KiB or more,
    -- where 0xC000 moves on the MMC1A alone.
    local moved = p.moves({ 0x8000, 0xC000 }, { mmc1_serial(0xE000, 0x08) }, { mmc1_serial(0xE000, 0x10) })
    if moved[0xC000] then
        return { board = 155, evidence = "five serial writes switch the bank at 8000; PRG bank bit 4 moves the" ..
            " fixed bank" }
    end
    local evidence = "five serial writes switch the bank at 8000"
    if moved[0x8000] then return { board = 1, evidence = evidence } end
    return { board = 1, alike = { 1, 155 }, evidence = evidence }
end

local function mmc1_probe(p, facts)
    local start = { { 0x8000, { 0x80 } }, mmc1_serial(0x8000, 0x0C), mmc1_serial(0xA000, 0x00),
        mmc1_serial(0xA000, 0x10) }
    local first = { mmc1_serial(0xE000, 1), mmc1_serial(0xA000, 0x0A) }
    local second = { mmc1_serial(0xE000, 2), mmc1_serial(0xA000, 0x0C) }
    for _, run in ipairs(first) do start[#start + 1] = run end
    local moved = p.moves({ 0x8000, 0xC000, 0x0000 }, start, second)
    if moved[0x8000] and not moved[0xC000] then return mmc1_variant(p, facts) end
    if facts.chr_is_rom and moved[0x0000] and not moved[0x8000] and not moved[0xC000] then
        return { board = "SEROM", evidence = "five serial writes switch CHR; the PRG stays" }
    end
end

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
    -- The AA6023's probe, just before, may have seen R6 move already.
    if not facts.mmc3_r6 then
        local moved = p.moves({ 0x8000, 0xA000 }, { { 0x8000, { 6, 1, 0 } } }, { { 0x8000, { 6, 2, 0 } } })
        if not (moved[0x8000] and not moved[0xA000]) then return nil end
    end
    local moved
    p.send(0x8000, { 6, 1, 7, 3 })
    moved = p.moves({ 0xC000 }, { { 0x8000, { 0x06 } } }, { { 0x8000, { 0x46 } } })
    p.send(0x8000, { 0x06 })
    if not moved[0xC000] then return namco_108(p) end
    moved = p.moves({ 0xA000, 0xC000 }, { { 0x8000, { 0x0F, 1, 0x06 } } }, { { 0x8000, { 0x0F, 2, 0x06 } } })
    if moved[0xC000] and not moved[0xA000] then
        if chr_bit_7(p, facts) then return { board = 64, evidence = "R15 switches the bank at C000" } end
        return { board = 64, alike = { 64, 158 }, evidence = "R15 switches the bank at C000" }
    end
    -- RAM that took a byte at 0x6000 (facts.mmc3_ram, from the AA6023's
    -- probe) is no MMC6's: its RAM is at 0x7000-0x7FFF alone.
    local mmc6 = false
    if not facts.mmc3_ram then
        p.send(0x8000, { 0x20 })
        p.send(0xA001, { 0xF0 })
        mmc6 = ram_test("MMC6 RAM test at 7000", 0x7000)
        p.send(0x8000, { 0x00 })
    end
    p.send(0xA001, { 0x00 })
    if mmc6 then return { board = "MMC6", evidence = "R6 and the PRG mode; 1 KiB of RAM inside the chip at 7000" } end
    -- TQROM: R0 bit 6 swaps CHR ROM and RAM, whichever the board came up
    -- with.
    p.send(0x8000, { 0, facts.chr_is_rom and 0x40 or 0x00 })
    local other = ram_test("TQROM CHR RAM test at 0000", 0x0000, nil, true) == facts.chr_is_rom
    p.send(0x8000, { 0, 0 })
    if other then
        facts.chr_is_rom = true
        return { board = 119, evidence = "CHR bank bit 6 brings CHR RAM in" }
    end
    local evidence = "R6 switches the bank at 8000 and the PRG mode moves it to C000"
    if not facts.chr_is_rom then return { board = 4, evidence = evidence } end
    -- CHR bank bit 7 (TxSROM's nametables) and PRG bank bit 4 (A17, which
    -- 47's outer register drives instead) in one look.
    moved = p.moves({ 0x0000, 0x8000 }, { { 0x8000, { 0, 0x00, 6, 0x00 } } }, { { 0x8000, { 0, 0x80, 6, 0x10 } } })
    if moved[0x0000] then return { board = 4, evidence = evidence } end
    -- A 47 of one 128 KiB block whose outer register moved nothing (see
    -- famicom.unlicensed) reads as this MMC3; one with PRG RAM is no 47.
    local alike = { 4, 118 }
    if not moved[0x8000] and not facts.mmc3_ram then alike[3] = 47 end
    return { board = 4, alike = alike, evidence = "R6 switches the bank at 8000 and the PRG mode moves it" }
end

-- 0xB000 and 0xC000 (one run from 0xBFFF) the 4 KiB CHR bank at 0x0000;
-- 0xA000 the PRG bank at 0x8000: 8 KiB on the MMC2, 16 KiB on the MMC4.
local function mmc2_probe(p, facts)
    if not facts.chr_is_rom then return nil end
    local moved = p.moves({ 0x0000, 0x1000 }, { { 0xBFFF, { 1, 1 } } }, { { 0xBFFF, { 2, 2 } } })
    if not (moved[0x0000] and not moved[0x1000]) then return nil end
    moved = p.moves({ 0x8000, 0xA000 }, { { 0xA000, { 1 } } }, { { 0xA000, { 2 } } })
    if moved[0x8000] and moved[0xA000] then return { board = 10, evidence = "0xA000 switches 16 KiB at 8000" } end
    if moved[0x8000] then return { board = 9, evidence = "0xA000 switches 8 KiB at 8000" } end
end

local boards = {
    {
        number = 1, name = "MMC1", maker = "Nintendo", chips = { "MMC1", "MMC1B" }, boards = MMC1_BOARDS,
        mirroring = "mapper", prg = MMC1_PRG, chr = MMC1_CHR, ram = MMC1_RAM,
        -- After the MMC3's: its bank at 0x8000 moves alone, as the MMC1's
        -- probe first looks for, where an MMC1's moves with 0xA000.
        probe = { order = 131, test = mmc1_probe },
    },
    {
        number = 155, name = "MMC1A", maker = "Nintendo", chips = { "MMC1A" }, found_as = { 1 },
        mirroring = "mapper", prg = MMC1_PRG, chr = MMC1_CHR, ram = MMC1_RAM,
    },
    NES_EVENT,
    -- 32 KiB of PRG wired past the MMC1: nothing to switch.
    {
        number = 1, submapper = 5, name = "MMC1 (SEROM)", maker = "Nintendo", boards = { "SEROM", "SHROM", "SH1ROM" },
        mirroring = "mapper",
        prg = { window = 0x8000, size = 0x8000, banks = 1 },
        chr = MMC1_CHR,
    },
    {
        number = 4, name = "MMC3", maker = "Nintendo", chips = { "MMC3", "MMC3A", "MMC3B", "MMC3C" },
        boards = {
            "TBROM", "TEROM", "TFROM", "TGROM", "TKROM", "TK1ROM", "TLROM", "TL1ROM", "TL2ROM", "TNROM", "TR1ROM",
            "TSROM", "TVROM", "TxROM",
        },
        probe = { order = 130, test = mmc3_probe },
        mirroring = "mapper", prg = mmc3_prg(32), chr = mmc3_chr(32), ram = MMC3_RAM,
        hint = "MMC6 (HKROM) cartridges keep 1 KiB at 7000: answer MMC6 for them.",
    },
    {
        number = 4, submapper = 1, name = "MMC6", maker = "Nintendo", chips = { "MMC6", "MMC6B" }, boards = { "HKROM" },
        mirroring = "mapper", prg = mmc3_prg(32), chr = mmc3_chr(32), ram = MMC6_RAM,
    },
    {
        number = 47, name = "MMC3 multicart (47)", maker = "Nintendo", mirroring = "mapper",
        prg = mmc3_multicart(mmc3_prg(16), per(8), within(8)),
        chr = mmc3_multicart(mmc3_chr(32), per(16), within(16)),
    },
    {
        number = 37, name = "MMC3 multicart (37)", maker = "Nintendo", mirroring = "mapper", found_as = { 4 },
        prg = mmc3_multicart(mmc3_prg(16), function(bank)
            if bank < 4 then return 0 end
            return bank < 8 and 3 or 4
        end, within(8)),
        chr = mmc3_multicart(mmc3_chr(32), function(bank) return bank < 16 and 0 or 4 end, within(16)),
    },
    -- CHR bank bit 7 drives the nametable line instead of CHR A17: 128 KiB
    -- of CHR.
    {
        number = 118, name = "TxSROM", maker = "Nintendo",
        boards = { "TKSROM", "TLSROM", "TxSROM" },
        mirroring = "mapper", prg = mmc3_prg(32), chr = mmc3_chr(16), ram = MMC3_RAM,
    },
    -- CHR bank bit 6 picks 8 KiB of CHR RAM beside 64 KiB of CHR ROM.
    {
        number = 119, name = "TQROM", maker = "Nintendo", boards = { "TQROM" }, mirroring = "mapper",
        prg = mmc3_prg(8), chr = mmc3_chr(8),
    },
    {
        number = 5, name = "MMC5", maker = "Nintendo", chips = { "MMC5", "MMC5A" }, mirroring = "mapper",
        boards = { "EKROM", "ELROM", "ETROM", "EWROM", "ExROM" },
        prg = {
            window = 0x8000, size = 0x8000, banks = 32,
            select = function(bank)
                mmc5_modes()
                local first = 0x80 + 4 * bank
                device.set("prg", 0x5114, { first, first + 1, first + 2, first + 3 })
            end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 128,
            select = function(bank)
                mmc5_modes()
                local high, first = math.floor(bank / 32), 8 * (bank % 32)
                device.set("chr high", 0x5130, { high })
                local values = {}
                for i = 0, 7 do values[i + 1] = first + i end
                -- The high bits count only for the writes after them.
                device.set("chr", 0x5120, values, high .. ":" .. first)
            end,
        },
        -- PRG mode 3 and the bank at 0x8000 in 0x5114: no other board has a
        -- register there (NINA-03's at 0x5114 is left holding PRG bank 0).
        probe = { order = 10, test = function(p)
            local moved = p.moves({ 0x8000 }, { { 0x5100, { 3 } }, { 0x5114, { 0x80, 0x81, 0x82, 0x83 } } },
                { { 0x5114, { 0x83, 0x82, 0x81, 0x80 } } })
            if moved[0x8000] then return { board = 5, evidence = "0x5114 switches the bank at 8000" } end
        end },
        ram = {
            on = function() device.set("ram protect", 0x5102, { 2, 1 }) end,
            off = function() device.set("ram protect", 0x5102, { 0, 0 }) end,
            bank = function(bank) device.set("ram bank", 0x5113, { bank }) end,
            lines = { 1, 2, 4 },
        },
    },
    { number = 9, name = "MMC2", maker = "Nintendo", chips = { "MMC2" }, boards = { "PNROM", "PEEOROM" },
        -- Before the chips the MMC4 answers at 0xA000 (its whole PRG
        -- register): their writes there keep their probes alive on it. Of
        -- the boards after, none moves 0x8000 on a write to 0xA000 after
        -- the CHR at 0x0000 alone moved on 0xBFFF and 0xC000: the MMC1
        -- keeps its PRG register at 0xE000.
        probe = { order = 119, chr = "rom", test = mmc2_probe },
        mirroring = "mapper", prg = mmc2_prg(0x2000, 16), chr = MMC2_CHR },
    { number = 10, name = "MMC4", maker = "Nintendo", chips = { "MMC4" }, boards = { "FJROM", "FKROM" },
        mirroring = "mapper", prg = mmc2_prg(0x4000, 16), chr = MMC2_CHR },
}

-- The MMC3's switches, for the boards of other makers built on the same
-- registers.
boards.mmc3 = { prg = mmc3_prg, chr = mmc3_chr }
return boards
