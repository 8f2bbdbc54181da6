-- Sachen's boards. See dump_famicom for the form.
--   148 SA-008-A (and Tengen 800008): a latch with bus conflicts, bit 3 the
--       32 KiB PRG bank, bits 0-2 the 8 KiB CHR bank.
--   150 SA-015: 0x4100 takes a register number and 0x4101 its value (the
--       pair repeats every two bytes, so a run of pairs sets several): R5
--       the 32 KiB PRG bank, R4 bit 0 and R6 bits 0-1 the 8 KiB CHR bank.
--   141 8259A: the same port; R5 the 32 KiB PRG bank, R0-R3 the low three
--       bits of the four 2 KiB CHR slots, R4 their upper three bits, R7
--       clear (each slot its own register). The board passes PPU A11 to
--       the CHR ROM, so a register picks 4 KiB, of which a slot shows the
--       half A11 names: an 8 KiB bank is 4 KiB bank 2n in both lower slots,
--       2n + 1 in both upper ones.

local latch = require "famicom.latch"

local sa008_prg, sa008_chr = latch.switched(0x08, latch.shift(3), 2, 0x07, latch.shift(0), 8)

-- A memory switched by a run of register numbers and values from 0x4100.
local function port(banks, window, size, values)
    return {
        window = window, size = size, banks = banks, check = size == 0x8000 and 1 or nil,
        switch = function(bank) return 0x4100, values(bank) end,
    }
end

local function prg_r5(banks)
    return port(banks, 0x8000, 0x8000, function(bank) return { 5, bank } end)
end

return {
    {
        number = 148, name = "SA-008-A", maker = "Sachen", boards = { "SA-008-A", "Tengen 800008" },
        prg = sa008_prg, chr = sa008_chr,
    },
    {
        number = 150, name = "SA-015", maker = "Sachen", boards = { "SA-015", "SA-630" }, mirroring = "mapper",
        prg = prg_r5(4),
        chr = port(8, 0x0000, 0x2000, function(bank) return { 4, math.floor(bank / 4), 6, bank % 4 } end),
    },
    {
        number = 141, name = "Sachen 8259A", maker = "Sachen", boards = { "TC-A003-72" }, chips = { "8259A" },
        mirroring = "mapper",
        prg = prg_r5(8),
        chr = port(32, 0x0000, 0x2000, function(bank)
            local low, high = (2 * bank) % 8, (2 * bank + 1) % 8
            return { 7, 0, 0, low, 1, low, 2, high, 3, high, 4, math.floor(2 * bank / 8) }
        end),
    },
}
