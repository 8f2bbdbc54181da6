-- NTDEC's boards. See dump_famicom for the form.
--   193 TC-112:
--       registers at 0x6000-0x7FFF, every eight bytes: 0x6000 the 4 KiB CHR
--       bank at 0x0000 and 0x6001, 0x6002 the 2 KiB banks at 0x1000 and
--       0x1800, all counted in 1 KiB; 0x6003 the 8 KiB PRG bank at 0x8000
--       (the last three banks fixed after it).
--   112 Huang Di, San Guo Zhi and others: 0x8000 picks a register, 0xA000
--       loads it: R0 the 8 KiB PRG bank at 0x8000, R2 the 2 KiB CHR bank at
--       0x0000 (counted in 1 KiB, as on the Namco 108 it follows).

local device = require "dump_device"

-- Probes (see dump_identify).

-- The PRG register (0x6003, repeated every eight bytes up to 0x7FFF)
-- switches 8 KiB at 0x8000 alone. Written at 0x7FFB: at 0x6003 an AA6023
-- board (registers at 0x6000-0x6FFF) has the register whose bit 7 locks
-- the others, and putting back the byte read there could set it.
local function tc112_probe(p)
    local moved = p.moves({ 0x8000, 0xA000 }, { { 0x7FFB, { 0 } } }, { { 0x7FFB, { 1 } } })
    if moved[0x8000] and not moved[0xA000] then
        return { board = 193, evidence = "0x7FFB switches 8 KiB at 8000" }
    end
end

-- R0 through 0xA000 switches 8 KiB at 0x8000 alone (a latch there moves
-- 16 or 32 KiB), and R2 the 2 KiB of CHR at 0x0000 alone. After MMC2's
-- probe, whose 0xA000 switches 8 KiB at 0x8000 as well. R0 is picked
-- first, alone, which keeps the probe out of the screen (see
-- dump_identify): its writes to 0x8000 would hide the moves of other
-- boards' registers there (Sunsoft-4's) in one command with theirs.
local function r0_at_a000_probe(p)
    p.send(0x8000, { 0 })
    -- 0xC000 at once: a latch with bus conflicts moves it too.
    local moved = p.moves({ 0x8000, 0xC000 }, { { 0xA000, { 1 } } }, { { 0xA000, { 2 } } })
    if not moved[0x8000] or moved[0xC000] then return nil end
    -- R0 switched again, for 0xA000, which must stay, in the same commands
    -- as R2.
    local function r0_r2(r0, r2)
        return { { 0x8000, { 0 } }, { 0xA000, { r0 } }, { 0x8000, { 2 } }, { 0xA000, { r2 } } }
    end
    moved = p.moves({ 0xA000, 0x0000, 0x0800 }, r0_r2(1, 0), r0_r2(2, 2))
    if moved[0xA000] then return nil end
    if moved[0x0000] and not moved[0x0800] then
        return { board = 112, evidence = "0x8000 picks R0, R2; 0xA000 switches 8 KiB at 8000, 2 KiB at 0000" }
    end
end

return {
    {
        number = 193, name = "NTDEC TC-112", maker = "NTDEC", chips = { "TC-112" },
        probe = { order = 220, chr = "rom", test = tc112_probe },
        prg = {
            window = 0x8000, size = 0x2000, banks = 16, least = 4,
            select = function(bank) device.set("tc112 prg", 0x6003, { bank }) end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 32,
            switch = function(bank) return 0x6000, { 8 * bank, 8 * bank + 4, 8 * bank + 6 } end,
        },
    },
    {
        number = 112, name = "Namco 108 clone (112)", maker = "NTDEC", mirroring = "mapper",
        probe = { order = 210, chr = "rom", test = r0_at_a000_probe },
        prg = {
            window = 0x8000, size = 0x2000, banks = 256, least = 4,
            select = function(bank)
                device.set("112 register", 0x8000, { 0 })
                device.set("112 r0", 0xA000, { bank })
            end,
        },
        chr = {
            window = 0x0000, size = 0x0800, banks = 128,
            select = function(bank)
                device.set("112 register", 0x8000, { 2 })
                device.set("112 r2", 0xA000, { 2 * bank })
            end,
        },
    },
}
