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

-- The mode register is sent once, before the first PRG switch. G-101's
-- bank register has five bits, H3001's six.
local function irem_prg(mode_at, banks)
    return {
        window = 0x8000, size = 0x2000, banks = banks or 32, least = 4,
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

-- G-101 and H3001: 0xA000 the 8 KiB bank at 0xA000, as on the VRC2/VRC4,
-- and 0xB007 the last 1 KiB CHR bank, which no VRC wiring reaches. The
-- PRG mode that moves the 0x8000 register's bank to 0xC000 is 0x9000 bit
-- 7 on the H3001, bit 1 on the G-101.
local function irem_probe(p)
    local moved = p.moves({ 0x8000, 0xA000 }, { { 0xA000, { 1 } } }, { { 0xA000, { 2 } } })
    if not (moved[0xA000] and not moved[0x8000]) then return nil end
    moved = p.moves({ 0x1C00 }, { { 0xB007, { 1 } } }, { { 0xB007, { 2 } } })
    if not moved[0x1C00] then return nil end
    p.send(0x8000, { 1 })
    moved = p.moves({ 0xC000 }, { { 0x9000, { 0x00 } } }, { { 0x9000, { 0x80 } } })
    p.send(0x9000, { 0x00 })
    if moved[0xC000] then
        return { board = 65, evidence = "0xA000 and 0xB000-0xB007 switch banks; 0x9000 bit 7 the PRG mode" }
    end
    return { board = 32, alike = { 32, "Major League" }, evidence = "0xA000 and 0xB000-0xB007 switch banks" }
end

local SWITCHED_PRG = { at = 0x8000, length = 0x8000, switched = true, what = "PRG ROM at 8000" }

return {
    { number = 32, name = "G-101", maker = "Irem", chips = { "G-101" }, prg = irem_prg(0x9000), chr = IREM_CHR,
        mirroring = "mapper",
        probe = { order = 150, chr = "rom", test = irem_probe } },
    { number = 32, submapper = 1, name = "G-101 (single screen)", maker = "Irem", boards = { "Major League" },
        mirroring = "mapper",
        prg = irem_prg(0x9000), chr = IREM_CHR },
    { number = 65, name = "H3001", maker = "Irem", mirroring = "mapper",
        chips = { "H3001", "H-3001" }, prg = irem_prg(0x9000, 64), chr = IREM_CHR },
    {
        number = 77, name = "Irem 77", maker = "Irem",
        trial = latch.banks(function(v) return { p = v % 16, q = v % 16, c = math.floor(v / 16), d = false } end),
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
        number = 97, name = "TAM-S1", maker = "Irem", chips = { "TAM-S1" }, trial = latch.only("lo", "q", 32),
            mirroring = "mapper",
        prg = {
            window = 0xC000, size = 0x4000, banks = 32, least = 2,
            switch = function(bank) return 0x8000, { bank } end,
        },
        chr = latch.FIXED_CHR,
    },
}
