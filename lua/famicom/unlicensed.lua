-- Unlicensed boards whose makers have no family of their own here: the
-- multicarts built from discrete logic, the boards built on the Color Dreams
-- latch, Racermate's, and MMC3-like chips of other makers. See dump_famicom
-- for the form.

local device = require "dump_device"
local read = require "dump_read"
local crc32 = require "dump_crc32"
local latch = require "famicom.latch"
local mmc3 = require("famicom.nintendo").mmc3

-- dump_famicom loads this module while it loads itself.
local function famicom() return require "dump_famicom" end

-- Unlicensed multicarts built from discrete logic. Each dump reads every
-- outer bank the board reaches.
--   41  Caltron 6-in-1: a write to 0x6000-0x67FF latches its address: bits
--       0-2 the 32 KiB PRG bank, 3-4 the 32 KiB CHR half; the 8 KiB CHR bank
--       inside it is a latch with bus conflicts at 0x8000-0xFFFF, written
--       only while PRG bank 4-7 is in (bit 2 of the address).
--   104 Pegasus 5 in 1: 0x8000-0xBFFF bits 0-2 the 256 KiB game (bit 3
--       would lock it: never set), 0xC000-0xFFFF the 16 KiB bank inside it
--       at 0x8000. The games are read one after another while each shows
--       a ROM of its own (the board has five).
--   113 HES NTD-8: one register at 0x4100: bits 3-5 the 32 KiB PRG bank,
--       bits 0-2 and 6 the 8 KiB CHR bank.
--   228 Action 52: a write to 0x8000-0xFFFF latches its address: bits
--       11-12 the 512 KiB PRG chip, 6-10 the 16 KiB bank in it (bit 5
--       clear: two banks, 32 KiB), bits 0-3 the upper four bits of the
--       8 KiB CHR bank, whose lower two are the written value's bits 0-1.
--       Each chip is read while it shows a ROM of its own (Action 52 has
--       no chip 2).
--   290 Asder 20-in-1: a write to 0x8000-0xFFFF latches its address: bits
--       11-14 the 32 KiB PRG bank (bit 7 clear), bits 0-2 and 8-9 the 8 KiB
--       CHR bank.

local FIXED_CHR = latch.FIXED_CHR

-- A register that latches the address written to: the written value is
-- what the board's other bits take (0 where none do).
local function latch_address(address, value)
    device.set("address latch", address, { value or 0 })
end

-- Caltron ---------------------------------------------------------------------

local CALTRON_OUTER, CALTRON_INNER_ON = 0x6000, 0x04

local caltron = {
    number = 41, name = "Caltron 6-in-1", maker = "Caltron", mirroring = "mapper",
    prg = {
        window = 0x8000, size = 0x8000, banks = 8, check = 1,
        select = function(bank) device.set("caltron outer", CALTRON_OUTER + bank, { 0 }) end,
    },
    chr = {
        window = 0x0000, size = 0x2000, banks = 16,
        select = function(bank, board)
            device.set("caltron outer", CALTRON_OUTER + 8 * math.floor(bank / 4) + CALTRON_INNER_ON, { 0 })
            -- The inner register takes writes only through PRG bank 4, in
            -- view now: its bytes are read once for the bus conflicts.
            board.bank_4 = board.bank_4 or famicom().fixed_rom("PRG ROM bank 4 (32 KiB at 8000)", 0x8000, 0x8000)
            famicom().conflict_free_write(board, 0x8000, board.bank_4, bank % 4)
        end,
    },
}

-- The address written to 0x6000-0x67FF is the outer register: 0x6001
-- brings PRG bank 1 in where 0x6000 brought bank 0, the same value both
-- times, so that a register there that takes the value (Jaleco's, the
-- Rumble Station's, an MMC3 multicart's) sees no change.
local function caltron_probe(p)
    local moved = p.moves({ 0x8000, 0xC000 }, { { 0x6000, { 0 } } }, { { 0x6001, { 0 } } })
    if moved[0x8000] and moved[0xC000] then
        return { board = 41, evidence = "a write to 6001 switches 32 KiB: the address is latched at 6000" }
    end
