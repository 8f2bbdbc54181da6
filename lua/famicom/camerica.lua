-- Camerica/Codemasters boards (BF909x chips), without bus conflicts.
--   71  0xC000-0xFFFF picks the 16 KiB bank at 0x8000; the last bank is
--       fixed at 0xC000. The Fire Hawk board (BF9097) adds a one-screen
--       nametable register at 0x8000-0x9FFF, which the dump leaves alone.
--   232 (Quattro, BF9096) 0x8000-0xBFFF bits 3-4 pick the 64 KiB block,
--       0xC000-0xFFFF bits 0-1 the 16 KiB bank inside it at 0x8000; the
--       block's last bank sits at 0xC000. One run from 0xBFFF sets both.
-- See dump_famicom for the form.

local latch = require "famicom.latch"
local FIXED_CHR = { window = 0x0000, size = 0x2000, banks = 1 }

-- The BF9093 takes its bank at 0xC000-0xFFFF whatever the ROM holds there;
-- the VRC3, which its trials match, only at 0xF000-0xFFFF.
local function bf9093_refine(p, fits)
    if not latch.fitted(fits, 73) then return nil end
    local moved = p.moves({ 0x8000 }, { { 0xC000, { 0 } } }, { { 0xC000, { 1 } } })
    -- The Fire Hawk board's one-screen register shows nothing a dumper sees;
    -- a Pegasus 5 in 1 with one game (larger ones are found before) is
    -- this layout too.
    if moved[0x8000] then
        return { board = 71, alike = { 71, "BF9097", 104 }, evidence = "0xC000 switches the bank at 8000" }
    end
    return { board = 73, evidence = "0xF000 switches the bank at 8000, 0xC000 does not" }
end

-- Quattro: the bank inside the block at hi, the block at lo.
local function quattro_trial(value, where, state)
    if where == "hi" then state.inner = value % 4 else state.block = math.floor(value / 8) % 4 end
    local block, inner = state.block or 0, state.inner or 0
    return { p = block * 4 + inner, q = block * 4 + 3 }
end

local function bf9093_prg()
    return {
        window = 0x8000, size = 0x4000, banks = 16, least = 2,
        switch = function(bank) return 0xC000, { bank } end,
    }
end

return {
    { number = 71, name = "BF9093", maker = "Camerica", chips = { "BF9093" }, prg = bf9093_prg(), chr = FIXED_CHR,
        trial = latch.only("hi", "p", 16), refine = bf9093_refine },
    { number = 71, submapper = 1, name = "BF9097 (Fire Hawk)", maker = "Camerica", chips = { "BF9097" },
        mirroring = "mapper",
        boards = { "Fire Hawk" }, prg = bf9093_prg(), chr = FIXED_CHR },
    { number = 232, name = "BF9096 (Quattro)", maker = "Camerica", chips = { "BF9096" }, boards = { "Quattro" }, trial = quattro_trial,
        prg = {
            window = 0x8000, size = 0x4000, banks = 16, least = 4,
            switch = function(bank) return 0xBFFF, { math.floor(bank / 4) * 8, bank % 4 } end,
        },
        chr = FIXED_CHR },
}
