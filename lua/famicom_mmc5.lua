-- MMC5 (mapper 5). 0x5100-0x5101 set the PRG and CHR modes; the dump uses
-- four 8 KiB PRG banks (0x5114-0x5117, bit 7 set: ROM) and eight 1 KiB CHR
-- banks (0x5120-0x5127, the set the PPU's own reads use with 8x8 sprites),
-- so one run fills 32 KiB of PRG or 8 KiB of CHR. 0x5130 holds the CHR bank
-- bits above the eight of a register, taken by the writes after it.
-- The PRG RAM is written only while 0x5102 holds 2 and 0x5103 holds 1;
-- 0x5113 picks its 8 KiB bank: bits 0-1 the bank inside a chip, bit 2 the
-- chip. The 1 KiB ExRAM at 0x5C00 is left alone. See dump_famicom for the
-- form.

local device = require "dump_device"

local function modes()
    device.set("modes", 0x5100, { 3, 3 })
end

return {
    {
        number = 5, name = "MMC5", maker = "Nintendo", chips = { "MMC5", "MMC5A" },
        boards = { "EKROM", "ELROM", "ETROM", "EWROM", "ExROM" },
        prg = {
            window = 0x8000, size = 0x8000, banks = 32,
            select = function(bank)
                modes()
                local first = 0x80 + 4 * bank
                device.set("prg", 0x5114, { first, first + 1, first + 2, first + 3 })
            end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 128,
            select = function(bank)
                modes()
                local high, first = math.floor(bank / 32), 8 * (bank % 32)
                device.set("chr high", 0x5130, { high })
                local values = {}
                for i = 0, 7 do values[i + 1] = first + i end
                -- The high bits count only for the writes after them.
                device.set("chr", 0x5120, values, high .. ":" .. first)
            end,
        },
        -- PRG mode 3 and the bank at 0x8000 in 0x5114: no other board has a
        -- register there (NINA-03's at 0x5114 is left holding PRG bank 0).
        probe = { order = 10, test = function(p)
            local moved = p.moves({ 0x8000 }, { { 0x5100, { 3 } }, { 0x5114, { 0x80, 0x81, 0x82, 0x83 } } },
                { { 0x5114, { 0x83, 0x82, 0x81, 0x80 } } })
            if moved[0x8000] then return { board = 5, evidence = "0x5114 switches the bank at 8000" } end
        end },
        ram = {
            on = function() device.set("ram protect", 0x5102, { 2, 1 }) end,
            off = function() device.set("ram protect", 0x5102, { 0, 0 }) end,
            bank = function(bank) device.set("ram bank", 0x5113, { bank }) end,
            lines = { 1, 2, 4 },
        },
    },
}
