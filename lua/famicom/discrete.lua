-- Boards without a mapper chip: fixed ROM (NROM), and discrete latches that
-- take the bank number from any write to 0x8000-0xFFFF, through the ROM's
-- own byte at that address (bus conflicts). See dump_famicom for the form.

local read = require "dump_read"
local latch = require "famicom.latch"

-- dump_famicom loads this module while it loads itself: its functions are
-- reached when a dump runs, not before.
local function famicom() return require "dump_famicom" end

-- 16 KiB at 0x8000 and 16 KiB at 0xC000, the second a copy of the first on
-- 16 KiB boards.
local FIXED_PRG = { window = 0x8000, size = 0x4000, banks = 2, stride = 0x4000 }
local FIXED_CHR = { window = 0x0000, size = 0x2000, banks = 1 }
local WHOLE_PRG = { at = 0x8000, length = 0x8000, what = "PRG ROM (32 KiB at 8000)" }
-- The 32 KiB bank the latch itself switches (see dump_famicom).
local SWITCHED_PRG = latch.SWITCHED_PRG
local LAST_16K = { at = 0xC000, length = 0x4000, own = true, what = "PRG ROM fixed bank (16 KiB at C000)" }

local function same(bank) return bank end

-- A 16 KiB bank at 0x8000 with the last bank fixed at 0xC000; value(bank)
-- is what the latch must hold.
local function fixed_last(value, banks)
    return { window = 0x8000, size = 0x4000, banks = banks, least = 2, latch = value, conflicts = LAST_16K }
end

-- One latch for a 32 KiB PRG bank and an 8 KiB CHR bank: a switch of one
-- keeps the other's bits as they are, so the PRG bank the CPU sees does not
-- move while CHR is read.
local color_dreams_prg, color_dreams_chr = latch.switched(0x03, latch.shift(0), 4, 0xF0, latch.shift(4), 16)
local gnrom_prg, gnrom_chr = latch.switched(0x30, latch.shift(4), 4, 0x03, latch.shift(0), 4)

-- Mapper 185: CNROM whose CHR ROM answers only while the latch holds the
-- one value its chip was made for; any other value leaves the PPU bus
-- floating. Each of the four values is tried; the one whose CHR differs
-- from what the other three show is the one.
local CHR_PROBE = 0x400

local function probe_chr_enable(board, facts)
    local rom = famicom().fixed_rom(WHOLE_PRG.what, WHOLE_PRG.at, WHOLE_PRG.length)
    board.rom = rom
    if facts.found and facts.found.chr_enable then
        -- Finding the board tried the four values already.
        board.enable = facts.found.chr_enable
        board.submapper = 4 + board.enable
        facts.chr_is_rom = true
        board.report[#board.report + 1] = { "CHR enable", string.format("value %d in the bank register" ..
            " (submapper %d), found by probing", board.enable, board.submapper) }
        return
    end
    local shown = {}
    for value = 0, 3 do
        famicom().conflict_free_write(board, WHOLE_PRG.at, rom, value)
        shown[value] = read.at(string.format("CHR ROM with %d in the bank register", value), 0x0000, CHR_PROBE)
    end
    local enabling
    for value = 0, 3 do
        local others, alike = nil, true
        for other = 0, 3 do
            if other ~= value then
                others = others or shown[other]
                if shown[other] ~= others or shown[other] == shown[value] then alike = false end
            end
        end
        if alike then enabling = value end
    end
    if not enabling then
        read.stop("The CHR ROM does not answer to one value alone: the values 0-3 in the bank register" ..
            " all show the same pattern space, or no one of them stands out.\n" ..
            "This is not a mapper 185 board (a CNROM whose CHR is always on is mapper 3).")
    end
    board.enable = enabling
    board.submapper = 4 + enabling
    facts.chr_is_rom = true
    board.report[#board.report + 1] = { "CHR enable", string.format("value %d in the bank register (submapper %d)",
        enabling, board.submapper) }
end

