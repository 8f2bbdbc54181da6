-- Taito's mapper chips. See dump_famicom for the form.
--   33  TC0190/TC0350: 0x8000 and 0x8001 the 8 KiB PRG banks at 0x8000 and
--       0xA000 (bits 0-5; 0x8000 bit 6 is the mirroring, kept clear), 0x8002
--       and 0x8003 the 2 KiB CHR banks at 0x0000 and 0x0800 (eight bits,
--       512 KiB), 0xA000-0xA003 the 1 KiB banks from 0x1000 (256 KiB).
--   48  TC0690: the same registers (mirroring moved to 0xE000).
--   80  X1-005: 0x7EF0-0x7EF1 the 2 KiB CHR banks (counted in 1 KiB, low
--       bit ignored), 0x7EF2-0x7EF5 the 1 KiB banks, 0x7EFA/0x7EFB,
--       0x7EFC/0x7EFD and 0x7EFE/0x7EFF the 8 KiB PRG banks (each register
--       twice). Its own 128 bytes of RAM at 0x7F00 answer while 0x7EF8
--       holds 0xA3.
--   207 X1-005 whose CHR bank bit 7 picks the nametable: 128 KiB of CHR.
--   552 X1-017: the same CHR registers (0x7EF6 bit 1 clear: 2 KiB banks at
--       0x0000), 0x7EFA-0x7EFC the 8 KiB PRG banks, 5 KiB of RAM at
--       0x6000-0x73FF in three parts, each on while its key is in 0x7EF7
--       (0xCA), 0x7EF8 (0x69) and 0x7EF9 (0x84). The PRG bank's bits 5 to 0
--       drive the mask ROM's A13 to A18, in that order. Mapper 82 is the
--       order known before: bits 2-5 as A13-A16, 128 KiB at most; the old
--       iNES header gets it, the banks read as 82 sees them.

local device = require "dump_device"
local read = require "dump_read"

-- 0x8000 the 8 KiB bank at 0x8000 and 0x8001 the one at 0xA000, on both
-- chips (the mirroring bit, bit 6 on TC0190, is not seen).
local function tc0190_probe(p)
    local moved = p.moves({ 0x8000, 0xA000 }, { { 0x8000, { 1, 0 } } }, { { 0x8000, { 2, 0 } } })
    if moved[0x8000] and not moved[0xA000] then
        return { board = 33, alike = { 33, 48 }, evidence = "0x8000 switches the 8 KiB bank at 8000" }
    end
end

local function tc0190(number, name, names)
    return {
        number = number, name = name, maker = "Taito", chips = names, mirroring = "mapper",
        probe = number == 33 and { order = 140, chr = "rom", test = tc0190_probe } or nil,
        prg = {
            window = 0x8000, size = 0x4000, banks = 32, least = 2,
            switch = function(bank) return 0x8000, { 2 * bank, 2 * bank + 1 } end,
        },
        -- The 2 KiB registers reach 512 KiB, the 1 KiB ones half of it: the
        -- CHR is read 4 KiB at a time through the two 2 KiB banks.
        chr = {
            window = 0x0000, size = 0x1000, banks = 128,
            switch = function(bank) return 0x8002, { 2 * bank, 2 * bank + 1 } end,
        },
    }
end

-- The six CHR registers in one run from 0x7EF0, the 2 KiB banks counted
-- in 1 KiB; X1-017's run goes on to 0x7EF6 and leaves its 2 KiB banks at
-- 0x0000.
local function x1_chr(banks, mode)
    return {
        window = 0x0000, size = 0x2000, banks = banks,
        switch = function(bank)
            local first = 8 * bank
            local values = { first, first + 2, first + 4, first + 5, first + 6, first + 7 }
            if mode then values[7] = 0 end
            return 0x7EF0, values
        end,
    }
end

