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

return {
    { number = 9, name = "MMC2", maker = "Nintendo", mirroring = "mapper",
        chips = { "MMC2" }, boards = { "PNROM", "PEEOROM" },
        prg = prg(0x2000, 16), chr = CHR },
    { number = 10, name = "MMC4", maker = "Nintendo", mirroring = "mapper",
        chips = { "MMC4" }, boards = { "FJROM", "FKROM" },
        prg = prg(0x4000, 16), chr = CHR },
}
