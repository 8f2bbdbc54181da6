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
--   157 Datach: registers as the LZ93D50's at 0x8000, CHR RAM. The game
--       cartridge may carry an X24C01 EEPROM of its own, clocked through
--       registers 0-3 (see famicom_eeprom); the Datach unit's 24C02 and
--       barcode reader are the unit's, not the cartridge's.
--   188 Karaoke Studio: a latch with bus conflicts, bits 0-3 the 16 KiB
--       PRG bank at 0x8000, bit 4 set for the cartridge's own ROM and clear
--       for the expansion cartridge's; the last bank of its own ROM is
--       fixed at 0xC000.
--   96  Oeka Kids: a latch with bus conflicts, bits 0-1 the 32 KiB PRG
--       bank; 32 KiB of CHR RAM, banked by the PPU's nametable reads.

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

-- FCG-1/2: register 8 (the 16 KiB bank at 0x8000) at 0x6008, which no
-- other board switches PRG by. A board that answers at 0x8008 too is taken
-- as the bare 16, which looks for its EEPROM the way the dump always has.
local function fcg_probe(p)
    local moved = p.moves({ 0x8000 }, { { 0x6008, { 1 } } }, { { 0x6008, { 2 } } })
    if not moved[0x8000] then return nil end
    moved = p.moves({ 0x8000 }, { { 0x8008, { 1, 0 } } }, { { 0x8008, { 2, 0 } } })
    if moved[0x8000] then return { board = 16, evidence = "0x6008 and 0x8008 both switch the bank at 8000" } end
    return { board = "FCG-1", evidence = "0x6008 switches the bank at 8000" }
end

