-- Boards without a mapper chip: fixed ROM (NROM), and discrete latches that
-- take the bank number from any write to 0x8000-0xFFFF, through the ROM's
-- own byte at that address (bus conflicts). See dump_famicom for the form.

-- 16 KiB at 0x8000 and 16 KiB at 0xC000, the second a copy of the first on
-- 16 KiB boards.
local FIXED_PRG = { window = 0x8000, size = 0x4000, banks = 2, stride = 0x4000 }
local FIXED_CHR = { window = 0x0000, size = 0x2000, banks = 1 }

local function same(bank) return bank end

return {
    [0] = { name = "NROM", prg = FIXED_PRG, chr = FIXED_CHR },
    -- The 16 KiB bank at 0x8000; the last bank stays at 0xC000, and that is
    -- where the values are written.
    [2] = {
        name = "UxROM",
        prg = {
            window = 0x8000, size = 0x4000, banks = 128, least = 2, latch = same,
            conflicts = { at = 0xC000, length = 0x4000, own = true, what = "PRG ROM fixed bank (16 KiB at C000)" },
        },
        chr = FIXED_CHR,
    },
    -- PRG as on NROM; the latch picks the 8 KiB CHR bank.
    [3] = {
        name = "CNROM",
        prg = FIXED_PRG,
        chr = {
            window = 0x0000, size = 0x2000, banks = 128, latch = same,
            conflicts = { at = 0x8000, length = 0x8000, what = "PRG ROM (32 KiB at 8000)" },
        },
    },
    -- The latch picks the 32 KiB PRG bank, so the only ROM to write through
    -- is the bank being switched away from: whatever the last read saw there.
    [7] = {
        name = "AxROM",
        prg = {
            window = 0x8000, size = 0x8000, banks = 8, latch = same,
            conflicts = { at = 0x8000, length = 0x8000, switched = true, what = "PRG ROM at 8000" },
        },
        chr = FIXED_CHR,
    },
}