-- Boards whose one register takes any write to 0x8000-0xFFFF (most with
-- bus conflicts) are told apart by what a few values move. A value goes
-- where the ROM holds it, at 0xFC00-0xFFFF ("hi") or 0xBC00-0xBFFF ("lo",
-- after a 0 at hi); a 0 at lo and then at hi comes first, and what the
-- windows show then is what the trials are compared with. Four windows are
-- looked at after each: p (0x8000),
-- q (0xFC00), c and d (CHR 0x0000 and 0x0800). Each such board carries
-- trial (see famicom.latch): the bank each value brings into each window.
-- A small ROM repeats itself, so a window shows bank b as bank b mod n for
-- the memory's n banks: a board fits when, for some n per window, exactly
-- the windows whose bank changed mod n moved.
local TRIALS = {
    { 0x01, "hi" }, { 0x10, "hi" }, { 0x04, "hi" }, { 0x81, "hi" }, { 0x41, "hi" }, { 0x01, "lo" }, { 0x08, "lo" },
}
local WINDOWS = { p = 0x8000, q = 0xFC00, c = 0x0000, d = 0x0800 }
local LETTERS = { "p", "q", "c", "d" }

-- What the four windows show; after a trial (base given), d only when c
-- changed: no board moves the CHR at 0x0800 and leaves 0x0000.
local function state(p, base)
    local seen = {}
    for _, letter in ipairs(LETTERS) do
        if letter == "d" and base and seen.c == base.c then
            seen.d = base.d
        else
            seen[letter] = p.look(WINDOWS[letter])
        end
    end
    return seen
end

-- Writes value where the ROM at first..first+0x3FF lets it through;
-- false when no byte there does, else the ROM's byte it went over. A 0
-- too: not every conflict ANDs (on Death Race's board the ROM's bit 0
-- wins).
local function conflict_write(p, value, first)
    local at, byte = p.holding(value, first, first + 0x3FF)
    if not at then return false end
    p.send(at, { value })
    return byte
end