end

caltron.probe = { order = 27, chr = "rom", test = caltron_probe }

-- Pegasus 5 in 1 ---------------------------------------------------------------

local PEGASUS_GAMES = 8

local function pegasus_game(game)
    return {
        name = string.format("game %d", game),
        window = 0x8000, size = 0x4000, banks = 16,
        select = function(bank)
            device.set("pegasus outer", 0x8000, { game })
            device.set("pegasus inner", 0xC000, { bank })
        end,
    }
end

-- A write with bit 3 set to 0x8000-0xBFFF locks the game register until
-- the power goes, and later probes (and the screen) write such values: so
-- the board is looked for before the screen, on boards with CHR RAM. The
-- second game (0x8000 = 1, bit 3 clear) moves the fixed bank at 0xC000
-- with the bank at 0x8000. Each command ends in a 0 at 0xC000, so that a
-- board with one register there ends it the same, and begins with 0x80
-- at 0x8000, which empties an MMC1's shift register. With one game (256
-- KiB) nothing tells it from UxROM.
local function pegasus_probe(p)
    local moved = p.moves({ 0x8000, 0xC000 }, { { 0x8000, { 0x80 } }, { 0x8000, { 0 } }, { 0xC000, { 0 } } },
        { { 0x8000, { 0x80 } }, { 0x8000, { 1 } }, { 0xC000, { 0 } } })
    if moved[0x8000] and moved[0xC000] then
        return { board = 104, evidence = "0x8000 switches the 256 KiB game: the fixed bank at C000 moves with 8000" }
    end
end

local pegasus_more = {}
for game = 1, PEGASUS_GAMES - 1 do pegasus_more[game] = pegasus_game(game) end

-- HES NTD-8 ---------------------------------------------------------------------

