-- Sachen's boards. See dump_famicom for the form.
--   148 SA-008-A (and Tengen 800008): a latch with bus conflicts, bit 3 the
--       32 KiB PRG bank, bits 0-2 the 8 KiB CHR bank.
--   150 SA-015: 0x4100 takes a register number and 0x4101 its value (the
--       pair repeats every two bytes, so a run of pairs sets several): R5
--       the 32 KiB PRG bank, R4 bit 0 and R6 bits 0-1 the 8 KiB CHR bank.
--   141 8259A: the same port; R5 the 32 KiB PRG bank, R0-R3 the low three
--       bits of the four 2 KiB CHR slots, R4 their upper three bits, R7
--       clear (each slot its own register). The board passes PPU A11 to
--       the CHR ROM, so a register picks 4 KiB, of which a slot shows the
--       half A11 names: an 8 KiB bank is 4 KiB bank 2n in both lower slots,
--       2n + 1 in both upper ones.

local latch = require "famicom.latch"
local read = require "dump_read"

local sa008_prg, sa008_chr = latch.switched(0x08, latch.shift(3), 2, 0x07, latch.shift(0), 8)

-- A memory switched by a run of register numbers and values from 0x4100.
local function port(banks, window, size, values)
    return {
        window = window, size = size, banks = banks, check = size == 0x8000 and 1 or nil,
        switch = function(bank) return 0x4100, values(bank) end,
    }
end

local function prg_r5(banks)
    return port(banks, 0x8000, 0x8000, function(bank) return { 5, bank } end)
end

-- Probes (see dump_identify). Every run through the port ends by writing
-- R7 (mirroring on both chips) to 0, so a board with one latch anywhere at
-- 0x4100-0x41FF (NINA-06's kin) ends each run holding the same value.
local ENDS = { 7, 0 }

local function port_run(...)
    local values = { ... }
    for _, v in ipairs(ENDS) do values[#values + 1] = v end
    return { { 0x4100, values } }
end

-- The 8259A's R0 picks the CHR at 0x0000-0x07FF alone; on the SA-015 R0
-- holds nothing, and a latch moves all of CHR. R7's simple mode, which
-- would put R0 in all four slots, is off before the first look.
local function sachen_8259a_probe(p)
    local moved = p.moves({ 0x0000, 0x1800 }, port_run(4, 0, 0, 0), port_run(0, 1))
    if moved[0x0000] and not moved[0x1800] then
        return { board = 141, evidence = "R0 of the port at 4100 switches the CHR at 0000 alone" }
    end
end

-- Whether R2 reads back value, low two bits: the chip drives D0-D2 (D2
-- may be open bus: a solder pad ORs every write with 4, so values keep bit
-- 2). The data register repeats at every odd address: one read of 16
-- bytes sees it eight times.
local function r2_holds(p, value)
    p.send(0x4100, { 2, value })
    local bytes = read.bytes(p.look(0x4100, 16))
    for i = 2, #bytes, 2 do
        if bytes:byte(i) % 4 ~= value % 4 then return false end
    end
    return true
end

-- R5 and R6 switching banks: register moves alone, which the screen
-- rules out on most boards, where the read-back test below would run
-- whole on every one with CHR ROM. After the 8259A's probe (same port,
-- same R5).
local function sa015_banks_probe(p)
    local moved = p.moves({ 0x8000, 0x0000 }, port_run(5, 0, 6, 0), port_run(5, 1, 6, 1))
    if moved[0x8000] or moved[0x0000] then
        return { board = 150, evidence = "R5 and R6 of the port at 4100 switch banks" }
    end
end

-- The SA-015's registers read back what was written, whatever the sizes
-- (a 32 KiB, 8 KiB cartridge has nothing to switch): two values of
-- different low bits, which no open bus gives back sixteen times over.
-- Late, when no probe found a board that moves anything.
local function sa015_probe(p)
    if r2_holds(p, 5) and r2_holds(p, 6) then
        return { board = 150, evidence = "the registers of the port at 4100 read back what was written" }
    end
end

return {
    {
        number = 148, name = "SA-008-A", maker = "Sachen", boards = { "SA-008-A", "Tengen 800008" },
        trial = latch.banks(function(v) return { p = math.floor(v / 8) % 2, q = math.floor(v / 8) % 2, c = v % 8 } end),
        prg = sa008_prg, chr = sa008_chr,
    },
    {
        number = 150, name = "SA-015", maker = "Sachen", boards = { "SA-015", "SA-630" }, mirroring = "mapper",
        probe = { order = 298, chr = "rom", test = sa015_probe, early = { order = 26, test = sa015_banks_probe } },
        prg = prg_r5(4),
        chr = port(8, 0x0000, 0x2000, function(bank) return { 4, math.floor(bank / 4), 6, bank % 4 } end),
    },
    {
        number = 141, name = "Sachen 8259A", maker = "Sachen", boards = { "TC-A003-72" }, chips = { "8259A" },
        mirroring = "mapper",
        probe = { order = 25, chr = "rom", test = sachen_8259a_probe },
        prg = prg_r5(8),
        chr = port(32, 0x0000, 0x2000, function(bank)
            local low, high = (2 * bank) % 8, (2 * bank + 1) % 8
            return { 7, 0, 0, low, 1, low, 2, high, 3, high, 4, math.floor(2 * bank / 8) }
        end),
    },
}
