-- Jaleco's boards. See dump_famicom for the form.
--   18  SS88006: each bank register is two halves at consecutive addresses
--       (low four bits, then high): 0x8000-0x8003 the 8 KiB PRG banks at
--       0x8000 and 0xA000, 0xA000-0xD003 the eight 1 KiB CHR banks; 0x9002
--       bits 0-1 switch the PRG RAM on and let it be written.
--   72, 92  JF-17, JF-19: a latch with bus conflicts whose bit 7 loads bits
--       0-3 into the PRG bank and bit 6 into the CHR bank, each when it goes
--       from 0 to 1. 72 switches 0x8000 (last bank fixed), 92 0xC000 (first
--       bank fixed).
--   78  JF-16 (and Irem's IF-12 on the same number): a latch with bus
--       conflicts, bits 0-2 the 16 KiB PRG bank, bits 4-7 the 8 KiB CHR bank.
--   86  JF-13: 0x6000 bits 4-5 the 32 KiB PRG bank, bits 0-1 and 6 the CHR.
--   87  0x6000 bits 1 and 0 (in that order) the 8 KiB CHR bank.
--   101 0x6000 the 8 KiB CHR bank, bits in order.
--   140 JF-11, JF-14: 0x6000 bits 4-5 the 32 KiB PRG bank, bits 0-3 CHR.

local device = require "dump_device"
local latch = require "famicom.latch"

local function nibbles(values)
    local list = {}
    for _, value in ipairs(values) do
        list[#list + 1] = value % 16
        list[#list + 1] = math.floor(value / 16)
    end
    return list
end

-- JF-17/JF-19: the bank with its load bit clear, then set, then clear
-- again, each written where the fixed bank holds it.
local function strobe(load, where)
    return function(bank, board)
        local famicom = require "dump_famicom"
        board.jf_rom = board.jf_rom or famicom.fixed_rom("PRG ROM fixed bank", where, 0x4000)
        local held = device.held("latch")
        if held == nil or held >= 0x40 then famicom.conflict_free_write(board, where, board.jf_rom, bank) end
        famicom.conflict_free_write(board, where, board.jf_rom, load + bank)
        famicom.conflict_free_write(board, where, board.jf_rom, bank)
    end
end

local function jf17(number, name, names, prg_window, fixed_at, prg_banks)
    return {
        number = number, name = name, maker = "Jaleco", boards = names, trial = latch.load_bits(number == 72 and "p" or "q"),
        prg = { window = prg_window, size = 0x4000, banks = prg_banks, least = 2, select = strobe(0x80, fixed_at) },
        chr = { window = 0x0000, size = 0x2000, banks = 16, select = strobe(0x40, fixed_at) },
    }
end

-- One register at 0x6000 (86: 0x6000-0x6FFF; 87, 101, 140: up to
-- 0x7FFF), 8 KiB CHR banks (Sunsoft-1's 4 KiB ones are found before).
local function register_6000_probe(p)
    local moved = p.moves({ 0x8000 }, { { 0x6000, { 0x00 } } }, { { 0x6000, { 0x10 } } })
    if moved[0x8000] then
        moved = p.moves({ 0x8000 }, { { 0x6000, { 0x10 } } }, { { 0x7000, { 0x00 } } })
        if moved[0x8000] then return { board = 140, evidence = "0x6000 and 0x7000 switch the 32 KiB PRG bank" } end
        return { board = 86, evidence = "0x6000 switches the 32 KiB PRG bank, 0x7000 does not" }
    end
    moved = p.moves({ 0x0000, 0x1000 }, { { 0x6000, { 0x00 } } }, { { 0x6000, { 0x03 } } })
    if not (moved[0x0000] and moved[0x1000]) then return nil end
    moved = p.moves({ 0x0000 }, { { 0x6000, { 0x03 } } }, { { 0x7000, { 0x00 } } })
    if not moved[0x0000] then return { board = 86, evidence = "0x6000 switches the CHR bank, 0x7000 does not" } end
    return { board = 140, alike = { 140, 101, 87 }, differ = true,
        evidence = "0x6000-0x7FFF switches the 8 KiB CHR bank" }
end

local j78_prg, j78_chr = latch.fixed_last(0x07, latch.shift(0), 8, 0xF0, latch.shift(4), 16)
local j86_prg, j86_chr = latch.register(0x6000, 0x30, latch.shift(4), 4, 0x43, function(bank)
    return bank % 4 + (bank >= 4 and 0x40 or 0)
end, 8)
local _, j87_chr = latch.register(0x6000, nil, nil, nil, 0x03, function(bank)
    return math.floor(bank / 2) % 2 + 2 * (bank % 2)
end, 4)
local _, j101_chr = latch.register(0x6000, nil, nil, nil, 0xFF, latch.shift(0), 16)
local j140_prg, j140_chr = latch.register(0x6000, 0x30, latch.shift(4), 4, 0x0F, latch.shift(0), 16)

return {
    {
        number = 18, name = "SS88006", maker = "Jaleco", chips = { "SS88006", "SS 88006" },
            mirroring = "mapper",
        -- 0x8002/0x8003, the halves of the bank at 0xA000: on the other chips
        -- there, a CHR register or the bank at 0x8000.
        probe = { order = 100, chr = "rom", test = function(p)
            local moved = p.moves({ 0x8000, 0xA000 }, { { 0x8002, { 1, 0 } } }, { { 0x8002, { 2, 0 } } })
            if moved[0xA000] and not moved[0x8000] then
                return { board = 18, evidence = "0x8002 switches the bank at A000 by halves" }
            end
        end },
        prg = {
            window = 0x8000, size = 0x4000, banks = 32, least = 2,
            switch = function(bank) return 0x8000, nibbles({ 2 * bank, 2 * bank + 1 }) end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 32,
            select = function(bank)
                for pair = 0, 3 do
                    local first = 8 * bank + 2 * pair
                    device.set("ss88006 chr " .. pair, 0xA000 + 0x1000 * pair, nibbles({ first, first + 1 }))
                end
            end,
        },
        ram = {
            on = function() device.set("ss88006 ram", 0x9002, { 0x03 }) end,
            off = function() device.set("ss88006 ram", 0x9002, { 0x00 }) end,
        },
    },
    jf17(72, "JF-17", { "JF-17" }, 0x8000, 0xC000, 8),
    jf17(92, "JF-19", { "JF-19" }, 0xC000, 0x8000, 16),
    -- JF-16 and IF-12 differ only in their mirroring bit, which a dumper
    -- cannot see.
    { number = 78, name = "JF-16/IF-12", maker = "Jaleco", prg = j78_prg, chr = j78_chr,
        mirroring = "mapper",
        trial = latch.banks(function(v) return { p = v % 8, c = math.floor(v / 16) } end), alike = { "JF-16", "IF-12" } },
    { number = 78, submapper = 1, name = "JF-16", maker = "Jaleco", boards = { "JF-16" }, prg = j78_prg, chr = j78_chr },
        mirroring = "mapper",
    { number = 78, submapper = 3, name = "IF-12", maker = "Irem", boards = { "IF-12" }, prg = j78_prg, chr = j78_chr },
        mirroring = "mapper",
    { number = 86, name = "JF-13", maker = "Jaleco", boards = { "JF-13" }, prg = j86_prg, chr = j86_chr,
        probe = { order = 50, chr = "rom", test = register_6000_probe } },
    { number = 87, name = "Jaleco 87", maker = "Jaleco", boards = { "JF-05", "JF-06", "JF-07", "JF-08", "JF-09", "JF-10" },
        prg = latch.FIXED_PRG, chr = j87_chr },
    { number = 101, name = "Jaleco 101", maker = "Jaleco", prg = latch.FIXED_PRG, chr = j101_chr },
    { number = 140, name = "JF-11/JF-14", maker = "Jaleco", boards = { "JF-11", "JF-14" }, prg = j140_prg, chr = j140_chr },
}
