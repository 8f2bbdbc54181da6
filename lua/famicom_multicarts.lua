-- Unlicensed multicarts built from discrete logic. Each dump reads every
-- outer bank the board reaches. See dump_famicom for the form.
--   41  Caltron 6-in-1: a write to 0x6000-0x67FF latches its address: bits
--       0-2 the 32 KiB PRG bank, 3-4 the 32 KiB CHR half; the 8 KiB CHR bank
--       inside it is a latch with bus conflicts at 0x8000-0xFFFF, written
--       only while PRG bank 4-7 is in (bit 2 of the address).
--   104 Pegasus 5 in 1: 0x8000-0xBFFF bits 0-2 the 256 KiB game (bit 3
--       would lock it: never set), 0xC000-0xFFFF the 16 KiB bank inside it
--       at 0x8000. The games are read one after another while each shows
--       a ROM of its own (the board has five).
--   113 HES NTD-8: one register at 0x4100: bits 3-5 the 32 KiB PRG bank,
--       bits 0-2 and 6 the 8 KiB CHR bank.
--   228 Action 52: a write to 0x8000-0xFFFF latches its address: bits
--       11-12 the 512 KiB PRG chip, 6-10 the 16 KiB bank in it (bit 5
--       clear: two banks, 32 KiB), bits 0-3 the upper four bits of the
--       8 KiB CHR bank, whose lower two are the written value's bits 0-1.
--       Each chip is read while it shows a ROM of its own (Action 52 has
--       no chip 2).
--   290 Asder 20-in-1: a write to 0x8000-0xFFFF latches its address: bits
--       11-14 the 32 KiB PRG bank (bit 7 clear), bits 0-2 and 8-9 the 8 KiB
--       CHR bank.

local device = require "dump_device"
local latch = require "famicom_latch"

-- dump_famicom loads this module while it loads itself.
local function famicom() return require "dump_famicom" end

local FIXED_CHR = latch.FIXED_CHR

-- A register that latches the address written to: the written value is
-- what the board's other bits take (0 where none do).
local function latch_address(address, value)
    device.set("address latch", address, { value or 0 })
end

-- Caltron ---------------------------------------------------------------------

local CALTRON_OUTER, CALTRON_INNER_ON = 0x6000, 0x04

local caltron = {
    number = 41, name = "Caltron 6-in-1", maker = "Caltron", mirroring = "mapper",
    prg = {
        window = 0x8000, size = 0x8000, banks = 8, check = 1,
        select = function(bank) device.set("caltron outer", CALTRON_OUTER + bank, { 0 }) end,
    },
    chr = {
        window = 0x0000, size = 0x2000, banks = 16,
        select = function(bank, board)
            device.set("caltron outer", CALTRON_OUTER + 8 * math.floor(bank / 4) + CALTRON_INNER_ON, { 0 })
            -- The inner register takes writes only through PRG bank 4, in
            -- view now: its bytes are read once for the bus conflicts.
            board.bank_4 = board.bank_4 or famicom().fixed_rom("PRG ROM bank 4 (32 KiB at 8000)", 0x8000, 0x8000)
            famicom().conflict_free_write(board, 0x8000, board.bank_4, bank % 4)
        end,
    },
}

-- Pegasus 5 in 1 ---------------------------------------------------------------

local PEGASUS_GAMES = 8

local function pegasus_game(game)
    return {
        name = string.format("game %d", game),
        window = 0x8000, size = 0x4000, banks = 16,
        select = function(bank)
            device.set("pegasus outer", 0x8000, { game })
            device.set("pegasus inner", 0xC000, { bank })
        end,
    }
end

local pegasus_more = {}
for game = 1, PEGASUS_GAMES - 1 do pegasus_more[game] = pegasus_game(game) end

-- HES NTD-8 ---------------------------------------------------------------------

local hes_prg, hes_chr = latch.register(0x4100, 0x38, latch.shift(3), 8, 0x47, function(bank)
    return bank % 8 + math.floor(bank / 8) * 0x40
end, 16)

-- Action 52 ----------------------------------------------------------------------

local ACTIVE_CHIPS = 4

local function active_chip(chip)
    return {
        name = string.format("chip %d", chip),
        window = 0x8000, size = 0x8000, banks = 16, check = 1,
        select = function(bank) latch_address(0x8000 + chip * 0x800 + bank * 0x80) end,
    }
end

local active_more = {}
for chip = 1, ACTIVE_CHIPS - 1 do active_more[chip] = active_chip(chip) end

-- Asder 20-in-1 -------------------------------------------------------------------

local asder = {
    number = 290, name = "Asder 20-in-1", maker = "Asder", boards = { "BMC-NTD-03", "NTD-03" }, mirroring = "mapper",
    prg = {
        window = 0x8000, size = 0x8000, banks = 16, check = 1,
        select = function(bank) latch_address(0x8000 + bank * 0x800) end,
    },
    chr = {
        window = 0x0000, size = 0x2000, banks = 32,
        select = function(bank) latch_address(0x8000 + math.floor(bank / 8) * 0x100 + bank % 8) end,
    },
}

return {
    caltron,
    {
        number = 104, name = "Pegasus 5 in 1", maker = "Pegasus", boards = { "PEGASUS 5 IN 1" },
        prg = pegasus_game(0), more_prg = pegasus_more, chr = FIXED_CHR,
    },
    {
        number = 113, name = "HES NTD-8", maker = "HES", boards = { "NTD-8" }, mirroring = "mapper",
        prg = hes_prg, chr = hes_chr,
    },
    {
        number = 228, name = "Action 52", maker = "Active Enterprises", mirroring = "mapper",
        prg = active_chip(0), more_prg = active_more,
        chr = {
            window = 0x0000, size = 0x2000, banks = 64,
            select = function(bank) latch_address(0x8000 + math.floor(bank / 4), bank % 4) end,
        },
    },
    asder,
}
