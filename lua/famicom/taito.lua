-- Taito's mapper chips. See dump_famicom for the form.
--   33  TC0190/TC0350: 0x8000 and 0x8001 the 8 KiB PRG banks at 0x8000 and
--       0xA000 (0x8000 bit 6 is the mirroring, kept clear), 0x8002 and
--       0x8003 the 2 KiB CHR banks at 0x0000 and 0x0800, 0xA000-0xA003 the
--       1 KiB banks from 0x1000.
--   48  TC0690: the same registers (mirroring moved to 0xE000).
--   80  X1-005: 0x7EF0-0x7EF1 the 2 KiB CHR banks (counted in 1 KiB, low
--       bit ignored), 0x7EF2-0x7EF5 the 1 KiB banks, 0x7EFA/0x7EFB,
--       0x7EFC/0x7EFD and 0x7EFE/0x7EFF the 8 KiB PRG banks (each register
--       twice). Its own 128 bytes of RAM at 0x7F00 answer while 0x7EF8
--       holds 0xA3.
--   207 X1-005 whose CHR bank bit 7 picks the nametable: 128 KiB of CHR.
--   82  X1-017: the same CHR registers (0x7EF6 bit 1 clear: 2 KiB banks at
--       0x0000), 0x7EFA-0x7EFC the 8 KiB PRG banks with the bank in bits
--       2-5, and 5 KiB of RAM at 0x6000-0x73FF in three parts, each on while
--       its key is in 0x7EF7 (0xCA), 0x7EF8 (0x69) and 0x7EF9 (0x84).

local device = require "dump_device"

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
        number = number, name = name, maker = "Taito", chips = names,
        probe = number == 33 and { order = 140, chr = "rom", test = tc0190_probe } or nil,
        prg = {
            window = 0x8000, size = 0x4000, banks = 16, least = 2,
            switch = function(bank) return 0x8000, { 2 * bank, 2 * bank + 1 } end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 32,
            select = function(bank)
                device.set("taito chr 2k", 0x8002, { 4 * bank, 4 * bank + 1 })
                local first = 8 * bank + 4
                device.set("taito chr 1k", 0xA000, { first, first + 1, first + 2, first + 3 })
            end,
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
    moved = p.moves({ 0x8000 }, { { 0x7EFA, { 0 } } }, { { 0x7EFA, { 1 } } })
    if moved[0x8000] then
        return { board = 80, alike = { 80, 207 }, evidence = "0x7EFA switches the bank at 8000, bits 0-1 too" }
    end
    return { board = 82, evidence = "0x7EFA switches the bank at 8000 by bits 2-5" }
end

local function x1_005(number, name, names, chr_banks)
    return {
        number = number, name = name, maker = "Taito", chips = names,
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

return {
    tc0190(33, "TC0190", { "TC0190", "TC0190FMC", "TC0350", "TC0350FMR" }),
    tc0190(48, "TC0690", { "TC0690", "TC0690FMC" }),
    x1_005(80, "X1-005", { "X1-005" }, 16),
    x1_005(207, "X1-005 (207)", { "X1-005 207" }, 16),
    {
        number = 82, name = "X1-017", maker = "Taito", chips = { "X1-017" },
        prg = {
            window = 0x8000, size = 0x4000, banks = 8, least = 2,
            switch = function(bank) return 0x7EFA, { 8 * bank, 8 * bank + 4 } end,
        },
        chr = x1_chr(32, true),
        ram = {
            size = 0x1400,
            on = function() device.set("x1 ram", 0x7EF7, { 0xCA, 0x69, 0x84 }) end,
            off = function() device.set("x1 ram", 0x7EF7, { 0x00, 0x00, 0x00 }) end,
        },
    },
}
