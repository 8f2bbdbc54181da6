-- Konami's VRC chips. See dump_famicom for the form.
--   75  VRC1: 0x8000 the 8 KiB PRG bank at 0x8000; 0xE000 and 0xF000 the
--       low four bits of the 4 KiB CHR banks at 0x0000 and 0x1000, 0x9000
--       bits 1 and 2 their fifth bit.
--   21, 22, 23, 25  VRC2 and VRC4: 0x8000 the 8 KiB PRG bank at 0x8000
--       (VRC4: at 0xC000 while 0x9002 bit 1 is set), 0xB000-0xE003 the
--       eight 1 KiB CHR banks as a low and a high half each. The boards wire
--       the chip's two register lines to different CPU address lines, so
--       the CHR registers sit at different addresses on each; the wiring is
--       found by one test (see the wiring test below). VRC4's 0x9002 bit 0
--       switches its PRG RAM on. VRC2a (22) ignores the low bit of a CHR
--       bank.
--   73  VRC3: 0xF000 the 16 KiB PRG bank at 0x8000, CHR RAM.
--   24, 26  VRC6: 0x8000 the 16 KiB PRG bank at 0x8000, 0xD000-0xE003 the
--       eight 1 KiB CHR banks (26 swaps the chip's A0 and A1), 0xB003 the
--       CHR mode (0x20: eight 1 KiB banks) and, in bit 7, the PRG RAM.
--   85  VRC7: 0x8000 the 8 KiB PRG bank at 0x8000, 0xA000-0xD0xx the CHR
--       banks in pairs, the second of each at +0x10 (VRC7a) or +0x08
--       (VRC7b); 0xE000 bit 7 the PRG RAM.
--   547 VRC5 in the QTa adapter, with its game cartridge:
--       0xD200, 0xD300, 0xD400 pick the 8 KiB PRG banks at 0x8000, 0xA000 and
--       0xC000 (the last bank of the game cartridge's ROM stays at 0xE000): bits
--       0-5 the bank, bit 6 clear for the adapter's own 128 KiB, set for the
--       game cartridge's 512 KiB. The image holds the adapter's ROM first.
--       0xD000 and 0xD100 pick the 4 KiB RAM banks at 0x6000 and 0x7000: bit 0
--       the RAM's A12, bit 3 clear for the game cartridge's battery RAM, set
--       for the adapter's own.
-- The adapter's Kanji ROM answers only to the PPU's nametable fetches,
-- which a dumper does not make: it is left out (docs/boards.md).

local latch = require "famicom.latch"
local device = require "dump_device"
local read = require "dump_read"
local console = require "dump_console"

local FIXED_CHR = { window = 0x0000, size = 0x2000, banks = 1 }

local function one_register(address, window, size, banks, least)
    return {
        window = window, size = size, banks = banks, least = least,
        switch = function(bank) return address, { bank } end,
    }
end

-- VRC1 -------------------------------------------------------------------

local vrc1_chr = {
    window = 0x0000, size = 0x2000, banks = 16,
    select = function(bank)
        -- Both 4 KiB banks of an 8 KiB bank share their fifth bit.
        local high = bank >= 8 and 0x06 or 0x00
        device.set("vrc1 high", 0x9000, { high })
        device.set("vrc1 chr0", 0xE000, { (2 * bank) % 16 })
        device.set("vrc1 chr1", 0xF000, { (2 * bank + 1) % 16 })
    end,
}

-- VRC2 and VRC4 ------------------------------------------------------------

-- The CPU address line on the chip's A0 and on its A1, as a bit value.
local WIRINGS = {
    ["VRC4a"] = { a0 = 0x02, a1 = 0x04, submapper = 1, vrc4 = true },
    ["VRC4c"] = { a0 = 0x40, a1 = 0x80, submapper = 2, vrc4 = true },
    ["VRC4b"] = { a0 = 0x02, a1 = 0x01, submapper = 1, vrc4 = true },
    ["VRC2c"] = { a0 = 0x02, a1 = 0x01, submapper = 3 },
    ["VRC4d"] = { a0 = 0x08, a1 = 0x04, submapper = 2, vrc4 = true },
    ["VRC4e"] = { a0 = 0x04, a1 = 0x08, submapper = 2, vrc4 = true },
    ["VRC4f"] = { a0 = 0x01, a1 = 0x02, submapper = 1, vrc4 = true },
    ["VRC2b"] = { a0 = 0x01, a1 = 0x02, submapper = 3 },
    ["VRC2a"] = { a0 = 0x02, a1 = 0x01, submapper = 0, halved = true },
}

-- The wirings a mapper number stands for, each with the VRC2 that shares
-- its address lines (told apart by the VRC4's PRG swap).
local CANDIDATES = {
    [21] = { { "VRC4a" }, { "VRC4c" } },
    [22] = { { "VRC2a" } },
    [23] = { { "VRC4f", "VRC2b" }, { "VRC4e" } },
    [25] = { { "VRC4b", "VRC2c" }, { "VRC4d" } },
}

-- What the board in the dumper turned out to be, found afresh by every
-- run (ram_on comes first in both scripts).
local vrc = {}

local function bit(value, line) return fd_AND(value, line) ~= 0 and 1 or 0 end

-- The run from base that leaves registers 0-3 of base holding values under
-- wiring w: every address of the run goes to the register its lines pick,
-- so each address carries that register's value and the last write to each
-- register is the right one.
local function run(w, values)
    local length = w.a0 + w.a1 + 1
    local list = {}
    for offset = 0, length - 1 do
        list[offset + 1] = values[bit(offset, w.a0) + 2 * bit(offset, w.a1) + 1]
    end
    return list
end

local function control(w) return 0x9000 + w.a1 end

-- PRG swap off, so the PRG register's bank shows at 0x8000. Sent once: the
-- same register holds the RAM switch.
local function swap_off(w)
    if w.vrc4 and not device.held("vrc control") then device.set("vrc control", control(w), { 0 }) end
end

local SLOT = 0x400

-- The wiring test, one command for every wiring at once. In each CHR group
-- (0xB000-0xE000: two 1 KiB banks, each a low and a high half) a zero goes
-- to the group's base, to every single line a wiring puts the chip's A0 or
-- A1 on, and to 0xFF, which clears all four registers whichever lines they
-- are on; then a value to one of those lines (two in the last group). Each
-- wiring loads the value into a different half, so each shows its own
-- pattern of which of the eight 1 KiB slots hold the same bank, a pattern
-- that holds however small the CHR is (a bank number past it wraps). The
-- same command sets both PRG banks to 0 and writes 2 where each wiring has
-- the VRC4's swap bit (a VRC2 takes it as mirroring): a VRC4 then shows
-- bank 0 at 0xC000, as at 0xA000; a VRC2 keeps the second-last bank there.
local WIRING_ORDER = { "VRC4a", "VRC4c", "VRC4b", "VRC2c", "VRC2a", "VRC4d", "VRC4e", "VRC4f", "VRC2b" }
local LINES = { 0x01, 0x02, 0x04, 0x08, 0x40, 0x80 }
local LOADED = {
    { 0xB000, { { 0x01, 1 } } }, { 0xC000, { { 0x02, 1 } } }, { 0xD000, { { 0x04, 1 } } },
    { 0xE000, { { 0x08, 1 }, { 0x40, 2 } } },
}

local WIRING_RUNS = { { 0x8000, { 0 } }, { 0xA000, { 0 } } }
for _, line in ipairs(LINES) do WIRING_RUNS[#WIRING_RUNS + 1] = { 0x9000 + line, { 2 } } end
for _, group in ipairs(LOADED) do
    for _, offset in ipairs({ 0x00, 0xFF, unpack(LINES) }) do
        WIRING_RUNS[#WIRING_RUNS + 1] = { group[1] + offset, { 0 } }
    end
    for _, load in ipairs(group[2]) do WIRING_RUNS[#WIRING_RUNS + 1] = { group[1] + load[1], { load[2] } } end
end

-- The banks wiring w shows in the eight slots after the test's writes.
local function wiring_banks(w)
    local banks = {}
    for _, group in ipairs(LOADED) do
        local registers = { [0] = 0, 0, 0, 0 }
        for _, load in ipairs(group[2]) do registers[bit(load[1], w.a0) + 2 * bit(load[1], w.a1)] = load[2] end
        for half = 0, 1 do
            local value = registers[2 * half] + 16 * registers[2 * half + 1]
            banks[#banks + 1] = w.halved and math.floor(value / 2) or value
        end
    end
    return banks
end

-- Which slots show what an earlier slot shows: for each slot the first one
-- alike it, as text.
local function alike_pattern(list, same)
    local pattern = {}
    for i = 1, #list do
        pattern[i] = i
        for j = 1, i - 1 do
            if same(list[j], list[i]) then
                pattern[i] = pattern[j]
                break
            end
        end
    end
    return table.concat(pattern, ",")
end

-- Whether the slots show wiring w's pattern for some CHR size of two banks
-- or more (one bank shows nothing).
local function shows(w, slots)
    local seen = alike_pattern(slots, function(a, b) return a == b end)
    local banks = wiring_banks(w)
    local count = 2
    while count <= 512 do
        if alike_pattern(banks, function(a, b) return a % count == b % count end) == seen then return true end
        count = count * 2
    end
    return false
end

-- Runs the wiring test: send(runs) sends the writes, look(address) reads
-- 1 KiB. Returns the names of the wirings the CHR showed, VRC4 or VRC2 by
-- the swap where both wire the same lines.
local function wiring_test(send, look)
    send(WIRING_RUNS)
    local slots = {}
    for slot = 0, 7 do slots[#slots + 1] = look(slot * SLOT) end
    local swapped = look(0xC000) == look(0xA000)
    device.forget()
    local found, kinds = {}, {}
    for _, name in ipairs(WIRING_ORDER) do
        if shows(WIRINGS[name], slots) then
            found[#found + 1] = name
            kinds[WIRINGS[name].vrc4 == true] = true
        end
    end
    if not (kinds[true] and kinds[false]) then return found end
    local kept = {}
    for _, name in ipairs(found) do
        if (WIRINGS[name].vrc4 == true) == swapped then kept[#kept + 1] = name end
    end
    return kept
end

-- The wiring among a mapper number's whose name is wanted, in any case
-- (the user may type it so); nil when none is.
local function candidate_named(number, wanted)
    for _, names in ipairs(CANDIDATES[number]) do
        for _, candidate in ipairs(names) do
            if candidate:upper() == wanted:upper() then return candidate end
        end
    end
end

-- The wiring among a mapper number's, by the test; asked when the CHR
-- does not tell it.
local function find_wiring(number)
    local found = wiring_test(device.later, function(address) return read.at("wiring test", address, SLOT) end)
    local name = #found == 1 and candidate_named(number, found[1]) or nil
    if not name then
        local offered = {}
        for _, names in ipairs(CANDIDATES[number]) do offered[#offered + 1] = names[1] end
        local words = console.ask(string.format("The CHR banks did not tell the board's wiring of mapper %d apart." ..
            "\nWhich is it (%s; the chip's board code tells)? ", number, table.concat(offered, " or ")))
        name = words and words[1] and candidate_named(number, words[1])
        if not name then
            read.stop(string.format("No wiring was named (%s): nothing was done.", table.concat(offered, " or ")))
        end
    end
    vrc.number, vrc.name, vrc.wiring = number, name, WIRINGS[name]
    return vrc.wiring
end

-- A board named by its variant needs no trying.
local function named_wiring(number, name)
    vrc.number, vrc.name, vrc.wiring = number, name, WIRINGS[name]
    return vrc.wiring
end

local function vrc24_ram(number, name)
    return {
        on = function()
            local w = name and named_wiring(number, name) or find_wiring(number)
            if w.vrc4 then device.set("vrc control", control(w), { 1 }) end
        end,
        off = function()
            local w = vrc.wiring
            if w.vrc4 then device.set("vrc control", control(w), { 0 }) end
        end,
    }
end

local function vrc24(number, banks_chr, name, probe)
    local w = name and WIRINGS[name]
    return {
        number = number, submapper = w and w.submapper, name = name or "VRC2/VRC4", maker = "Konami",
        mirroring = "mapper",
        family = "VRC2/VRC4", probe = probe,
        chips = name and { name } or nil,
        prg = {
            window = 0x8000, size = 0x2000, banks = 32, least = 8,
            select = function(bank)
                swap_off(vrc.wiring)
                device.set("vrc prg", 0x8000, { bank })
            end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = banks_chr,
            select = function(bank)
                local w = vrc.wiring
                for pair = 0, 3 do
                    local values = {}
                    for i = 0, 1 do
                        local value = 8 * bank + 2 * pair + i
                        if w.halved then value = 2 * value end
                        values[2 * i + 1], values[2 * i + 2] = value % 16, math.floor(value / 16)
                    end
                    device.set("vrc chr " .. pair, 0xB000 + 0x1000 * pair, run(w, values))
                end
            end,
        },
        ram = vrc24_ram(number, name),
        before = not name and function(board)
            board.submapper = vrc.wiring.submapper
            board.name = vrc.name
            board.report[#board.report + 1] = { "Wiring", string.format("%s (submapper %d)", vrc.name,
                vrc.wiring.submapper) }
        end or nil,
    }
end

-- VRC6 ---------------------------------------------------------------------

-- The CHR mode register, sent once: it holds the RAM switch too. Mode 0
-- (eight 1 KiB banks) with bit 5 set, as the games leave it.
local VRC6_MODE = 0x20

local function vrc6_mode()
    if not device.held("vrc6 control") then device.set("vrc6 control", 0xB003, { VRC6_MODE }) end
end

local function vrc6(number, order, names, probe)
    return {
        number = number, name = names[1], maker = "Konami", chips = names, submapper = 0, mirroring = "mapper",
        family = "VRC6", probe = probe,
        prg = {
            window = 0x8000, size = 0x4000, banks = 16, least = 2,
            select = function(bank)
                vrc6_mode()
                device.set("vrc6 prg", 0x8000, { bank })
            end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 32,
            select = function(bank)
                vrc6_mode()
                for half = 0, 1 do
                    local values = {}
                    for i = 0, 3 do values[i + 1] = 8 * bank + 4 * half + order[i + 1] end
                    device.set("vrc6 chr " .. half, 0xD000 + 0x1000 * half, values)
                end
            end,
        },
        ram = {
            on = function() device.set("vrc6 control", 0xB003, { VRC6_MODE + 0x80 }) end,
            off = function() device.set("vrc6 control", 0xB003, { VRC6_MODE }) end,
        },
    }
end

-- VRC7 ---------------------------------------------------------------------

-- The two registers of a pair from one run of 25 bytes, right under either
-- wiring: 0x00-0x17 hold the first (the last write to it is at 0x0F on
-- VRC7a, at 0x17 on VRC7b) and 0x18 the second (its line set on both).
local function vrc7_pair(first, second)
    local values = {}
    for i = 1, 0x18 do values[i] = first end
    values[0x19] = second
    return values
end

local vrc7_state = {}

-- Which line the board wires, for the submapper: a bank written at +0x08
-- alone shows in the second slot on VRC7b only.
local function vrc7_wiring()
    device.write(0xA000, vrc7_pair(0, 0))
    local bank_0 = read.at("CHR bank 0 (wiring test)", 0x0400, SLOT)
    device.write(0xA008, { 1 })
    local shown = read.at("VRC7b wiring test", 0x0400, SLOT)
    device.forget()
    if shown ~= bank_0 then
        vrc7_state.name, vrc7_state.submapper = "VRC7b", 1
    else
        vrc7_state.name, vrc7_state.submapper = "VRC7a", 2
    end
end

-- QTa ------------------------------------------------------------------------

local QTA_CARTRIDGE = 0x40

local function qta_prg(name, chip, banks)
    return {
        name = name, window = 0x8000, size = 0x4000, banks = banks, least = 2,
        select = function(bank)
            device.set("qta 8000", 0xD200, { chip + 2 * bank })
            device.set("qta a000", 0xD300, { chip + 2 * bank + 1 })
        end,
    }
end

-- Probes -------------------------------------------------------------------

-- VRC2/VRC4: 0xA000 the 8 KiB bank at 0xA000 (Irem's chips, which do the
-- same, are found before), then the wiring test the dump makes, among all
-- wirings.
local function vrc24_probe(p)
    local moved = p.moves({ 0x8000, 0xA000 }, { { 0xA000, { 1 } } }, { { 0xA000, { 2 } } })
    if not (moved[0xA000] and not moved[0x8000]) then return nil end
    local found = wiring_test(p.runs, p.look)
    if #found ~= 1 then
        return { board = "VRC4e", alike = { "VRC4a", "VRC4c", "VRC4b", "VRC4d", "VRC4e", "VRC4f", "VRC2a", "VRC2b",
            "VRC2c" }, differ = true, evidence = "0xA000 switches the bank at A000; the CHR does not show the wiring" }
    end
    return { board = found[1], evidence = string.format(
        "0xA000 switches the bank at A000; CHR registers wired as on the %s", found[1]) }
end

-- VRC6: 0xC000 the 8 KiB bank at 0xC000 (0xE000 stays); 0xD001 the CHR
-- bank at 0x0400 on 24, at 0x0800 on 26 (A0 and A1 swapped).
local function vrc6_probe(p)
    local moved = p.moves({ 0xC000, 0xE000 }, { { 0xC000, { 1 } } }, { { 0xC000, { 2 } } })
    if not (moved[0xC000] and not moved[0xE000]) then return nil end
    moved = p.moves({ 0x0400, 0x0800 }, { { 0xB003, { VRC6_MODE } }, { 0xD001, { 1 } } }, { { 0xD001, { 2 } } })
    if moved[0x0800] then return { board = 26, evidence = "0xC000 switches PRG; 0xD001 the CHR bank at 0800" } end
    return { board = 24, evidence = "0xC000 switches the bank at C000" }
end

-- VRC7: 0x9000 the 8 KiB bank at 0xC000.
local function vrc7_probe(p)
    local moved = p.moves({ 0xC000, 0xE000 }, { { 0x9000, { 1 } } }, { { 0x9000, { 4 } } })
    if moved[0xC000] and not moved[0xE000] then return { board = 85, evidence = "0x9000 switches the bank at C000" } end
end

-- VRC1: 0xE000 the 4 KiB CHR bank at 0x0000. Its 0xA000 switches PRG as
-- the VRC2/VRC4's does: it is found before them.
local function vrc1_probe(p, facts)
    if not facts.chr_is_rom then return nil end
    local moved = p.moves({ 0x0000, 0x1000 }, { { 0xE000, { 1 } } }, { { 0xE000, { 2 } } })
    if moved[0x0000] and not moved[0x1000] then
        return { board = 75, evidence = "0xE000 switches the 4 KiB CHR bank at 0000" }
    end
end

-- The VRC5 tells 0xD200 (the bank at 0x8000) from 0xD300 (0xA000), which
-- no other chip with a register in 0xC000-0xDFFF does: 0xD300 written last
-- with one value both times, so that a register taking both writes ends
-- the same.
local function qta_probe(p)
    local moved = p.moves({ 0x8000, 0xA000 }, { { 0xD200, { 0 } }, { 0xD300, { 2 } } },
        { { 0xD200, { 1 } }, { 0xD300, { 2 } } })
    if moved[0x8000] and not moved[0xA000] then
        return { board = 547, evidence = "0xD200 switches the 8 KiB bank at 8000, 0xD300 is another register" }
    end
end

-- The board names of the chip's variants pick a wiring; a bare number
-- tries the ones it stands for.
local boards = {
    {
        number = 75, name = "VRC1", maker = "Konami", mirroring = "mapper", chips = { "VRC1" },
        probe = { order = 145, chr = "rom", test = vrc1_probe },
        prg = one_register(0x8000, 0x8000, 0x2000, 16, 4), chr = vrc1_chr,
    },
    vrc24(21, 64, nil, { order = 151, chr = "rom", test = vrc24_probe }),
    vrc24(22, 16, "VRC2a"),
    vrc24(23, 64),
    vrc24(25, 64),
    vrc24(21, 64, "VRC4a"),
    vrc24(21, 64, "VRC4c"),
    vrc24(23, 64, "VRC4f"),
    vrc24(23, 64, "VRC4e"),
    vrc24(23, 64, "VRC2b"),
    vrc24(25, 64, "VRC4b"),
    vrc24(25, 64, "VRC4d"),
    vrc24(25, 64, "VRC2c"),
    {
        number = 73, name = "VRC3", maker = "Konami", chips = { "VRC3" }, trial = latch.only("hi", "p", 8),
        prg = one_register(0xF000, 0x8000, 0x4000, 8, 2), chr = FIXED_CHR,
    },
    vrc6(24, { 0, 1, 2, 3 }, { "VRC6", "VRC6a", "351951" }, { order = 160, chr = "rom", test = vrc6_probe }),
    vrc6(26, { 0, 2, 1, 3 }, { "VRC6b", "351949A" }),
    {
        number = 85, name = "VRC7", maker = "Konami", mirroring = "mapper", chips = { "VRC7", "VRC7a", "VRC7b" },
        probe = { order = 170, test = vrc7_probe },
        prg = one_register(0x8000, 0x8000, 0x2000, 64, 4),
        chr = {
            window = 0x0000, size = 0x2000, banks = 32,
            select = function(bank)
                for pair = 0, 3 do
                    device.set("vrc7 chr " .. pair, 0xA000 + 0x1000 * pair,
                        vrc7_pair(8 * bank + 2 * pair, 8 * bank + 2 * pair + 1))
                end
            end,
        },
        ram = {
            on = function() device.set("vrc7 control", 0xE000, { 0x80 }) end,
            off = function() device.set("vrc7 control", 0xE000, { 0x00 }) end,
        },
        before = function(board, facts)
            if not facts.chr_is_rom then
                board.report[#board.report + 1] = { "Wiring", "not told: CHR RAM" }
                return
            end
            vrc7_wiring()
            board.submapper = vrc7_state.submapper
            board.report[#board.report + 1] = { "Wiring", string.format("%s (submapper %d)", vrc7_state.name,
                vrc7_state.submapper) }
        end,
    },
    {
        number = 547, name = "VRC5 (QTa)", maker = "Konami", chips = { "VRC5", "QTa" }, boards = { "KONAMI-QTAI" },
        mirroring = "mapper",
        probe = { order = 165, chr = "ram", test = qta_probe },
        prg = qta_prg("adapter", 0, 8),
        more_prg = { qta_prg("game cartridge", QTA_CARTRIDGE, 32) },
        chr = { window = 0x0000, size = 0x2000, banks = 1 },
        -- The game cartridge's battery RAM, its two halves in order.
        ram = {
            on = function()
                device.set("qta 6000", 0xD000, { 0 })
                device.set("qta 7000", 0xD100, { 1 })
            end,
        },
        header = { work_ram = 0x2000 },
    },
}

return boards
