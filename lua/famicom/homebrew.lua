-- Homebrew boards still sold. See dump_famicom for the form.
--   28  Action 53: 0x5000 picks a register, 0x8000-0xFFFF loads it. With
--       register 0x80 (mode) at 0 the 32 KiB at 0x8000 is the bank in
--       register 0x81 (outer bank, bits 0-7), so once the mode is set and
--       0x81 selected, one write switches. No bus conflicts; CHR is RAM.
--   30  UNROM 512: the 16 KiB bank at 0x8000 in bits 0-4, the last bank
--       fixed at 0xC000; bits 5-6 bank the CHR RAM, bit 7 the one-screen
--       nametable. The self-flashable board takes flash commands at
--       0x8000-0xBFFF and its register at 0xC000-0xFFFF; the other board
--       has bus conflicts. Writing through the fixed bank at 0xC000 suits
--       both, and nothing ever goes to 0x8000-0xBFFF. The self-flashable
--       board (UNROM-512-F) marks its image with the battery bit.

local latch = require "famicom.latch"
local device = require "dump_device"

local FIXED_CHR = { window = 0x0000, size = 0x2000, banks = 1 }

-- Action 53: 0x5000 picks the register a write to 0x8000 loads. With the
-- CHR register picked a write leaves the PRG alone; with the outer bank
-- picked the same write switches 32 KiB. A latch board takes both writes
-- alike.
local function action53_probe(p)
    p.runs({ { 0x5000, { 0x80 } }, { 0x8000, { 0x00 } }, { 0x5000, { 0x81 } }, { 0x8000, { 0x00 } } })
    local before = p.look(0x8000)
    p.runs({ { 0x5000, { 0x00 } }, { 0x8000, { 0x01 } } })
    if p.look(0x8000) ~= before then return nil end
    p.runs({ { 0x5000, { 0x81 } }, { 0x8000, { 0x01 } } })
    if p.look(0x8000) == before then return nil end
    return { board = 28, evidence = "0x5000 picks the register 0x8000 loads" }
end

local function unrom_512()
    return {
        window = 0x8000, size = 0x4000, banks = 32, least = 2, latch = function(bank) return bank end,
        conflicts = { at = 0xC000, length = 0x4000, own = true, what = "PRG ROM fixed bank (16 KiB at C000)" },
    }
end

return {
    { number = 28, name = "Action 53", maker = "Homebrew", boards = { "Action 53" },
        mirroring = "mapper",
        probe = { order = 250, chr = "ram", test = action53_probe },
        prg = {
            window = 0x8000, size = 0x8000, banks = 256, check = 1,
            select = function(bank)
                if device.set("mode", 0x5000, { 0x80 }) then
                    device.write(0x8000, { 0x00 })
                    device.write(0x5000, { 0x81 })
                end
                device.set("outer bank", 0x8000, { bank })
            end,
        },
        chr = FIXED_CHR },
    { number = 30, name = "UNROM 512", maker = "Homebrew", boards = { "UNROM-512", "UNROM-512-8", "UNROM-512-16",
        "UNROM-512-32", "INL-D-RAM" }, prg = unrom_512(), chr = FIXED_CHR,
        trial = latch.banks(function(v) return { p = v % 32 } end) },
    -- The flash takes the writes at 0x8000-0xBFFF: the register does not.
    { number = 30, name = "UNROM 512 (flash)", maker = "Homebrew", boards = { "UNROM-512-F" }, flash = true,
        trial = latch.only("hi", "p", 32),
        prg = unrom_512(), chr = FIXED_CHR },
}
