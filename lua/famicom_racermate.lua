-- Racermate's board (mapper 168). See dump_famicom for the form.
-- 0x8000-0xBFFF: bits 6-7 the 16 KiB PRG bank at 0x8000 (the last fixed at
-- 0xC000), bits 0-3 the 4 KiB CHR RAM bank at 0x1000. Of its 64 KiB of CHR
-- RAM, banks 8-15 keep the rider's data on a battery; they answer only
-- after bit 2 of a write to 0xC000-0xFFFF went from 1 to 0 (the board's
-- firmware writes 0xFF to 0xF080, then 0 to 0xF000, for the boards that
-- use A7 instead). sram.lua backs them up.

local device = require "dump_device"
local read = require "dump_read"
local crc32 = require "dump_crc32"

local BATTERY_BANKS = { first = 8, count = 8 }
local BANK = 0x1000

local function unprotect()
    device.write(0xF080, { 0xFF })
    device.write(0xF000, { 0x00 })
end

local function bank_in(bank)
    device.set("racermate", 0x8000, { bank })
end

local BATTERY_RAM = {
    size = BATTERY_BANKS.count * BANK, what = "battery CHR RAM (banks 8-15)",
    read = function(expected)
        unprotect()
        local parts = {}
        for i = 0, BATTERY_BANKS.count - 1 do
            local bank = BATTERY_BANKS.first + i
            local known = expected and expected:sub(2 * i * BANK + 1, 2 * (i + 1) * BANK)
            parts[#parts + 1] = read.block(string.format("CHR RAM bank %d", bank), BANK, function(again)
                if again then device.forget() end
                bank_in(bank)
                return BANK
            end, { known = known and function(hex) return hex == known end })
        end
        local hex = table.concat(parts)
        return hex, crc32.of(hex)
    end,
    write = function(hex)
        unprotect()
        for i = 0, BATTERY_BANKS.count - 1 do
            bank_in(BATTERY_BANKS.first + i)
            device.write(BANK, hex:sub(2 * i * BANK + 1, 2 * (i + 1) * BANK))
        end
    end,
}

return {
    {
        number = 168, name = "Racermate", maker = "Racermate",
        prg = {
            window = 0x8000, size = 0x4000, banks = 4, least = 2,
            switch = function(bank) return 0x8000, { bank * 0x40 } end,
        },
        chr = { window = 0x0000, size = 0x2000, banks = 1 },
        ram = { chip = BATTERY_RAM },
        before = function(board)
            board.battery = "32 KiB of CHR RAM on the battery: battery bit set (sram.lua backs it up)"
        end,
        header = { chr_ram = 0x8000, chr_nvram = 0x8000 },
    },
}