-- What each trial moved: a list of sets (nil for a trial that could not be
-- made: no byte of the ROM holds its value), with over[i] the ROM bytes
-- its writes went over ({ hi, lo }; over[0] the first 0s'), or nil when
-- not even the first 0 could be written; whether 0x8000 and 0xC000 differ; and the CHR at
-- 0x0000 for the latch values 0 and 1, { shown, steady }, which the
-- CHR enable test needs too. hopeless(moved, wide), asked after each
-- trial, ends them early: later trials only rule boards out.
local function run_trials(p, facts, hopeless)
    local first_lo = conflict_write(p, 0x00, 0xBC00)
    local first_hi = first_lo and conflict_write(p, 0x00, 0xFC00)
    if not first_hi then return nil end
    local moved = { over = { [0] = { hi = first_hi, lo = first_lo } } }
    local base = state(p)
    local wide = p.look(0xC000) ~= base.p
    local chr = {}
    if facts.chr_is_rom then chr[0] = { shown = base.c, steady = p.look(WINDOWS.c) == base.c } end
    -- What each window was seen to show twice: a window that shows it
    -- again needs no second look.
    local steady = { p = {}, q = {}, c = {}, d = {} }
    for i, trial in ipairs(TRIALS) do
        local value, where = trial[1], trial[2]
        local over = {}
        if where == "hi" then
            over.hi = conflict_write(p, value, 0xFC00)
        else
            over.hi = conflict_write(p, 0x00, 0xFC00)
            over.lo = over.hi and conflict_write(p, value, 0xBC00)
        end
        if over[where] then
            moved.over[i] = over
            local now, set = state(p, base), {}
            -- A window that changes on its own (an open bus that floats) is
            -- no bank that moved.
            for _, letter in ipairs(LETTERS) do
                local shown = now[letter]
                if shown ~= base[letter] and (steady[letter][shown] or p.look(WINDOWS[letter]) == shown) then
                    set[letter] = true
                    steady[letter][shown] = true
                end
            end
            moved[i] = set
            if facts.chr_is_rom and value == 0x01 and where == "hi" then
                local same = now.c == base.c
                chr[1] = { shown = now.c, steady = (same and chr[0].steady) or (not same and set.c == true) }
            end
            if hopeless(moved, wide) then break end
        end
    end
    if chr[0] and chr[0].steady then steady.c[base.c] = true end
    chr.steady = steady.c
    return moved, wide, chr
end

-- The banks a board's trial gives: [0] after the first 0, then each trial;
-- over as run_trials gives it (a board may take another value than the one
-- written from the ROM's byte: Death Race's).
local function expected(trial, over)
    local kept = {}
    trial(0, "lo", kept, over[0].lo)
    local list = { [0] = trial(0, "hi", kept, over[0].hi) }
    for i, item in ipairs(TRIALS) do
        local bytes = over[i] or {}
        if item[2] == "lo" then trial(0, "hi", kept, bytes.hi) end
        list[i] = trial(item[1], item[2], kept, bytes[item[2]])
    end
    return list
end

-- Whether the windows of one memory moved exactly where the board's bank
-- for them changed, for the same count of banks in each (least at the
-- smallest).
local function memory_fits(banks, moved, letters, least)
    local count = least
    while count <= 4096 do
        local all = true
        for _, letter in ipairs(letters) do
            local base = banks[0][letter] or 0
            for i = 1, #TRIALS do
                local bank = banks[i][letter] or 0
                if moved[i] and base ~= "?" and bank ~= "?" and
                    ((bank % count) ~= (base % count)) ~= (moved[i][letter] == true) then
                    all = false
                end
            end
        end
        if all then return true end
        count = count * 2
    end
    return false
end

-- wide: 0x8000 and 0xC000 showed different ROM, so a board with 16 KiB
-- banks has two at least. A board that switches CHR has CHR ROM.
local function fits(entry, moved, facts, wide)
    if entry.chr.banks > 1 and not facts.chr_is_rom then return false end
    local banks = expected(entry.trial, moved.over)
    local least = (wide and entry.prg.size == 0x4000) and 2 or 1
    return memory_fits(banks, moved, { "p", "q" }, least) and memory_fits(banks, moved, { "c", "d" }, 1)
end

local function any_move(moved)
    for i = 1, #TRIALS do
        if moved[i] and next(moved[i]) then return true end
    end
    return false
end

-- Whether boards read into different images: a memory that moved is read
-- through different windows. One that never moved is a single bank,
-- which every board reads whole.
local function layouts_differ(list, moved)
    local prg_moved, chr_moved = false, false
    for i = 1, #TRIALS do
        local set = moved[i] or {}
        prg_moved = prg_moved or set.p or set.q
        chr_moved = chr_moved or set.c or set.d
    end
    local first = list[1]
    for _, entry in ipairs(list) do
        if prg_moved and (entry.prg.size ~= first.prg.size or entry.prg.window ~= first.prg.window) then
            return true
        end
        if chr_moved and entry.chr.size ~= first.chr.size then return true end
    end
    return false
end

local chr_enable_refine

-- An address in 0xFC00-0xFFFF whose byte's bit 0 is bit, as the ROM there
-- is now (never one whose low four bits are 0xD: Bandai's EEPROM
-- register); nil when none. The 1 KiB already seen since the last write
-- is not read again.
local function byte_with_bit_0(p, bit)
    local bytes = read.bytes(p.recent(0xFC00))
    for i = 1, #bytes do
        local address = 0xFC00 + i - 1
        if address % 16 ~= 0xD and bytes:byte(i) % 2 == bit then return address end
    end
end

-- Death Race (144) against Color Dreams: its ROM's bit 0 wins every write,
-- so a 0 written over a byte with bit 0 set brings PRG bank 1 in, where
-- Color Dreams stays on bank 0. 32 KiB of PRG shows nothing.
local function death_race_refine(p, fits)
    if not latch.fitted(fits, 144) then return nil end
    local even = byte_with_bit_0(p, 0)
    if not even then return nil end
    p.send(even, { 0 })
    even = byte_with_bit_0(p, 0)
    local odd = byte_with_bit_0(p, 1)
    if not (even and odd) then return nil end
    if p.moves({ 0x8000 }, { { even, { 0 } } }, { { odd, { 0 } } })[0x8000] then
        return { board = 144, evidence = "a 0 written over a ROM byte with bit 0 set switches PRG bank 1: the ROM's" ..
            " bit 0 wins" }
    end
end

-- Oeka Kids (96) against AxROM and BNROM: latch bit 2 picks the 16 KiB
-- half of its 32 KiB of CHR RAM. A byte written at CHR 1000 with the bit
-- clear, another with it set; the first is still there with the bit clear
-- again on Oeka Kids alone, which otherwise leaves the boards fitted.
-- CHR RAM holds nothing to keep.
local function oeka_kids_refine(p, fits)
    if not latch.fitted(fits, 96) then return nil end
    p.runs({ { 0x8000, { 0x00 } }, { 0x1000, { 0xA5 } } })
    local at = p.holding(0x04, 0xFC00, 0xFFFF)
    if not at then return nil end
    p.runs({ { at, { 0x04 } }, { 0x1000, { 0x5A } }, { 0x8000, { 0x00 } } })
    if read.bytes(p.look(0x1000, 1)):byte(1) == 0xA5 then
        return { board = 96, evidence = "latch bit 2 switches the CHR RAM at 1000: 32 KiB of it" }
    end
    for i = #fits, 1, -1 do
        if fits[i].number == 96 then table.remove(fits, i) end
    end
end

-- The CHR RAM test with 0x01 in the latch (the 93 board's RAM switch).
local function chr_ram_on(p)
    if not conflict_write(p, 0x01, 0xFC00) then return false end
    return require("dump_ram").test("CHR RAM test at 0000", 0x0000, nil, true)
end

-- Whether every window that moved is a CHR one.
local function chr_only(moved)
    for i = 1, #TRIALS do
        if moved[i] and (moved[i].p or moved[i].q) then return false end
    end
    return true
end

-- Whether the trials so far moved PRG, which no board with a trial does
-- as they did: the probe then finds nothing, whatever the trials left
-- would show (the CHR enable test wants CHR moves alone).
local function prg_fits_nothing(facts)
    return function(moved, wide)
        if chr_only(moved) then return false end
        for _, entry in ipairs(famicom().list) do
            if entry.trial and fits(entry, moved, facts, wide) then return false end
        end
        return true
    end
end

local function latch_probe(p, facts)
    local moved, wide, chr = run_trials(p, facts, prg_fits_nothing(facts))
    if not moved then return nil end
    -- A CHR ROM that answers one latch value alone may show no move at all,
    -- or an open bus that moves on its own.
    if facts.chr_is_rom and chr_only(moved) then
        local found = chr_enable_refine(p, chr, facts)
        if found then return found end
    end
    if not any_move(moved) then return nil end
    local found = {}
    for _, entry in ipairs(famicom().list) do
        if entry.trial and fits(entry, moved, facts, wide) then found[#found + 1] = entry end
    end
    -- A board whose CHR RAM the latch switches on (its CHR window open,
    -- "?") against those with CHR ROM banks: the CHR RAM test tells.
    local ram_latch = false
    for _, entry in ipairs(found) do ram_latch = ram_latch or entry.chr_ram_switch ~= nil end
    if ram_latch then
        local is_ram = chr_ram_on(p)
        local kept = {}
        for _, entry in ipairs(found) do
            if (entry.chr_ram_switch ~= nil) == is_ram then kept[#kept + 1] = entry end
        end
        found = kept
    end
    if #found == 0 then return nil end
    local first = found[1]
    if first.refine then
        -- A refine that rules a board out takes it from found.
        local refined = first.refine(p, found)
        if refined then return refined end
    end
    local alike = first.alike or found
    return { board = alike[1], alike = alike, differ = layouts_differ(found, moved),
        evidence = "values written to the ROM switch banks as its latch does" }
end

-- CNROM against the boards whose CHR answers one value alone (185): each
-- of the values 0-3 written, the CHR read twice (the trials saw 0 and 1:
-- known; and known.steady holds what the CHR showed alike twice, which
-- needs no second read). A value whose two reads differ shows an open bus;
-- so does one whose CHR is alike the others' while one value stands out.
-- facts.chr_enable keeps the value found, for the dump.
function chr_enable_refine(p, known, facts)
    local shown, steady = {}, {}
    for value = 0, 3 do
        if known[value] then
            shown[value], steady[value] = known[value].shown, known[value].steady
        else
            if not conflict_write(p, value, 0xFC00) then return nil end
            shown[value] = p.look(0x0000)
            steady[value] = known.steady[shown[value]] or p.look(0x0000) == shown[value]
        end
    end
    local standing = {}
    for value = 0, 3 do
        local alone = steady[value]
        for other = 0, 3 do
            if other ~= value and steady[other] and shown[other] == shown[value] then alone = false end
        end
        local others_alike = true
        local first
        for other = 0, 3 do
            if other ~= value and steady[other] then
                first = first or shown[other]
                if shown[other] ~= first then others_alike = false end
            end
        end
        if alone and others_alike then standing[#standing + 1] = value end
    end
    if #standing == 1 then
        facts.chr_enable = standing[1]
        return { board = 185, evidence = string.format("the CHR ROM answers only while the latch holds %d",
            standing[1]) }
    end
end

return {
    {
        number = 0, name = "NROM", maker = "Nintendo", boards = { "NROM", "HROM", "RROM", "RTROM", "SROM", "STROM" },
        prg = FIXED_PRG, chr = FIXED_CHR, trial = latch.banks(function() return {} end),
        probe = { order = 300, test = latch_probe },
    },
    -- The 16 KiB bank at 0x8000; the last bank stays at 0xC000, and that is
    -- where the values are written.
    {
        number = 2, name = "UxROM", maker = "Nintendo", boards = { "UNROM", "UOROM" },
        prg = fixed_last(same, 128), chr = FIXED_CHR, trial = latch.banks(function(v) return { p = v } end),
    },
    -- PRG as on NROM; the latch picks the 8 KiB CHR bank.
    {
        number = 3, name = "CNROM", maker = "Nintendo", boards = { "CNROM" },
        prg = FIXED_PRG,
        chr = { window = 0x0000, size = 0x2000, banks = 128, latch = same, conflicts = WHOLE_PRG },
        trial = latch.banks(function(v) return { c = v } end),
    },
    -- The latch picks the 32 KiB PRG bank, so the only ROM to write through
    -- is the bank being switched away from: whatever the last read saw there.
    {
        number = 7, name = "AxROM", maker = "Nintendo", mirroring = "mapper",
        boards = { "AMROM", "ANROM", "AN1ROM", "AOROM" },
        prg = { window = 0x8000, size = 0x8000, banks = 8, latch = same, conflicts = SWITCHED_PRG },
        chr = FIXED_CHR, trial = latch.banks(function(v) return { p = v % 8, q = v % 8 } end),
        refine = oeka_kids_refine,
    },
    -- PRG bank in bits 0-1, CHR bank in bits 4-7.
    {
        number = 11, name = "Color Dreams", maker = "Color Dreams", prg = color_dreams_prg, chr = color_dreams_chr,
        trial = latch.banks(function(v) return { p = v % 4, q = v % 4, c = math.floor(v / 16) } end),
        refine = death_race_refine,
    },
    -- 32 KiB of PRG ROM and 16 KiB of CHR RAM, which the latch banks at
    -- 0x1000: nothing to switch for the dump.
    { number = 13, name = "CPROM", maker = "Nintendo", boards = { "CPROM" }, prg = FIXED_PRG, chr = FIXED_CHR,
        trial = latch.banks(function() return {} end) },
    -- BNROM: bits 0-1 the 32 KiB PRG bank, CHR RAM. The NINA-001 shares the
    -- number and carries CHR ROM: a board with CHR ROM is dumped as that one.
    {
        number = 34, submapper = 2, name = "BNROM", maker = "Nintendo", boards = { "BNROM" },
        prg = { window = 0x8000, size = 0x8000, banks = 4, check = 1, latch = same, conflicts = SWITCHED_PRG },
        chr = FIXED_CHR, trial = latch.banks(function(v) return { p = v % 4, q = v % 4 } end),
        before = function(_, facts)
            if facts.chr_is_rom then return famicom().find("NINA-001") end
        end,
    },
    -- PRG bank in bits 4-5, CHR bank in bits 0-1.
    {
        number = 66, name = "GNROM", maker = "Nintendo", boards = { "GNROM", "MHROM" },
        prg = gnrom_prg, chr = gnrom_chr,
        trial = latch.banks(function(v) return { p = math.floor(v / 16) % 4, q = math.floor(v / 16) % 4, c = v % 4 } end),
    },
    -- UxROM with the bank number in bits 2-4.
    {
        number = 94, name = "UN1ROM", maker = "Nintendo", boards = { "UN1ROM" },
        prg = fixed_last(function(bank) return bank * 4 end, 8), chr = FIXED_CHR,
        trial = latch.banks(function(v) return { p = math.floor(v / 4) % 8 } end),
    },
    -- UxROM turned round: the first bank fixed at 0x8000, the latch picks
    -- the bank at 0xC000, written through the fixed first bank.
    {
        number = 180, name = "UNROM (C000)", maker = "Nintendo",
        prg = {
            window = 0xC000, size = 0x4000, banks = 8, least = 2, latch = same,
            conflicts = { at = 0x8000, length = 0x4000, own = true, what = "PRG ROM fixed bank (16 KiB at 8000)" },
        },
        chr = FIXED_CHR, trial = latch.banks(function(v) return { q = v } end),
    },
    {
        number = 185, name = "CNROM (CHR enable)", maker = "Nintendo",
        prg = FIXED_PRG,
        chr = {
            window = 0x0000, size = 0x2000, banks = 1,
            select = function(_, board)
                famicom().conflict_free_write(board, WHOLE_PRG.at, board.rom, board.enable)
            end,
        },
        before = function(board, facts) probe_chr_enable(board, facts) end,
    },
}
