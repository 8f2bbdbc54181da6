-- TXC's 01-22000-400 board (mapper 36). See dump_famicom for the form.
-- The CHR bank is a plain register at 0x4200 (bits 0-3, 8 KiB). The PRG
-- bank goes through the chip's registers: 0x4102 bits 4-5 take the bank,
-- 0x4101 and 0x4103 clear keep it as it is (no inversion, no counting), a
-- write to 0x4100 copies it to the chip's output register, and a write to
-- 0x8000-0xFFFF puts that on the PRG lines. 0x4104 answers as 0x4100, so
-- the first four writes are one run.

local device = require "dump_device"

-- The CHR register at 0x4200, which no board found after the 0x4100
-- boards' probes has. Register moves alone, and no write to 0x8000-0xFFFF:
-- it runs in the screen, before the probes of the 0x4100 boards, whose
-- writes land in TXC's registers too (and keep their probes alive there).
local function chr_probe(p)
    if p.moves({ 0x0000 }, { { 0x4200, { 0 } } }, { { 0x4200, { 1 } } })[0x0000] then
        return { board = 36, evidence = "0x4200 switches the CHR bank" }
    end
end

-- The PRG bank through the chip (bank 0, then 1, each put on the lines by
-- a write to 0x8000 of 0, which a latch board takes as bank 0 both times),
-- for a board whose CHR the early probe saw no move in. After the latch
-- boards' probe: on a latch whose ROM wins bit 0 (Death Race) a 0 written
-- does not always go in. The chip's registers are cleared first, alone,
-- which keeps the probe out of the screen (see dump_identify): its writes
-- to 0x4101-0x4104 and 0x8000 would hide other boards' moves there.
local function txc_probe(p)
    p.send(0x4101, { 0x00, 0x00, 0x00, 0x00 })
    local function prg(bank) return { { 0x4101, { 0x00, bank * 0x10, 0x00, 0x00 } }, { 0x8000, { 0 } } } end
    local moved = p.moves({ 0x8000 }, prg(0), prg(1))
    if moved[0x8000] then return { board = 36, evidence = "0x4102 and a write to 8000 switch 32 KiB" } end
end

return {
    {
        number = 36, name = "TXC 01-22000-400", maker = "TXC", boards = { "01-22000-400" }, chips = { "05-00002-010" },
        -- 8 KiB of CHR ROM shows nothing at 0x4200: the chip's PRG bank
        -- tells, later.
        probe = { order = 305, chr = "rom", test = txc_probe, early = { order = 18, test = chr_probe } },
        prg = {
            window = 0x8000, size = 0x8000, banks = 4, check = 1,
            select = function(bank)
                device.set("txc prg", 0x4101, { 0x00, bank * 0x10, 0x00, 0x00 })
                -- The copy to the PRG lines is the write itself, whatever
                -- the lines held.
                device.set("txc copy", 0x8000, { 0 }, bank)
            end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 16,
            select = function(bank) device.set("txc chr", 0x4200, { bank }) end,
        },
    },
}
