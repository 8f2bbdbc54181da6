-- Boards without a mapper chip: fixed ROM (NROM), and discrete latches that
-- take the bank number from any write to 0x8000-0xFFFF, through the ROM's
-- own byte at that address (bus conflicts). See dump_famicom for the form.

local read = require "dump_read"

-- dump_famicom loads this module while it loads itself: its functions are
-- reached when a dump runs, not before.
local function famicom() return require "dump_famicom" end

-- 16 KiB at 0x8000 and 16 KiB at 0xC000, the second a copy of the first on
-- 16 KiB boards.
local FIXED_PRG = { window = 0x8000, size = 0x4000, banks = 2, stride = 0x4000 }
local FIXED_CHR = { window = 0x0000, size = 0x2000, banks = 1 }
local WHOLE_PRG = { at = 0x8000, length = 0x8000, what = "PRG ROM (32 KiB at 8000)" }
-- The 32 KiB bank the latch itself switches (see dump_famicom).
local SWITCHED_PRG = { at = 0x8000, length = 0x8000, switched = true, what = "PRG ROM at 8000" }
local LAST_16K = { at = 0xC000, length = 0x4000, own = true, what = "PRG ROM fixed bank (16 KiB at C000)" }

local function same(bank) return bank end

-- A 16 KiB bank at 0x8000 with the last bank fixed at 0xC000; value(bank)
-- is what the latch must hold.
local function fixed_last(value, banks)
    return { window = 0x8000, size = 0x4000, banks = banks, least = 2, latch = value, conflicts = LAST_16K }
end

-- Boards whose one latch holds a 32 KiB PRG bank and an 8 KiB CHR bank: a
-- switch of one keeps the other's bits as they are, so the PRG bank the
-- CPU sees does not move while CHR is read.
local function prg_and_chr(prg_bits, prg_shift, prg_banks, chr_bits, chr_shift, chr_banks)
    local function place(held, bits, shift, bank)
        local keep = (held or 0) - fd_AND(held or 0, bits * 2 ^ shift)
        return keep + bank * 2 ^ shift
    end
    return {
        window = 0x8000, size = 0x8000, banks = prg_banks, check = 1, conflicts = SWITCHED_PRG,
        latch = function(bank, held) return place(held, prg_bits, prg_shift, bank) end,
    }, {
        window = 0x0000, size = 0x2000, banks = chr_banks, conflicts = SWITCHED_PRG,
        latch = function(bank, held) return place(held, chr_bits, chr_shift, bank) end,
    }
end

local color_dreams_prg, color_dreams_chr = prg_and_chr(0x03, 0, 4, 0x0F, 4, 16)
local gnrom_prg, gnrom_chr = prg_and_chr(0x03, 4, 4, 0x03, 0, 4)

-- Mapper 185: CNROM whose CHR ROM answers only while the latch holds the
-- one value its chip was made for; any other value leaves the PPU bus
-- floating. Each of the four values is tried; the one whose CHR differs
-- from what the other three show is the one.
local CHR_PROBE = 0x400

local function probe_chr_enable(board, facts)
    local rom = famicom().fixed_rom(WHOLE_PRG.what, WHOLE_PRG.at, WHOLE_PRG.length)
    board.rom = rom
    local shown = {}
    for value = 0, 3 do
        famicom().conflict_free_write(board, WHOLE_PRG.at, rom, value)
        shown[value] = read.at(string.format("CHR ROM with %d in the bank register", value), 0x0000, CHR_PROBE)
    end
    local enabling
    for value = 0, 3 do
        local others, alike = nil, true
        for other = 0, 3 do
            if other ~= value then
                others = others or shown[other]
                if shown[other] ~= others or shown[other] == shown[value] then alike = false end
            end
        end
        if alike then enabling = value end
    end
    if not enabling then
        read.stop("The CHR ROM does not answer to one value alone: the values 0-3 in the bank register" ..
            " all show the same pattern space, or no one of them stands out.\n" ..
            "This is not a mapper 185 board (a CNROM whose CHR is always on is mapper 3).")
    end
    board.enable = enabling
    board.submapper = 4 + enabling
    facts.chr_is_rom = true
    board.report[#board.report + 1] = { "CHR enable", string.format("value %d in the bank register (submapper %d)",
        enabling, board.submapper) }