-- The X1 chips' PRG register at 0x7EFA: a bank number on the X1-005, the
-- bank in bits 2-5 on the X1-017. Only these chips switch PRG there.
local function x1_probe(p)
    local moved = p.moves({ 0x8000 }, { { 0x7EFA, { 4 } } }, { { 0x7EFA, { 8 } } })
    if not moved[0x8000] then return nil end
    -- 0x7EFB is the X1-005's second copy of the 0x8000 register and the
    -- X1-017's bank at 0xA000 (whose bits 0-1, A18 and A17 there, may
    -- move a large chip's bank as the X1-005's do).
    moved = p.moves({ 0x8000, 0xA000 }, { { 0x7EFA, { 0, 0 } } }, { { 0x7EFB, { 4 } } })
    if moved[0x8000] then
        return { board = 80, alike = { 80, 207 }, evidence = "0x7EFA and 0x7EFB both switch the bank at 8000" }
    end
    return { board = 552, evidence = "0x7EFA switches the bank at 8000, 0x7EFB the one at A000" }
end

local function x1_005(number, name, names, chr_banks)
    return {
        number = number, name = name, maker = "Taito", chips = names, mirroring = "mapper",
        probe = number == 80 and { order = 30, chr = "rom", test = x1_probe } or nil,
        prg = {
            window = 0x8000, size = 0x4000, banks = 16, least = 2,
            switch = function(bank) return 0x7EFA, { 2 * bank, 2 * bank, 2 * bank + 1, 2 * bank + 1 } end,
        },
        chr = x1_chr(chr_banks),
        ram = {
            at = 0x7F00, size = 0x80,
            on = function() device.set("x1 ram", 0x7EF8, { 0xA3 }) end,
            off = function() device.set("x1 ram", 0x7EF8, { 0xFF }) end,
        },
    }
end

-- The PRG bank value that shows the mask ROM's 8 KiB bank: its six bits
-- turned round.
local function reversed(bank)
    local value = 0
    for i = 0, 5 do
        if fd_AND(bank, 2 ^ i) ~= 0 then value = value + 2 ^ (5 - i) end
    end
    return value
end

local X1_017_RAM = {
    size = 0x1400,
    on = function() device.set("x1 ram", 0x7EF7, { 0xCA, 0x69, 0x84 }) end,
    off = function() device.set("x1 ram", 0x7EF7, { 0x00, 0x00, 0x00 }) end,
}

-- Mapper 82 reaches 128 KiB; a larger chip, whose bank 16 (A17, bit 1 of
-- the register) shows other bytes than bank 0, cannot be written that way.
local function fits_82(board)
    local function first(value)
        device.set("x1 prg", 0x7EFA, { value })
        return read.at(string.format("PRG ROM with %02X in 7EFA", value), 0x8000, 0x400)
    end
    local larger = first(0x02) ~= first(0x00)
    device.forget()
    if larger then
        read.stop("The PRG ROM is larger than 128 KiB, more than mapper 82 reaches.\n" ..
            "Dump it without ines1: the NES 2.0 header has its mapper, 552.")
    end
    board.report[#board.report + 1] = { "Bank order", "mapper 82's, as emulators without mapper 552 expect" }
end

local x1_017 = {
    number = 552, name = "X1-017", maker = "Taito", chips = { "X1-017" }, also = { 82 }, mirroring = "mapper",
    prg = {
        window = 0x8000, size = 0x4000, banks = 32, least = 2,
        switch = function(bank) return 0x7EFA, { reversed(2 * bank), reversed(2 * bank + 1) } end,
    },
    chr = x1_chr(32, true),
    ram = X1_017_RAM,
    ines1 = {
        number = 82, name = "X1-017", maker = "Taito", mirroring = "mapper",
        prg = {
            window = 0x8000, size = 0x4000, banks = 8, least = 2,
            switch = function(bank) return 0x7EFA, { 8 * bank, 8 * bank + 4 } end,
        },
        chr = x1_chr(32, true),
        ram = X1_017_RAM,
        before = fits_82,
    },
}

return {
    tc0190(33, "TC0190", { "TC0190", "TC0190FMC", "TC0350", "TC0350FMR" }),
    tc0190(48, "TC0690", { "TC0690", "TC0690FMC" }),
    x1_005(80, "X1-005", { "X1-005" }, 16),
    x1_005(207, "X1-005 (207)", { "X1-005 207" }, 16),
    x1_017,
}
