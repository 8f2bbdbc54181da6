-- Camerica/Codemasters boards (BF909x chips), without bus conflicts.
--   71  0xC000-0xFFFF picks the 16 KiB bank at 0x8000; the last bank is
--       fixed at 0xC000. The Fire Hawk board (BF9097) adds a one-screen
--       nametable register at 0x8000-0x9FFF, which the dump leaves alone.
--   232 (Quattro, BF9096) 0x8000-0xBFFF bits 3-4 pick the 64 KiB block,
--       0xC000-0xFFFF bits 0-1 the 16 KiB bank inside it at 0x8000; the
--       block's last bank sits at 0xC000. One run from 0xBFFF sets both.
-- See dump_famicom for the form.

local FIXED_CHR = { window = 0x0000, size = 0x2000, banks = 1 }

local function bf9093_prg()
    return {
        window = 0x8000, size = 0x4000, banks = 16, least = 2,
        switch = function(bank) return 0xC000, { bank } end,
    }
end

return {
    { number = 71, name = "BF9093", maker = "Camerica", chips = { "BF9093" }, prg = bf9093_prg(), chr = FIXED_CHR },
    { number = 71, submapper = 1, name = "BF9097 (Fire Hawk)", maker = "Camerica", chips = { "BF9097" },
        boards = { "Fire Hawk" }, prg = bf9093_prg(), chr = FIXED_CHR },
    { number = 232, name = "BF9096 (Quattro)", maker = "Camerica", chips = { "BF9096" }, boards = { "Quattro" },
        prg = {
            window = 0x8000, size = 0x4000, banks = 16, least = 4,
            switch = function(bank) return 0xBFFF, { math.floor(bank / 4) * 8, bank % 4 } end,
        },
        chr = FIXED_CHR },
}