-- LZ93D50: register 8 at 0x8008, the run ending in a 0 at 0x8009 (the
-- mirroring) so that a latch board's bank stays put; 16 KiB move, where
-- the Taito and Jaleco chips with a register there move 8 KiB. Where the
-- ROM's bit 0 wins a latch's bus conflicts (Death Race) that 0 goes in as
-- the byte's bit 0, and 32 KiB may move: the same runs again, with the
-- fixed bank at 0xC000 looked at, which that latch moves with 0x8000.
local function lz93d50_probe(p, facts)
    local function runs(value) return { { 0x8008, { value, 0 } } } end
    local moved = p.moves({ 0x8000, 0xA000 }, runs(1), runs(2))
    if not (moved[0x8000] and moved[0xA000]) then return nil end
    moved = p.moves({ 0x8000, 0xC000 }, runs(1), runs(2))
    if not moved[0x8000] or moved[0xC000] then return nil end
    if not facts.chr_is_rom then
        -- Bit 0 of registers 0-3: 153's outer 256 KiB bank (the fixed bank
        -- moves too); on the Datach bit 3 there clocks the cartridge's
        -- EEPROM, and stays clear. Within 256 KiB the two read alike.
        moved = p.moves({ 0xC000 }, { { 0x8000, { 0, 0, 0, 0 } } }, { { 0x8000, { 1, 1, 1, 1 } } })
        if moved[0xC000] then
            return { board = 153, evidence = "0x8008 switches the 16 KiB bank at 8000; 0x8000 the outer 256 KiB" }
        end
        return { board = 157, alike = { 157, 153 }, evidence = "0x8008 switches the 16 KiB bank at 8000; CHR RAM" }
    end
    -- The serial EEPROM, told by read-only traffic.
    local chip = eeprom.identify()
    if chip == "X24C01" then return { board = 159, evidence = "0x8008 switches PRG; an X24C01 EEPROM answers" } end
    if chip == "24C02" then return { board = "LZ93D50", evidence = "0x8008 switches PRG; a 24C02 EEPROM answers" } end
    return { board = "LZ93D50", alike = { "LZ93D50", 159 }, evidence = "0x8008 switches PRG; no EEPROM answers" }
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
    local probes = { [4] = { order = 40, chr = "rom", test = fcg_probe }, [5] = { order = 110, test = lz93d50_probe } }
    return {
        number = number, submapper = submapper, name = name, maker = "Bandai", chips = names, mirroring = "mapper",
        family = (number == 159 or submapper == 5) and "LZ93D50" or nil,
        probe = number == 16 and probes[submapper] or nil,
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

-- Karaoke Studio: bit 4 of the latch picks the cartridge's own ROM.
local OWN_ROM = 0x10
local karaoke_prg = latch.fixed_last(0x1F, function(bank) return OWN_ROM + bank end, 16)
karaoke_prg.name = "own ROM"
local karaoke_expansion = {
    name = "expansion ROM", window = 0x8000, size = 0x4000, banks = 16,
    latch = function(bank, held) return latch.place(held, 0x1F, bank) end,
    conflicts = { at = 0xC000, length = 0x4000, what = "PRG ROM fixed bank (16 KiB at C000)" },
}

-- Karaoke Studio's latch, each value written where the fixed bank holds
-- it: bit 4 clear brings the expansion cartridge's ROM in (or nothing),
-- set the cartridge's own, so 0x00 and 0x10 differ at 0x8000 where a
-- UxROM of 256 KiB or less shows bank 0 twice; 0x17 then shows the last
-- bank of its own 128 KiB, the one fixed at 0xC000, which a larger UxROM,
-- Sunsoft-2's bits 4-6 and UN1ROM's 2-4 do not.
local function karaoke_probe(p)
    local function put(value)
        local at = p.holding(value, 0xFC00, 0xFFFF)
        if at then p.send(at, { value }) end
        return at
    end
    if not put(0x10) then return nil end
    local own = p.look(0x8000)
    if not put(0x00) or p.look(0x8000) == own or not put(0x17) then return nil end
    if p.look(0xBC00) == p.look(0xFC00) then
        return { board = 188, evidence = "latch bit 4 switches between two ROMs at 8000; 0x17 shows the fixed bank" }
    end
end

local DATACH_EEPROM = "X24C01 (cartridge)"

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
    bandai_board(159, 0, 0x8000, "LZ93D50 (24C01)", { "LZ93D50 24C01", "X24C01" }, 32, "X24C01"),
    { number = 70, name = "Bandai 74161", maker = "Bandai", prg = b70_prg, chr = b70_chr,
        trial = latch.banks(function(v) return { p = math.floor(v / 16), c = v % 16 } end) },
    { number = 152, name = "Bandai 74161 (one-screen)", maker = "Bandai", mirroring = "mapper",
        prg = b152_prg, chr = b152_chr,
        trial = latch.banks(function(v) return { p = math.floor(v / 16) % 8, c = v % 16 } end) },
    {
        number = 157, name = "Datach", maker = "Bandai", chips = { "Datach" }, mirroring = "mapper",
        found_as = { 153, 16 },
        prg = {
            window = 0x8000, size = 0x4000, banks = 16, least = 2,
            select = function(bank) device.set("bandai prg", 0x8008, { bank }) end,
        },
        chr = latch.FIXED_CHR,
        before = function(board) find_eeprom(board, DATACH_EEPROM) end,
        ram = { chip = eeprom.chip(DATACH_EEPROM) },
    },
    {
        number = 188, name = "Karaoke Studio", maker = "Bandai", chips = { "M60001" }, mirroring = "mapper",
        found_as = { 2, 93 },
        probe = { order = 299, chr = "ram", test = karaoke_probe },
        prg = karaoke_prg, chr = latch.FIXED_CHR, more_prg = { karaoke_expansion },
    },
    {
        number = 96, name = "Oeka Kids", maker = "Bandai", found_as = { 7, 34 },
        -- The latch trials see BNROM's PRG bits; AxROM's refine (see
        -- famicom.discrete) tells it by the CHR RAM half latch bit 2 picks.
        trial = latch.banks(function(v) return { p = v % 4, q = v % 4 } end),
        prg = {
            window = 0x8000, size = 0x8000, banks = 4, check = 1,
            latch = function(bank, held) return latch.place(held, 0x03, bank) end,
            conflicts = { at = 0x8000, length = 0x8000, switched = true, what = "PRG ROM at 8000" },
        },
        chr = latch.FIXED_CHR,
        header = { chr_ram = 0x8000 },
    },
}
