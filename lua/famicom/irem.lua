-- Irem's boards. See dump_famicom for the form.
--   32  G-101: 0x8000 the 8 KiB PRG bank at 0x8000 while 0x9000 bit 1 is
--       clear, 0xB000-0xB007 the eight 1 KiB CHR banks. The single-screen
--       board (Major League, submapper 1) is dumped alike.
--   65  H3001: 0x8000 the 8 KiB PRG bank at 0x8000 while 0x9000 bit 7 is
--       clear, 0xB000-0xB007 the 1 KiB CHR banks.
--   77  a latch with bus conflicts: bits 0-3 the 32 KiB PRG bank, bits 4-7
--       the 2 KiB CHR ROM bank at 0x0000 (0x0800-0x1FFF is CHR RAM).
--   97  TAM-S1: 0x8000-0xBFFF bits 0-4 the 16 KiB PRG bank at 0xC000, the
--       last bank fixed at 0x8000; no bus conflicts. CHR RAM.

local device = require "dump_device"
local latch = require "famicom.latch"

-- The mode register is sent once, before the first PRG switch.
local function irem_prg(mode_at)
    return {
        window = 0x8000, size = 0x2000, banks = 32, least = 4,
        select = function(bank)
            device.set("irem mode", mode_at, { 0 })
            device.set("irem prg", 0x8000, { bank })
        end,
    }
end

local IREM_CHR = {
    window = 0x0000, size = 0x2000, banks = 32,
    switch = function(bank)
        local values = {}
        for i = 0, 7 do values[i + 1] = 8 * bank + i end
        return 0xB000, values
    end,
}

local SWITCHED_PRG = { at = 0x8000, length = 0x8000, switched = true, what = "PRG ROM at 8000" }

return {
    { number = 32, name = "G-101", maker = "Irem", chips = { "G-101" }, prg = irem_prg(0x9000), chr = IREM_CHR },
    { number = 32, submapper = 1, name = "G-101 (single screen)", maker = "Irem", boards = { "Major League" },
        prg = irem_prg(0x9000), chr = IREM_CHR },
    { number = 65, name = "H3001", maker = "Irem", chips = { "H3001", "H-3001" }, prg = irem_prg(0x9000), chr = IREM_CHR },
    {
        number = 77, name = "Irem 77", maker = "Irem",
        prg = {
            window = 0x8000, size = 0x8000, banks = 16, check = 1, conflicts = SWITCHED_PRG,
            latch = function(bank, held) return latch.place(held, 0x0F, bank) end,
        },
        chr = {
            window = 0x0000, size = 0x800, banks = 16, conflicts = SWITCHED_PRG,
            latch = function(bank, held) return latch.place(held, 0xF0, bank * 16) end,
        },
    },
    {
        number = 97, name = "TAM-S1", maker = "Irem", chips = { "TAM-S1" },
        prg = {
            window = 0xC000, size = 0x4000, banks = 32, least = 2,
            switch = function(bank) return 0x8000, { bank } end,
        },
        chr = latch.FIXED_CHR,
    },
}