end

return {
    {
        number = 0, name = "NROM", maker = "Nintendo", boards = { "NROM", "HROM", "RROM", "RTROM", "SROM", "STROM" },
        prg = FIXED_PRG, chr = FIXED_CHR,
    },
    -- The 16 KiB bank at 0x8000; the last bank stays at 0xC000, and that is
    -- where the values are written.
    {
        number = 2, name = "UxROM", maker = "Nintendo", boards = { "UNROM", "UOROM" },
        prg = fixed_last(same, 128), chr = FIXED_CHR,
    },
    -- PRG as on NROM; the latch picks the 8 KiB CHR bank.
    {
        number = 3, name = "CNROM", maker = "Nintendo", boards = { "CNROM" },
        prg = FIXED_PRG,
        chr = { window = 0x0000, size = 0x2000, banks = 128, latch = same, conflicts = WHOLE_PRG },
    },
    -- The latch picks the 32 KiB PRG bank, so the only ROM to write through
    -- is the bank being switched away from: whatever the last read saw there.
    {
        number = 7, name = "AxROM", maker = "Nintendo", boards = { "AMROM", "ANROM", "AN1ROM", "AOROM" },
        prg = { window = 0x8000, size = 0x8000, banks = 8, latch = same, conflicts = SWITCHED_PRG },
        chr = FIXED_CHR,
    },
    -- PRG bank in bits 0-1, CHR bank in bits 4-7.
    {
        number = 11, name = "Color Dreams", maker = "Color Dreams", prg = color_dreams_prg, chr = color_dreams_chr,
    },
    -- 32 KiB of PRG ROM and 16 KiB of CHR RAM, which the latch banks at
    -- 0x1000: nothing to switch for the dump.
    { number = 13, name = "CPROM", maker = "Nintendo", boards = { "CPROM" }, prg = FIXED_PRG, chr = FIXED_CHR },
    -- BNROM: bits 0-1 the 32 KiB PRG bank, CHR RAM. The NINA-001 shares the
    -- number and carries CHR ROM: a board with CHR ROM is dumped as that one.
    {
        number = 34, submapper = 2, name = "BNROM", maker = "Nintendo", boards = { "BNROM" },
        prg = { window = 0x8000, size = 0x8000, banks = 4, check = 1, latch = same, conflicts = SWITCHED_PRG },
        chr = FIXED_CHR,
        before = function(_, facts)
            if facts.chr_is_rom then return famicom().find("NINA-001") end
        end,
    },
    -- PRG bank in bits 4-5, CHR bank in bits 0-1.
    {
        number = 66, name = "GNROM", maker = "Nintendo", boards = { "GNROM", "MHROM" },
        prg = gnrom_prg, chr = gnrom_chr,
    },
    -- UxROM with the bank number in bits 2-4.
    {
        number = 94, name = "UN1ROM", maker = "Nintendo", boards = { "UN1ROM" },
        prg = fixed_last(function(bank) return bank * 4 end, 8), chr = FIXED_CHR,
    },
    -- UxROM turned round: the first bank fixed at 0x8000, the latch picks
    -- the bank at 0xC000, written through the fixed first bank.
    {
        number = 180, name = "UNROM (C000)", maker = "Nintendo",
        prg = {
            window = 0xC000, size = 0x4000, banks = 8, least = 2, latch = same,
            conflicts = { at = 0x8000, length = 0x4000, own = true, what = "PRG ROM fixed bank (16 KiB at 8000)" },
        },
        chr = FIXED_CHR,
    },
    {
        number = 185, name = "CNROM (CHR enable)", maker = "Nintendo",
        prg = FIXED_PRG,
        chr = {
            window = 0x0000, size = 0x2000, banks = 1,
            select = function(_, board)
                famicom().conflict_free_write(board, WHOLE_PRG.at, board.rom, board.enable)
            end,
        },
        before = function(board, facts) probe_chr_enable(board, facts) end,
    },
}
