-- Boards built on the Color Dreams latch (mapper 11: bits 0-1 the 32 KiB PRG
-- bank, bits 4-7 the 8 KiB CHR bank, bus conflicts). See dump_famicom for
-- the form.
--   144 Death Race: a resistor lets the ROM's bit 0 win every write, so a
--       value goes in only where the ROM's byte has its bit 0 as well.
--   46  Rumble Station: an outer register at 0x6000-0x7FFF, bits 0-3 the
--       upper bits of the 32 KiB PRG bank and 4-7 those of the 8 KiB CHR
--       bank; the latch keeps bit 0 of the PRG bank and bits 4-6 of the CHR
--       bank. Written as a latch with bus conflicts: whether the board has
--       them is not known, and a write that lets the value through works
--       either way.

local device = require "dump_device"
local latch = require "famicom_latch"

local function bit_0_wins(byte, value) return fd_AND(byte, fd_OR(value, 1)) == value end

local death_race_prg, death_race_chr = latch.switched(0x03, latch.shift(0), 4, 0xF0, latch.shift(4), 16, bit_0_wins)

-- Rumble Station's outer register holds both memories' upper bits: a switch
-- of one keeps the other's.
local outer = { prg = 0, chr = 0 }

local function set_outer(which, value)
    outer[which] = value
    device.set("rumble outer", 0x6000, { outer.prg + outer.chr })
end

local rumble_prg, rumble_chr = latch.switched(0x01, function(bank) return bank % 2 end, 32,
    0x70, function(bank) return bank % 8 * 0x10 end, 128)
rumble_prg.outer = function(bank) set_outer("prg", math.floor(bank / 2)) end
rumble_chr.outer = function(bank) set_outer("chr", math.floor(bank / 8) * 0x10) end

return {
    { number = 144, name = "Death Race", maker = "Color Dreams", prg = death_race_prg, chr = death_race_chr },
    { number = 46, name = "Rumble Station", maker = "Color Dreams", prg = rumble_prg, chr = rumble_chr },
}
