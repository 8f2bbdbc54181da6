-- The Namco 108 family (mapper 206: Namco 108/109/118/119, Nintendo's
-- DxROM) and the Namco boards that rewire it. The registers are the MMC3's
-- R0-R7 at 0x8000/0x8001 (and every address that matches them in A15, A14,
-- A13 and A0), without PRG mode, CHR inversion or RAM: PRG up to 128 KiB,
-- CHR up to 64 KiB. See dump_famicom for the form.
--   76  NAMCOT-3446: R2-R5 become four 2 KiB CHR banks, 128 KiB of CHR.
--   88  NAMCOT-3443/3433: CHR A16 follows PPU A12, so 0x0000-0x0FFF (R0,
--       R1) shows the first 64 KiB and 0x1000-0x1FFF (R2-R5) the second.
--   95  NAMCOT-3425: CHR A15 drives the nametable line.
--   154 NAMCOT-3453: mapper 88 with bit 6 of every write picking the
--       nametable; the dump's values keep it clear.

local mmc3 = require "famicom_mmc3"

local PRG = mmc3.prg(8)

local NAMCOT_3446_CHR = {
    window = 0x0000, size = 0x2000, banks = 16,
    switch = function(bank)
        local first = 4 * bank
        return 0x8000, { 2, first, 3, first + 1, 4, first + 2, 5, first + 3 }
    end,
}

-- 4 KiB banks: the first 16 through R0-R1 at 0x0000, the next 16 through
-- R2-R5 at 0x1000. A 64 KiB chip shows its start again at bank 16.
local SPLIT_CHR = {
    window = 0x0000, size = 0x1000, banks = 32,
    switch = function(bank)
        if bank < 16 then return 0x8000, { 0, 4 * bank, 1, 4 * bank + 2 } end
        local first = 4 * (bank - 16)
        return 0x8000, { 2, first, 3, first + 1, 4, first + 2, 5, first + 3 }, 0x1000
    end,
}

return {
    { number = 206, name = "Namco 108", maker = "Namco",
        chips = { "Namco 108", "Namco 109", "Namco 118", "Namco 119", "Namcot 108", "Namcot 109", "Namcot 118",
            "Namcot 119" },
        boards = { "DEROM", "DE1ROM", "DRROM", "DxROM" },
        prg = PRG, chr = mmc3.chr(8) },
    { number = 76, name = "NAMCOT-3446", maker = "Namco", boards = { "NAMCOT-3446" },
        prg = PRG, chr = NAMCOT_3446_CHR },
    { number = 88, name = "NAMCOT-3443", maker = "Namco", boards = { "NAMCOT-3443", "NAMCOT-3433" },
        prg = PRG, chr = SPLIT_CHR },
    { number = 95, name = "NAMCOT-3425", maker = "Namco", mirroring = "mapper",
        boards = { "NAMCOT-3425" }, prg = PRG, chr = mmc3.chr(8) },
    { number = 154, name = "NAMCOT-3453", maker = "Namco", mirroring = "mapper",
        boards = { "NAMCOT-3453" }, prg = PRG, chr = SPLIT_CHR },
}