-- Before NINA-03/06's probe: the bits only NTD-8 has (PRG bits 4-5, CHR
-- bit 6) move banks only past NINA-06's 64 KiB; below that the two read
-- alike (NINA-06's probe names both).
local function hes_probe(p)
    local moved = p.moves({ 0x8000, 0x0000 }, { { 0x4100, { 0x00 } } }, { { 0x4100, { 0x70 } } })
    if moved[0x8000] or moved[0x0000] then
        return { board = 113, evidence = "bits 4-6 of 0x4100 switch banks" }
    end
end

local hes_prg, hes_chr = latch.register(0x4100, 0x38, latch.shift(3), 8, 0x47, function(bank)
    return bank % 8 + math.floor(bank / 8) * 0x40
end, 16)

-- Action 52 ----------------------------------------------------------------------

local ACTIVE_CHIPS = 4

local function active_chip(chip)
    return {
        name = string.format("chip %d", chip),
        window = 0x8000, size = 0x8000, banks = 16, check = 1,
        select = function(bank) latch_address(0x8000 + chip * 0x800 + bank * 0x80) end,
    }
end

local active_more = {}
for chip = 1, ACTIVE_CHIPS - 1 do active_more[chip] = active_chip(chip) end

-- Asder 20-in-1 -------------------------------------------------------------------

local asder = {
    number = 290, name = "Asder 20-in-1", maker = "Asder", boards = { "BMC-NTD-03", "NTD-03" }, mirroring = "mapper",
    prg = {
        window = 0x8000, size = 0x8000, banks = 16, check = 1,
        select = function(bank) latch_address(0x8000 + bank * 0x800) end,
    },
    chr = {
        window = 0x0000, size = 0x2000, banks = 32,
        select = function(bank) latch_address(0x8000 + math.floor(bank / 8) * 0x100 + bank % 8) end,
    },
}

-- The multicarts that latch the address written to. A 0 goes in at each
-- address, which a latch with bus conflicts takes as bank 0 every time;
-- after the latch boards' probe, as Death Race's ROM wins bit 0.
-- A7 set: on Action 52 the next 32 KiB bank (both halves move); on the
-- Asder board the 16 KiB mode, which leaves 0x8000 and brings bank 0 to
-- 0xC000. A11 then switches the Asder's 32 KiB bank. The first write goes
-- alone, which keeps the probe out of the screen (see dump_identify):
-- its writes to 0x8000 would hide other boards' moves there.
local function address_latch_probe(p)
    p.send(0x8000, { 0 })
    -- 0xC000 moves on both: one slot looked at, on the many cartridges
    -- that come this far with nothing switched.
    if not p.moves({ 0xC000 }, {}, { { 0x8080, { 0 } } })[0xC000] then return nil end
    local moved = p.moves({ 0x8000, 0xC000 }, { { 0x8000, { 0 } } }, { { 0x8080, { 0 } } })
    if moved[0x8000] and moved[0xC000] then
        return { board = 228, evidence = "a write to 8080 switches 32 KiB: the address is latched" }
    end
    if not moved[0xC000] or moved[0x8000] then return nil end
    moved = p.moves({ 0x8000, 0xC000 }, { { 0x8000, { 0 } } }, { { 0x8800, { 0 } } })
    if moved[0x8000] and moved[0xC000] then
        return { board = 290, evidence = "writes to 8080 and 8800 switch 16 and 32 KiB: the address is latched" }
    end
end

-- Boards built on the Color Dreams latch (mapper 11: bits 0-1 the 32 KiB PRG
-- bank, bits 4-7 the 8 KiB CHR bank, bus conflicts).
--   144 Death Race: a resistor lets the ROM's bit 0 win every write, so a
--       value goes in only where the ROM's byte has its bit 0 as well.
--   46  Rumble Station: an outer register at 0x6000-0x7FFF, bits 0-3 the
--       upper bits of the 32 KiB PRG bank and 4-7 those of the 8 KiB CHR
--       bank; the latch keeps bit 0 of the PRG bank and bits 4-6 of the CHR
--       bank. Written as a latch with bus conflicts: whether the board has
--       them is not known, and a write that lets the value through works
--       either way.

local function bit_0_wins(byte, value) return fd_AND(byte, fd_OR(value, 1)) == value end

local death_race_prg, death_race_chr = latch.switched(0x03, latch.shift(0), 4, 0xF0, latch.shift(4), 16, bit_0_wins)

local color_dreams_banks = latch.banks(function(v) return { p = v % 4, q = v % 4, c = math.floor(v / 16) } end)

-- Color Dreams' banks for what Death Race's latch takes from a value
-- written over a ROM byte: the byte's bit 0, the value's other bits.
local function death_race_trial(value, where, state, byte)
    if byte then value = fd_AND(byte, fd_OR(value, 1)) end
    return color_dreams_banks(value, where, state)
end

-- Rumble Station's outer register holds both memories' upper bits: a switch
-- of one keeps the other's.
local outer = { prg = 0, chr = 0 }

local function set_outer(which, value)
    outer[which] = value
    device.set("rumble outer", 0x6000, { outer.prg + outer.chr })
end

-- The outer register's PRG bits, written at 0x6000 with an MMC3's RAM off
-- (47's outer register at 0x6000 takes writes only while it is on): the
-- whole 32 KiB moves, past the first 64 KiB. Below that the board reads
-- as Color Dreams (the latch trials name both).
local function rumble_probe(p)
    local moved = p.moves({ 0x8000, 0xC000 }, { { 0xA001, { 0 } }, { 0x6000, { 0 } } }, { { 0x6000, { 1 } } })
    if moved[0x8000] and moved[0xC000] then
        return { board = 46, evidence = "0x6000 switches 32 KiB past the first 64 KiB" }
    end
end

local rumble_prg, rumble_chr = latch.switched(0x01, function(bank) return bank % 2 end, 32,
    0x70, function(bank) return bank % 8 * 0x10 end, 128)
rumble_prg.outer = function(bank) set_outer("prg", math.floor(bank / 2)) end
rumble_chr.outer = function(bank) set_outer("chr", math.floor(bank / 8) * 0x10) end

-- Racermate's board (mapper 168).
-- 0x8000-0xBFFF: bits 6-7 the 16 KiB PRG bank at 0x8000 (the last fixed at
-- 0xC000), bits 0-3 the 4 KiB CHR RAM bank at 0x1000. Of its 64 KiB of CHR
-- RAM, banks 8-15 keep the rider's data on a battery; they answer only
-- after bit 2 of a write to 0xC000-0xFFFF went from 1 to 0 (the board's
-- firmware writes 0xFF to 0xF080, then 0 to 0xF000, for the boards that
-- use A7 instead). sram.lua backs them up.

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

-- Boards built on MMC3-like chips of other makers.
--   189 Thunder Warrior and others: an MMC3 whose PRG comes from a register
--       at 0x4120-0x7FFF instead, a 32 KiB bank in either half of the byte
--       (boards look at one half or at both ORed: the dump writes the bank
--       into both). CHR as on the MMC3.
--   176 8025 (the enhanced MMC3 of multicarts and Chinese games): 0x5FF0
--       the mode, 0x5FF1 the PRG base, 0x5FF2 the CHR base (answering at
--       these addresses whatever the board's solder pad picks). The dump
--       sets the NROM-256 PRG mode (0x5FF1 bits 1-6 the 32 KiB bank) and
--       takes CHR A10-A12 from the PPU (0x5FF2 the 8 KiB bank). Submapper
--       0 (bit 5 clear: CHR ROM on boards that carry RAM beside it) and 1
--       (FK23C: bit 5 set, else the CNROM latch moves the CHR).
--   268 AA6023 (COOLBOY, MINDKIDS): six outer registers at 0x6000
--       (submapper 0) or 0x5000 (submapper 1); the dump sets their GNROM
--       mode (0x?003 bit 4): 32 KiB PRG banks from the offset bits of
--       registers 0, 1 and 3, 8 KiB CHR banks from register 2 (the mask
--       bits all on), register 0 bit 3 and bits 4-5. A bare 268 finds its
--       registers by switching the PRG bank through each address.

local MMC3_RAM = {
    on = function() device.set("ram", 0xA001, { 0x80 }) end,
    off = function() device.set("ram", 0xA001, { 0x00 }) end,
}

-- 8025 -----------------------------------------------------------------------------

local NROM_256, CHR_FROM_PPU, FK23C_NROM_CHR = 0x04, 0x40, 0x20

-- Probes (see dump_identify) for the MMC3-like chips with registers below
-- 0x8000. They run before MMC5's, whose writes to 0x5100-0x5117 reach the
-- registers of 189 and 176 too.

-- 189's PRG register answers at 0x4120-0x7FFF; of the other boards there
-- only NINA-06's kin (NTD-8) switch the PRG, and they move the CHR with it.
local function prg_4120_probe(p)
    local moved = p.moves({ 0x8000, 0x0000 }, { { 0x4120, { 0x00 } } }, { { 0x4120, { 0x22 } } })
    if moved[0x8000] and not moved[0x0000] then
        return { board = 189, evidence = "0x4120 switches 32 KiB at 8000; the CHR stays" }
    end
end

-- The 8025's registers answer where A12 and the one address bit the
-- board's solder pad picks (A4-A11) are set. 0x57F0 and 0x5BF0 between
-- them reach every pad setting and stay clear of MMC5's ExRAM
-- (0x5C00-0x5FFF). Nothing goes to 0x5xx3 and no bit 7 to 0x5xx2: on
-- AA6023 boards (registers at 0x5000, the same offsets) those lock
-- registers until the power goes.
local K8025_PORTS = { 0x57F0, 0x5BF0 }

-- One run of values to each of bases, for a register whose address the
-- probe cannot know: the same write goes to every place it may be.
local function to_each(bases, values)
    local runs = {}
    for i, base in ipairs(bases) do runs[i] = { base, values } end
    return runs
end

-- NROM-256 mode, the PRG base switched from 32 KiB bank 0 to 1: both
-- halves move (the boards that take these writes as a latch at 0x4100
-- switch CHR only). Then FK23C's CNROM latch: with mode bit 5 clear, a
-- write to 0xC000 (MMC3's IRQ latch) switches its CHR.
local function k8025_probe(p, facts)
    local mode = NROM_256 + CHR_FROM_PPU
    local moved = p.moves({ 0x8000, 0xC000 }, to_each(K8025_PORTS, { mode, 0 }), to_each(K8025_PORTS, { mode, 2 }))
    if not (moved[0x8000] and moved[0xC000]) then return nil end
    if facts.chr_is_rom then
        p.runs(to_each(K8025_PORTS, { mode, 0, 0 }))
        moved = p.moves({ 0x0000 }, { { 0xC000, { 0 } } }, { { 0xC000, { 1 } } })
        if moved[0x0000] then return { board = "FK23C", evidence = "0x5xx1 switches 32 KiB; a CNROM latch at C000" } end
    end
    return { board = "LP-8002KB", evidence = "0x5xx1 switches 32 KiB at 8000" }
end

local function k8025(submapper, name, mode, names)
    local function set_mode() device.set("8025 mode", 0x5FF0, { mode }) end
    return {
        number = 176, submapper = submapper, name = name, maker = "Other", boards = names, mirroring = "mapper",
        found_as = { 4, 5 },
        probe = submapper == 0 and { order = 8, test = k8025_probe } or nil,
        prg = {
            window = 0x8000, size = 0x8000, banks = 64, check = 1,
            select = function(bank)
                set_mode()
                device.set("8025 prg", 0x5FF1, { 2 * bank })
            end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 256,
            select = function(bank)
                set_mode()
                device.set("8025 chr", 0x5FF2, { bank })
            end,
        },
        ram = MMC3_RAM,
    }
end

-- AA6023 ----------------------------------------------------------------------------

local GNROM_MODE, PRG_A17_OFFSET, PRG_A18_OFFSET, PRG_32K = 0x10, 0x40, 0x80, 0x02
local CHR_A17_ALTERNATE, CHR_MASK_ALL = 0x80, 0x70

local function bit(value, n) return math.floor(value / 2 ^ n) % 2 end

-- The four registers of 32 KiB PRG bank n in GNROM mode.
local function aa6023_prg(n)
    local r0 = PRG_A17_OFFSET + bit(n, 9) * 0x20 + bit(n, 8) * 0x10 + bit(n, 4) * 4 + bit(n, 3) * 2 + bit(n, 2)
    local r1 = PRG_A18_OFFSET + bit(n, 5) * 0x10 + bit(n, 7) * 0x08 + bit(n, 6) * 0x04 + PRG_32K
    local r3 = GNROM_MODE + bit(n, 1) * 0x08 + bit(n, 0) * 0x04
    return { r0, r1, CHR_MASK_ALL, r3 }
end

-- Of 8 KiB CHR bank n: CHR A18-A19 share register 0's bits 4-5 with PRG.
local function aa6023_chr(n)
    local r0 = CHR_A17_ALTERNATE + PRG_A17_OFFSET + bit(n, 6) * 0x20 + bit(n, 5) * 0x10 + bit(n, 4) * 0x08
    return { r0, PRG_A18_OFFSET + PRG_32K, CHR_MASK_ALL + n % 16, GNROM_MODE }
end

local function aa6023_base(board) return board.base or board.entry.base end

-- The registers at 0x6000 lie over the PRG RAM: it is switched off before
-- they are written, so that a save there is not written over.
local function aa6023_write(board, values)
    device.set("ram", 0xA001, { 0x00 })
    device.set("aa6023", aa6023_base(board), values)
end

local function find_aa6023(board)
    local bank_0
    device.set("ram", 0xA001, { 0x00 })
    for _, base in ipairs({ 0x5000, 0x6000 }) do
        device.write(base, aa6023_prg(0))
        bank_0 = bank_0 or read.at("PRG bank 0 (register test)", 0x8000, 0x400)
        device.write(base, aa6023_prg(1))
        local shown = read.at(string.format("PRG bank 1 through %04X", base), 0x8000, 0x400)
        device.write(base, aa6023_prg(0))
        if shown ~= bank_0 then
            device.forget()
            board.base = base
            board.submapper = base == 0x5000 and 1 or 0
            board.report[#board.report + 1] = { "Registers", string.format("at %04X (submapper %d)", base,
                board.submapper) }
            return
        end
    end
    read.stop("Neither 0x5000 nor 0x6000 switches the PRG bank: this is not a mapper 268 board, or its PRG ROM" ..
        " is 32 KiB.\nAnswer COOLBOY (registers at 0x6000) or MINDKIDS (0x5000) to name it.")
end

-- The MMC3 multicarts' outer register at 0x6000-0x7FFF, which takes writes
-- only while the MMC3's RAM is on and writable: 5 moves the PRG on both
-- (47: bit 0 the 128 KiB block; 37: bit 2 the upper 128 KiB), 1 on 47
-- alone. The bytes read at 0x6000 with the RAM off are put back first, with
-- it still off, so that the RAM's own byte is read and put back after.
-- With one block (47 at 128 KiB) nothing moves: it reads as an MMC3, and
-- the MMC3's probe names 47 among its candidates unless the byte written
-- stayed at 0x6000 (PRG RAM, which 47 has none of).
local function mmc3_multicart(p, facts)
    p.put_back()
    p.send(0xA001, { 0x80 })
    local moved = p.moves({ 0x8000, 0x6000 }, { { 0x6000, { 0 } } }, { { 0x6000, { 5 } } })
    if not moved[0x8000] then
        facts.mmc3_ram = moved[0x6000]
        return nil
    end
    if p.moves({ 0x8000 }, { { 0x6000, { 0 } } }, { { 0x6000, { 1 } } })[0x8000] then
        return { board = 47, evidence = "MMC3 registers, and 0x6000 bit 0 switches the 128 KiB block" }
    end
    return { board = 37, evidence = "MMC3 registers, and 0x6000 bit 2 switches the upper 128 KiB" }
end

-- The MMC3's R6 first (an AA6023 is one), then register 0 at 0x5000 and at
-- 0x6000 with the MMC3's PRG RAM off: the AA6023 takes its registers
-- whatever the RAM does, the MMC3 multicarts with an outer register there
-- (47, 37) only with the RAM on, and a save there is not written. Bit 6
-- set takes PRG A17 from bit 0, which moves every PRG window at once.
-- Nothing goes to register 3 or 2, whose bit 7 locks them.
-- facts.mmc3_r6 tells the MMC3's probe, which comes next, that R6 moved
-- as its own first look would show.
local function aa6023_probe(p, facts)
    local moved = p.moves({ 0x8000, 0xA000 }, { { 0x8000, { 6, 1, 0 } } }, { { 0x8000, { 6, 2, 0 } } })
    if not (moved[0x8000] and not moved[0xA000]) then return nil end
    facts.mmc3_r6 = true
    p.send(0xA001, { 0x00 })
    -- Both addresses at once first: the MMC3s that come here are mostly
    -- plain ones.
    moved = p.moves({ 0x8000, 0xC000 }, to_each({ 0x5000, 0x6000 }, { PRG_A17_OFFSET }),
        to_each({ 0x5000, 0x6000 }, { PRG_A17_OFFSET + 1 }))
    if not (moved[0x8000] and moved[0xC000]) then return mmc3_multicart(p, facts) end
    moved = p.moves({ 0x8000 }, to_each({ 0x5000 }, { PRG_A17_OFFSET }), to_each({ 0x5000 }, { PRG_A17_OFFSET + 1 }))
    local base = moved[0x8000] and 0x5000 or 0x6000
    return { board = base == 0x5000 and "MINDKIDS" or "COOLBOY",
        evidence = string.format("MMC3 registers, and %04X switches the outer PRG bank", base) }
end

local function aa6023(submapper, base, name, names)
    return {
        number = 268, submapper = submapper, name = name, maker = "Other", boards = names, found_as = { 4, 5 },
        mirroring = "mapper", base = base,
        prg = {
            window = 0x8000, size = 0x8000, banks = 1024, check = 1,
            select = function(bank, board) aa6023_write(board, aa6023_prg(bank)) end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 128,
            select = function(bank, board) aa6023_write(board, aa6023_chr(bank)) end,
        },
        chips = not base and { "AA6023", "SMD132", "SMD133" } or nil,
        probe = not base and { order = 129, test = aa6023_probe } or nil,
        before = not base and find_aa6023 or nil,
        ram = MMC3_RAM,
    }
end

return {
    caltron,
    {
        number = 104, name = "Pegasus 5 in 1", maker = "Pegasus", boards = { "PEGASUS 5 IN 1" },
        not_probed = "a write with bit 3 set to 0x8000-0xBFFF locks its game register",
        probe = { order = 1, chr = "ram", test = pegasus_probe, before_screen = true },
        prg = pegasus_game(0), more_prg = pegasus_more, chr = FIXED_CHR,
    },
    {
        number = 113, name = "HES NTD-8", maker = "HES", boards = { "NTD-8" }, mirroring = "mapper", found_as = { 79 },
        probe = { order = 19, chr = "rom", test = hes_probe },
        prg = hes_prg, chr = hes_chr,
    },
    {
        number = 228, name = "Action 52", maker = "Active Enterprises", mirroring = "mapper",
        probe = { order = 310, chr = "rom", test = address_latch_probe },
        prg = active_chip(0), more_prg = active_more,
        chr = {
            window = 0x0000, size = 0x2000, banks = 64,
            select = function(bank) latch_address(0x8000 + math.floor(bank / 4), bank % 4) end,
        },
    },
    asder,
    -- Both read as Color Dreams to the latch trials where they write values
    -- the ROM holds (144), or within the first 64 KiB (46); Color Dreams'
    -- refine tells Death Race.
    { number = 144, name = "Death Race", maker = "Color Dreams", found_as = { 11, 16 }, prg = death_race_prg,
        chr = death_race_chr, trial = death_race_trial },
    { number = 46, name = "Rumble Station", maker = "Color Dreams", found_as = { 11, 80 }, prg = rumble_prg,
        chr = rumble_chr, probe = { order = 28, chr = "rom", test = rumble_probe },
        trial = latch.banks(function(v) return { p = v % 2, q = v % 2, c = math.floor(v / 16) % 8 } end) },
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
    {
        number = 189, name = "MMC3 (PRG at 4120)", maker = "Other", mirroring = "mapper", found_as = { 4, 5 },
        probe = { order = 7, chr = "rom", test = prg_4120_probe },
        prg = {
            window = 0x8000, size = 0x8000, banks = 16, check = 1,
            select = function(bank) device.set("prg 4120", 0x4120, { bank * 0x11 }) end,
        },
        chr = mmc3.chr(32),
    },
    k8025(0, "8025", NROM_256 + CHR_FROM_PPU, { "LP-8002KB", "SFC-12B", "BMC-Super24in1SC03" }),
    k8025(1, "8025 (FK23C)", NROM_256 + CHR_FROM_PPU + FK23C_NROM_CHR, { "FK23C", "BMC-FK23C", "BMC-FK23CA" }),
    aa6023(0, nil, "AA6023"),
    aa6023(0, 0x6000, "AA6023 (COOLBOY)", { "COOLBOY", "KT-008" }),
    aa6023(1, 0x5000, "AA6023 (MINDKIDS)", { "MINDKIDS" }),
}
