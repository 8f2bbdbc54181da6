-- Bandai's boards. See dump_famicom for the form.
--   16  FCG-1/FCG-2 (registers at 0x6000-0x7FFF, submapper 4) and LZ93D50
--       (0x8000-0xFFFF, submapper 5): registers 0-7 the 1 KiB CHR banks,
--       8 the 16 KiB PRG bank at 0x8000, picked by the address's low four
--       bits, so one run of eight sets 8 KiB of CHR. A bare 16 finds where
--       the registers are by switching the PRG bank through each.
--   153 LZ93D50 with 8 KiB of battery RAM (register 0xD bit 5) and CHR RAM;
--       bit 0 of registers 0-3 is the outer 256 KiB PRG bank.
--   159 LZ93D50 with a 128-byte EEPROM: registers at 0x8000.
--   70  a latch with bus conflicts: bits 4-7 the 16 KiB PRG bank, bits 0-3
--       the 8 KiB CHR bank.
--   152 the same with three PRG bits; bit 7 is the one-screen page.

local device = require "dump_device"
local read = require "dump_read"
local latch = require "famicom.latch"
local eeprom = require "famicom.eeprom"

-- Where the registers of a bare 16 answer, found by the first switch.
local bandai = {}

local function find_base()
    device.write(0x8008, { 0 })
    local bank_0 = read.at("PRG bank 0 (register test)", 0x8000, 0x400)
    for _, base in ipairs({ 0x8000, 0x6000 }) do
        device.write(base + 8, { 1 })
        local shown = read.at(string.format("PRG bank 1 through %04X", base + 8), 0x8000, 0x400)
        device.write(base + 8, { 0 })
        if shown ~= bank_0 then
            device.forget()
            return base
        end
    end
    read.stop("Neither 0x6008 nor 0x8008 switches the PRG bank: this is not a mapper 16 board, or its" ..
        " PRG ROM is 16 KiB.\nAnswer FCG-1 or LZ93D50 to name the chip.")
end

-- The header's battery bit for a board whose EEPROM answers.
local function find_eeprom(board, chip)
    if not eeprom.answers(chip) then return end
    board.battery = string.format("%s answers: battery bit set (sram.lua backs it up)", chip)
end

local function bandai_board(number, submapper, base, name, names, chr_banks, chip)
    local function where(board)
        return base or board.base
    end
    local found = not base and function(board)
        board.base = find_base()
        board.submapper = board.base == 0x8000 and 5 or 4
        board.report[#board.report + 1] = { "Registers", string.format("at %04X (%s, submapper %d)",
            board.base, board.base == 0x8000 and "LZ93D50" or "FCG-1/FCG-2", board.submapper) }
    end
    local before = found
    if chip then
        before = function(board)
            if found then found(board) end
            if where(board) == 0x8000 then find_eeprom(board, chip) end
        end
    end
    return {
        number = number, submapper = submapper, name = name, maker = "Bandai", chips = names,
        prg = {
            window = 0x8000, size = 0x4000, banks = 16, least = 2,
            select = function(bank, board) device.set("bandai prg", where(board) + 8, { bank }) end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = chr_banks,
            select = function(bank, board)
                local values = {}
                for i = 0, 7 do values[i + 1] = 8 * bank + i end
                device.set("bandai chr", where(board), values)
            end,
        },
        before = before or nil,
        ram = chip and { chip = eeprom.chip(chip) } or nil,
    }
end

local b70_prg, b70_chr = latch.fixed_last(0xF0, latch.shift(4), 16, 0x0F, latch.shift(0), 16)
local b152_prg, b152_chr = latch.fixed_last(0x70, latch.shift(4), 8, 0x0F, latch.shift(0), 16)

return {
    bandai_board(16, 0, nil, "FCG/LZ93D50", { "Bandai FCG" }, 32, "24C02"),
    bandai_board(16, 4, 0x6000, "FCG-1/FCG-2", { "FCG-1", "FCG-2", "FCG" }, 32),
    bandai_board(16, 5, 0x8000, "LZ93D50", { "LZ93D50" }, 32, "24C02"),
    {
        number = 153, name = "LZ93D50 (SRAM)", maker = "Bandai", chips = { "LZ93D50 SRAM" },
        boards = { "BA-JUMP2" },
        prg = {
            window = 0x8000, size = 0x4000, banks = 32, least = 2,
            switch = function(bank)
                local outer = math.floor(bank / 16)
                return 0x8000, { outer, outer, outer, outer, outer, outer, outer, outer, bank % 16 }
            end,
        },
        chr = latch.FIXED_CHR,
        ram = {
            on = function() device.set("bandai ram", 0x800D, { 0x20 }) end,
            off = function() device.set("bandai ram", 0x800D, { 0x00 }) end,
        },
    },
    bandai_board(159, 0, 0x8000, "LZ93D50 (24C01)", { "LZ93D50 24C01", "X24C01" }, 16, "X24C01"),
    { number = 70, name = "Bandai 74161", maker = "Bandai", prg = b70_prg, chr = b70_chr },
    { number = 152, name = "Bandai 74161 (one-screen)", maker = "Bandai", prg = b152_prg, chr = b152_chr },
}
