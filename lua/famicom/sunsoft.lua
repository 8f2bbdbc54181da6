-- Sunsoft's boards. See dump_famicom for the form.
--   184 Sunsoft-1: 0x6000 bits 0-2 the 4 KiB CHR bank at 0x0000 (bits 4-6
--       the one at 0x1000); 32 KiB of PRG unbanked.
--   89  Sunsoft-2 (Sunsoft-3 board): a latch with bus conflicts, bits 4-6
--       the 16 KiB PRG bank at 0x8000, bits 0-2 and 7 the 8 KiB CHR bank.
--   93  Sunsoft-2 (Sunsoft-3R board): bits 4-6 the PRG bank, bit 0 the CHR
--       RAM's enable; CHR RAM.
--   67  Sunsoft-3: 0x8800, 0x9800, 0xA800, 0xB800 the 2 KiB CHR banks,
--       0xF800 the 16 KiB PRG bank at 0x8000.
--   68  Sunsoft-4: 0x8000-0xB000 the 2 KiB CHR banks, 0xF000 bits 0-3 the
--       16 KiB PRG bank and bit 4 the PRG RAM.
--   69  FME-7, 5A, 5B: 0x8000 picks a command, 0xA000 takes its value: 0-7
--       the 1 KiB CHR banks, 8 what shows at 0x6000 (0xC0: the PRG RAM), 9
--       the 8 KiB PRG bank at 0x8000. A run from 0x9FFF sends both.

local device = require "dump_device"
local latch = require "famicom.latch"

local function sunsoft2_prg_bits(bank) return bank * 16 end


local s2_prg, s2_chr = latch.fixed_last(0x70, sunsoft2_prg_bits, 8, 0x87, function(bank)
    return bank % 8 + (bank >= 8 and 0x80 or 0)
end, 16)

-- Bit 0 set in every PRG switch keeps the CHR RAM on.
local s3r_prg = latch.fixed_last(0x71, function(bank) return bank * 16 + 1 end, 8)

local function two_kib_chr(first, step, banks)
    return {
        window = 0x0000, size = 0x2000, banks = banks,
        select = function(bank)
            for i = 0, 3 do device.set("sunsoft chr " .. i, first + step * i, { 4 * bank + i }) end
        end,
    }
end

local function fme7(command, value)
    device.set("fme7 " .. command, 0x9FFF, { command, value })
end

return {
    {
        number = 184, name = "Sunsoft-1", maker = "Sunsoft", chips = { "Sunsoft-1" },
        -- 0x6000 bits 0-2 the 4 KiB bank at 0x0000 alone.
        probe = { order = 45, chr = "rom", test = function(p)
            local moved = p.moves({ 0x0000, 0x1000 }, { { 0x6000, { 0x00 } } }, { { 0x6000, { 0x01 } } })
            if moved[0x0000] and not moved[0x1000] then
                return { board = 184, evidence = "0x6000 switches the 4 KiB CHR bank at 0000" }
            end
        end },
        prg = latch.FIXED_PRG,
        chr = { window = 0x0000, size = 0x1000, banks = 8, switch = function(bank) return 0x6000, { bank } end },
    },
    { number = 89, name = "Sunsoft-2 (89)", maker = "Sunsoft", chips = { "Sunsoft-2" }, prg = s2_prg, chr = s2_chr,
        mirroring = "mapper",
        trial = latch.banks(function(v) return { p = math.floor(v / 16) % 8, c = v % 8 + (v >= 128 and 8 or 0) } end) },
    {
        number = 93, name = "Sunsoft-2 (93)", maker = "Sunsoft", boards = { "Sunsoft-3R" },
        trial = latch.banks(function(v) return { p = math.floor(v / 16) % 8, c = "?" } end), chr_ram_switch = 0x01,
        prg = s3r_prg, chr = latch.FIXED_CHR,
        before = function(_, facts) facts.chr_is_rom = false end,
    },
    {
        number = 67, name = "Sunsoft-3", maker = "Sunsoft", chips = { "Sunsoft-3" },
            mirroring = "mapper",
        -- 0x8800 the 2 KiB CHR bank at 0x0000 on both; 0x8000 too on the
        -- Sunsoft-4 alone.
        probe = { order = 200, chr = "rom", test = function(p)
            local moved = p.moves({ 0x0000, 0x0800 }, { { 0x8800, { 1 } } }, { { 0x8800, { 2 } } })
            if not (moved[0x0000] and not moved[0x0800]) then return nil end
            moved = p.moves({ 0x0000 }, { { 0x8000, { 3 } } }, { { 0x8000, { 4 } } })
            if moved[0x0000] then return { board = 68, evidence = "0x8000 and 0x8800 switch the 2 KiB CHR bank" } end
            return { board = 67, evidence = "0x8800 switches the 2 KiB CHR bank at 0000, 0x8000 does not" }
        end },
        prg = {
            window = 0x8000, size = 0x4000, banks = 16, least = 2,
            switch = function(bank) return 0xF800, { bank } end,
        },
        chr = two_kib_chr(0x8800, 0x1000, 16),
    },
    {
        number = 68, name = "Sunsoft-4", maker = "Sunsoft", mirroring = "mapper", chips = { "Sunsoft-4" },
        -- The RAM stays on through the dump; ram_off clears the bit after.
        prg = {
            window = 0x8000, size = 0x4000, banks = 16, least = 2,
            select = function(bank) device.set("sunsoft4 prg", 0xF000, { 0x10 + bank }) end,
        },
        chr = two_kib_chr(0x8000, 0x1000, 32),
        ram = {
            on = function() device.set("sunsoft4 prg", 0xF000, { 0x10 }) end,
            off = function() device.set("sunsoft4 prg", 0xF000, { 0x00 }) end,
        },
    },
    {
        number = 69, name = "FME-7", maker = "Sunsoft", mirroring = "mapper",
        chips = { "FME-7", "5A", "5B", "Sunsoft 5A", "Sunsoft 5B" },
        boards = { "JLROM", "JSROM", "BTR" },
        -- Command 9, the 8 KiB bank at 0x8000; a latch would move 16 KiB.
        probe = { order = 180, chr = "rom", test = function(p)
            local moved = p.moves({ 0x8000, 0xA000 }, { { 0x9FFF, { 9, 1 } } }, { { 0x9FFF, { 9, 2 } } })
            if moved[0x8000] and not moved[0xA000] then
                return { board = 69, evidence = "command 9 switches the 8 KiB bank at 8000" }
            end
        end },
        prg = {
            window = 0x8000, size = 0x2000, banks = 64, least = 4,
            select = function(bank) fme7(9, bank) end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 32,
            select = function(bank)
                for i = 0, 7 do fme7(i, 8 * bank + i) end
            end,
        },
        ram = {
            on = function() fme7(8, 0xC0) end,
            off = function() fme7(8, 0x00) end,
        },
    },
}
