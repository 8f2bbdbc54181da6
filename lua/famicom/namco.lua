-- Namco's boards. See dump_famicom for the form.

local device = require "dump_device"
local read = require "dump_read"
local mmc3 = require("famicom.nintendo").mmc3

-- The Namco 108 family (mapper 206: Namco 108/109/118/119, Nintendo's
-- DxROM) and the Namco boards that rewire it. The registers are the MMC3's
-- R0-R7 at 0x8000/0x8001 (and every address that matches them in A15, A14,
-- A13 and A0), without PRG mode, CHR inversion or RAM: PRG up to 128 KiB,
-- CHR up to 64 KiB.
--   76  NAMCOT-3446: R2-R5 become four 2 KiB CHR banks, 128 KiB of CHR.
--   88  NAMCOT-3443/3433: CHR A16 follows PPU A12, so 0x0000-0x0FFF (R0,
--       R1) shows the first 64 KiB and 0x1000-0x1FFF (R2-R5) the second.
--   95  NAMCOT-3425: CHR A15 drives the nametable line.
--   154 NAMCOT-3453: mapper 88 with bit 6 of every write picking the
--       nametable; the dump's values keep it clear.

local N108_PRG = mmc3.prg(8)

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

-- Namco's mapper chips with eight 1 KiB CHR registers at 0x8000-0xBFFF
-- (one per 0x800) and 8 KiB PRG registers at 0xE000, 0xE800 and 0xF000.
--   19  Namco 163 (and 129): CHR bank values 0xE0-0xFF show the console's
--       nametable RAM unless 0xE800 bits 6 and 7 say ROM, so the dump sets
--       them. 0xF800 is the write protect of the 8 KiB PRG RAM (0x40: all
--       writable) and also the address port of the chip's own 128 bytes
--       (bit 7: the address counts up), read and written through 0x4800;
--       some games keep their save there.
--   210 Namco 175 and 340: the same registers without the nametable RAM;
--       the 175 boards' 2 KiB of RAM (mirrored over 0x6000-0x7FFF) is
--       switched on by 0xC000 bit 0.

-- extra: bits 0xE000 holds beside the bank (163: 0x40, sound off).
local function n163_prg(extra)
    return {
        window = 0x8000, size = 0x2000, banks = 64, least = 4,
        select = function(bank) device.set("namco e000", 0xE000, { extra + bank }) end,
    }
end

-- With its sound on, the 163 writes each playing channel's phase back into
-- its RAM (0x79, 0x7B, 0x7D for channel 8, and so on down), over what a game
-- saved there: every write to 0xE000 keeps bit 6, sound off, and the first
-- thing done to the board is to switch it off.
local SOUND_OFF = 0x40

local function n163_chr(before)
    return {
        window = 0x0000, size = 0x2000, banks = 32,
        select = function(bank)
            if before then before() end
            for i = 0, 7 do device.set("namco chr " .. i, 0x8000 + 0x800 * i, { 8 * bank + i }) end
        end,
    }
end

local CHIP_RAM = 128

-- The 163's IRQ counter reads back at 0x5000 and 0x5800 (read only here;
-- its RAM port at 0x4800 is never touched). Counting stays off while
-- 0x5800 bit 7 is clear. Two values written and read back rule out an
-- open bus, whatever it shows.
local function n163_probe(p)
    for _, value in ipairs({ 0x35, 0x6C }) do
        p.send(0x5800, { 0x00 })
        p.send(0x5000, { value })
        local seen = p.look(0x5000, 1)
        if tonumber(seen, 16) ~= value then
            p.no_sound_ram = true
            return nil
        end
    end
    return { board = 19, evidence = "its IRQ counter reads back at 5000" }
end

