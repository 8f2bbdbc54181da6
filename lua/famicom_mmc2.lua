-- MMC2 (mapper 9) and MMC4 (mapper 10). Each 4 KiB CHR window has two bank
-- registers and a latch that picks one of them; the PPU's reads of tiles
-- 0xFD and 0xFE flip it, and the dumper reads CHR through the PPU bus, so a
-- read flips it too. Both registers of the window at 0x0000 (0xB000 and
-- 0xC000) get the same bank, in one run from 0xBFFF: whichever way the
-- latch goes, the bank stays. 0xA000 picks the PRG bank at 0x8000: 8 KiB on
-- the MMC2, 16 KiB on the MMC4, whose boards also carry 8 KiB of PRG RAM,
-- always on. See dump_famicom for the form.

local CHR = {
    window = 0x0000, size = 0x1000, banks = 32,
    switch = function(bank) return 0xBFFF, { bank, bank } end,
}

local function prg(size, banks)
    return {
        window = 0x8000, size = size, banks = banks, least = 2,
        switch = function(bank) return 0xA000, { bank } end,
    }
end

-- 0xB000 and 0xC000 (one run from 0xBFFF) the 4 KiB CHR bank at 0x0000;
-- 0xA000 the PRG bank at 0x8000: 8 KiB on the MMC2, 16 KiB on the MMC4.
local function mmc2_probe(p, facts)
    if not facts.chr_is_rom then return nil end
    local moved = p.moves({ 0x0000, 0x1000 }, { { 0xBFFF, { 1, 1 } } }, { { 0xBFFF, { 2, 2 } } })
    if not (moved[0x0000] and not moved[0x1000]) then return nil end
    moved = p.moves({ 0x8000, 0xA000 }, { { 0xA000, { 1 } } }, { { 0xA000, { 2 } } })
    if moved[0x8000] and moved[0xA000] then return { board = 10, evidence = "0xA000 switches 16 KiB at 8000" } end
    if moved[0x8000] then return { board = 9, evidence = "0xA000 switches 8 KiB at 8000" } end
end

return {
    { number = 9, probe = { order = 175, chr = "rom", test = mmc2_probe }, name = "MMC2", maker = "Nintendo", chips = { "MMC2" }, boards = { "PNROM", "PEEOROM" },
        prg = prg(0x2000, 16), chr = CHR },
    { number = 10, name = "MMC4", maker = "Nintendo", chips = { "MMC4" }, boards = { "FJROM", "FKROM" },
        prg = prg(0x4000, 16), chr = CHR },
}