-- Namco 175 and 340: 0xE800 the 8 KiB bank at 0xA000 (the 163 is found
-- before).
local function n175_probe(p)
    local moved = p.moves({ 0x8000, 0xA000 }, { { 0xE800, { 1 } } }, { { 0xE800, { 2 } } })
    if moved[0xA000] and not moved[0x8000] then
        return { board = 210, evidence = "0xE800 switches the bank at A000" }
    end
end

-- The address port to 0 with counting on. Sent every time: each byte
-- moves the counter, so what the register was last sent says nothing.
local function chip_address()
    device.write(0xF800, { 0x80 })
    device.forget()
end

local function n175(submapper, name, names, probe, before)
    return {
        number = 210, submapper = submapper, name = name, maker = "Namco", chips = names,
        mirroring = submapper == 2 and "mapper" or nil,
        probe = probe and { order = 190, chr = "rom", test = probe } or nil,
        prg = n163_prg(0), chr = n163_chr(), before = before,
        ram = submapper ~= 2 and {
            size = 0x800,
            on = function() device.set("n175 ram", 0xC000, { 0x01 }) end,
            off = function() device.set("n175 ram", 0xC000, { 0x00 }) end,
        } or nil,
    }
end

return {
    { number = 206, name = "Namco 108", maker = "Namco",
        chips = { "Namco 108", "Namco 109", "Namco 118", "Namco 119", "Namcot 108", "Namcot 109", "Namcot 118",
            "Namcot 119" },
        boards = { "DEROM", "DE1ROM", "DRROM", "DxROM" },
        prg = N108_PRG, chr = mmc3.chr(8) },
    { number = 76, name = "NAMCOT-3446", maker = "Namco", boards = { "NAMCOT-3446" },
        prg = N108_PRG, chr = NAMCOT_3446_CHR },
    { number = 88, name = "NAMCOT-3443", maker = "Namco", boards = { "NAMCOT-3443", "NAMCOT-3433" },
        prg = N108_PRG, chr = SPLIT_CHR },
    { number = 95, name = "NAMCOT-3425", maker = "Namco", boards = { "NAMCOT-3425" }, mirroring = "mapper",
        prg = N108_PRG, chr = mmc3.chr(8) },
    { number = 154, name = "NAMCOT-3453", maker = "Namco", boards = { "NAMCOT-3453" }, mirroring = "mapper",
        prg = N108_PRG, chr = SPLIT_CHR },
    {
        number = 19, name = "Namco 163", maker = "Namco", mirroring = "mapper",
        -- Before the other probes are screened together: until it has ruled
        -- the 163 out, no write to 0xE000-0xE7FF may clear bit 6.
        probe = { order = 70, chr = "rom", test = n163_probe, before_screen = true },
        chips = { "Namco 163", "163", "N163", "Namco 129", "129", "Namcot 163" },
        prg = n163_prg(SOUND_OFF),
        chr = n163_chr(function() device.set("n163 e800", 0xE800, { 0xC0 }) end),
        ram = {
            on = function()
                device.set("namco e000", 0xE000, { SOUND_OFF })
                device.set("n163 f800", 0xF800, { 0x40 })
            end,
            off = function() device.set("n163 f800", 0xF800, { 0x00 }) end,
            chip = {
                size = CHIP_RAM, what = "Namco 163 RAM",
                read = function()
                    return read.block("Namco 163 RAM", CHIP_RAM, function()
                        chip_address()
                        return 0x4800
                    end)
                end,
                write = function(hex)
                    chip_address()
                    device.write(0x4800, hex)
                end,
            },
        },
    },
    n175(0, "Namco 175/340", {}, n175_probe, function(board, facts)
        -- Only the 175 has RAM; a board without it may be either.
        if facts.prg_ram then
            board.submapper = 1
            board.report[#board.report + 1] = { "Registers", "Namco 175: its RAM answers (submapper 1)" }
        end
    end),
    n175(1, "Namco 175", { "Namco 175", "175" }),
    n175(2, "Namco 340", { "Namco 340", "340" }),
}
