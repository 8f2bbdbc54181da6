-- Famicom boards as a dumper sees them. Each maker's boards have their own
-- module (famicom/*.lua) returning a list of boards; this module finds a
-- board by the user's answer and turns its description into what the dump
-- reads.
--
-- A board:
--   number     the iNES mapper number; the first board of a number in the
--              families' order is the one a bare number picks
--   submapper  the NES 2.0 submapper the board implies (0 unless given)
--   name       "MMC3", as the report shows it
--   maker      "Nintendo": the heading ? lists it under
--   boards     the board names printed on the circuit board, { "TLROM", ... }
--   chips      the mapper chip's names, { "MMC3", ... }
--   prg, chr   the two memories, each a table:
--     window   the address where a bank shows (0x8000 PRG, 0x0000 CHR)
--     size     bytes of one bank as read: the largest stretch of the window
--              that one switch fills
--     banks    how many banks of that size the board reaches (a power of two)
--     least    the smallest bank count a chip can have (1 unless given)
--     check    banks compared to find where the chip ends (see dump_banks)
--     stride   for memories without registers: bank i is read at
--              window + i * stride
--     switch(bank)  returns address, values[, window]: the register writes
--              that bring the bank in, values going to consecutive addresses
--              from address as ONE run (one command), and the window it
--              shows at when that is not the memory's window. Choose the
--              addresses so that every register of one switch is in the run.
--     latch(bank, held)  instead of switch, on boards whose one register
--              answers anywhere in 0x8000-0xFFFF with bus conflicts: the
--              value it must hold, given the value it holds now (nil when
--              unknown), so that bits of the other memory stay put. The ROM
--              drives the data bus during the write as well, and the latch
--              gets the AND of both, so the value is written where the ROM
--              holds it (or a byte with all its bits).
--     fits(byte, value)  with latch, on boards whose bus conflicts are not
--              a plain AND: whether the ROM's byte lets value through
--     outer(bank)  with latch: the writes to a register beside the latch
--              (an outer bank), made after the latch's write, so that the
--              latch is written through the ROM the last read saw
--     conflicts  with latch: the ROM the write sees, { at, length, what };
--              switched = true when it is the 32 KiB PRG bank the latch
--              itself switches (PRG: the one being left; CHR: the one the
--              PRG dump left in place), else a fixed stretch read when
--              first needed; own = true when that fixed stretch is also one
--              of the memory's banks (UxROM's last), read through the window
--              as well, so that one read of each stands for two.
--     select(bank, board)  for unusual boards, code that does the
--              switching with dump_device.set and returns the address the
--              bank shows at, or nothing for the window; it replaces switch
--              and latch.
--   ram        the PRG RAM, when the board has a switch or banks for it:
--     at       where it shows (0x6000 unless given)
--     size     bytes of one bank (0x2000 unless given)
--     on(), off()  the writes that switch it on and off for the CPU
--     bank(i)  brings RAM bank i in; the banks a board has are found by
--              writing (see sram.lua), among lines, the bank numbers of the
--              bank lines the board may wire ({ 1, 2 }: up to four banks)
--     chr_ram_only  true when only boards with CHR RAM bank their RAM: the
--              dump does not look for banks on a board with CHR ROM
--     chip     memory a save is kept in that is not at 0x6000 (Namco 163's
--              128 bytes, Bandai's serial EEPROMs): { size, what,
--              read(expected), write(hex) }, read giving hex text and its
--              CRC-32 (expected: what was just written, for a read-back);
--              sram.lua puts it after the banks, or alone when no RAM
--              answers
--   hint       a line for the user when no RAM answers on this board
--   flash      true for boards whose PRG is flash the game writes its saves
--              to: the image carries the battery bit
--   before(board, facts), after(board)  code run around the dump: probing
--              what the board is (it may return another board to dump with),
--              or putting back what the dump's writes changed. facts:
--              chr_is_rom (may be changed), prg_ram, found (what finding
--              the board learnt: chr_enable, mapper 185's value). before may set
--              board.submapper, and board.battery to a report line when a
--              save memory other than RAM answers (the header's battery bit)
--   report     rows the dump report gains, filled in by the board's code
--   mirroring  "mapper" for boards whose mapper sets the nametables: the
--              report says so instead of the soldered h or v
--   more_prg   a list of further PRG memories (the same form as prg), each
--              a ROM chip or outer bank the board reaches besides prg,
--              named by name ("expansion ROM", "chip 3"); the dump reads
--              each that shows a ROM of its own and puts it after the PRG
--   read_rom(board, progress)  for boards whose banks cannot be read one
--              at a time through prg and chr (the Maxi 15's locking bank
--              register): reads the whole ROM, each bank read twice, and
--              returns the PRG and CHR banks, { hex, crc } each in order;
--              progress.prg(bytes) and progress.chr(bytes) as they come in
--   ines1      the board to dump with when the old iNES header is asked
--              for and the board's number or bank order is NES 2.0's only
--   also       further mapper numbers that pick the board (82 for 552)
--   header     header fields the board always has: work_ram (PRG RAM
--              without battery), chr_ram, chr_nvram (bytes)
--   probe      how identification recognises the board (see dump_identify):
--              { order, chr, test(p, facts), before_screen, early }
--   trial(value, where, state)  for boards whose one register takes any
--              write to 0x8000-0xFFFF: the banks a value brings into the
--              windows identification looks at (see famicom.latch)
--   refine(p, fits), chr_ram_switch  what tells such a board from others
--              its trials fit (famicom.discrete)
--   alike      boards identification cannot tell from this one, by name
--   family     a chip's name shared by its wirings: an answer naming one
--              accepts the wiring the probes find
--   not_probed  why the probes may not touch the board (their writes
--              would lock a register until the power goes): answered, it
--              is dumped as answered without probing
--   found_as   mapper numbers of the boards the probes take this one for
--              (the same chip or latch, wired further): an answer naming
--              this board stands when they find one of those
-- A register run is sent only when the register does not hold it already;
-- after a read that failed or two reads that disagree, everything is sent
-- afresh.

local device = require "dump_device"
local read = require "dump_read"

local famicom = {}

local FAMILIES = {
    "famicom.discrete", "famicom.nintendo", "famicom.tengen", "famicom.namco", "famicom.camerica", "famicom.ave",
    "famicom.homebrew", "famicom.konami", "famicom.sunsoft", "famicom.bandai", "famicom.jaleco", "famicom.taito",
    "famicom.irem", "famicom.sachen", "famicom.txc", "famicom.ntdec", "famicom.unlicensed",
}

-- Every board in the families' order, and the first of each number.
famicom.list = {}
famicom.boards = {}
for _, family in ipairs(FAMILIES) do
    for _, entry in ipairs(require(family)) do
        famicom.list[#famicom.list + 1] = entry
        famicom.boards[entry.number] = famicom.boards[entry.number] or entry
    end
end

-- Names compared without case, blanks, hyphens or underscores: "Namco 108",
-- "namco-108" and "NAMCO108" are one name.
local function key(name)
    return (name:upper():gsub("[%s%-_]", ""))
end

local by_name = {}
for _, entry in ipairs(famicom.list) do
    for _, names in ipairs({ entry.boards or {}, entry.chips or {} }) do
        for _, name in ipairs(names) do by_name[key(name)] = by_name[key(name)] or entry end
    end
    for _, number in ipairs(entry.also or {}) do famicom.boards[number] = famicom.boards[number] or entry end
end

-- The board an answer names: a mapper number, a board name as printed on
-- the circuit board (with or without the HVC-/NES- before it and the
-- revision after it: NES-TLROM-03 is TLROM) or a chip name. nil when none.
function famicom.find(word)
    local number = tonumber(word)
    -- A number is a mapper, or else a chip's name ("163").
    if number and number % 1 == 0 and famicom.boards[number] then return famicom.boards[number] end
    local name = word:upper()
    local entry = by_name[key(name)]
    if entry then return entry end
    name = name:gsub("^HVC%-", ""):gsub("^NES%-", "")
    -- NES-NROM-256-04: the revision, then the size, come off one at a time.
    repeat
        entry = by_name[key(name)]
        local shorter = name:gsub("%-%d+$", "")
        if shorter == name then break end
        name = shorter
    until entry
    return entry
end

-- The board named by the answer's words from i on: one word, or two
-- ("Namco 108"). Returns the board's entry and the index of the word after
-- the name, or nil and why the answer is turned down.
function famicom.named(words, i)
    local word = words[i]
    local entry = famicom.find(word)
    if entry then return entry, i + 1 end
    if words[i + 1] then
        entry = famicom.find(word .. " " .. words[i + 1])
        if entry then return entry, i + 2 end
    end
    local number = tonumber(word)
    if number and number % 1 == 0 then
        return nil, string.format("Mapper %d is not one this dumper knows (%s; ? lists the boards and chips)",
            number, famicom.board_list())
    end
    return nil, string.format('"%s" is not a mapper number, board or chip this dumper knows (? lists them)', word)
end

-- A fixed stretch of ROM, read (twice, verified) when first needed.
local function fixed_rom(what, address, length)
    local bytes
    return function()
        if not bytes then bytes = read.bytes((read.at(what, address, length))) end
        return bytes
    end
end

-- Writes value to the latch at a byte of the ROM that lets it through.
-- rom() gives the bytes the CPU sees at base now.
local function conflict_free_write(board, base, rom, value, fits)
    if device.held("latch") == value then return end
    local bytes = rom()
    local at = bytes:find(string.char(value), 1, true)
    fits = fits or function(byte) return fd_AND(byte, value) == value end
    if not at then
        for i = 1, #bytes do
            if fits(bytes:byte(i), value) then
                at = i
                break
            end
        end
    end
    if not at then
        read.stop(string.format("%s: no byte of the ROM at %04X-%04X lets the value %d through" ..
            " to the bank register (bus conflict).\nThis board cannot be dumped as mapper %d.",
            "Bank select", base, base + #bytes - 1, value, board.number))
    end
    device.set("latch", base + at - 1, { value }, value)
    board.held = value
end

-- The parts of a memory switched by a latch with bus conflicts: select,
-- and seen, known and finish where the ROM the writes see needs them.
local function latch_parts(board, which, layout)
    local conflicts = layout.conflicts
    local what, at, length = conflicts.what, conflicts.at, conflicts.length
    local parts = {}
    local rom
    if conflicts.switched then
        -- What the CPU sees of the 32 KiB bank the latch switches: what the
        -- last PRG read there showed, or a fresh read once a read failed or
        -- before any. CHR switches keep the PRG bits, so it stays.
        rom = function()
            if not board.visible then board.visible = read.bytes((read.at(what, at, length))) end
            return board.visible
        end
        if which == "prg" then
            parts.seen = function(hex) board.visible = hex and read.bytes(hex) or nil end
        end
    elseif conflicts.own then
        -- The fixed stretch is also one of the memory's banks: one read of
        -- it here, and that bank's read alike it makes two. A dump in which
        -- no bank came out alike it is made again, the stretch read twice
        -- first.
        local hex, bytes, confirmed, verified
        rom = function()
            if not hex then
                hex = device.read(at, length) or read.at(what, at, length)
                bytes = read.bytes(hex)
            end
            return bytes
        end
        parts.known = function(seen)
            rom()
            if seen ~= hex then return false end
            confirmed = true
            return true
        end
        parts.finish = function()
            if confirmed or verified then return true end
            verified = true
            hex = read.at(what, at, length)
            bytes = read.bytes(hex)
            return false
        end
    else
        rom = fixed_rom(what, at, length)
    end
    parts.select = function(bank)
        conflict_free_write(board, at, rom, layout.latch(bank, board.held), layout.fits)
        if layout.outer then layout.outer(bank) end
    end
    return parts
end

local function memory(board, which, layout)
    local parts = { select = layout.select }
    if layout.switch then
        parts.select = function(bank)
            local address, values, window = layout.switch(bank)
            device.set(which, address, values)
            return window
        end
    elseif layout.latch then
        parts = latch_parts(board, which, layout)
    end
    local select = parts.select
    return {
        name = layout.name and ("PRG ROM, " .. layout.name) or (which == "prg" and "PRG ROM" or "CHR ROM"),
        part = layout.name,
        size = layout.size, banks = layout.banks, least = layout.least or 1, check = layout.check,
        seen = parts.seen, known = parts.known, finish = parts.finish,
        select = function(bank)
            local window = select and select(bank, board)
            return window or layout.window + bank * (layout.stride or 0)
        end,
    }
end

local function numbers()
    local list = {}
    for number in pairs(famicom.boards) do list[#list + 1] = number end
    table.sort(list)
    return list
end

-- "0, 1, 2, ..."
function famicom.board_list()
    return table.concat(numbers(), ", ")
end

-- The table ? shows: the boards by maker, makers in the order they first
-- come, each board with its number, name and the names it answers to.
function famicom.table_lines()
    local makers, rows = {}, {}
    local sorted = {}
    for i, entry in ipairs(famicom.list) do sorted[i] = { entry = entry, order = i } end
    table.sort(sorted, function(a, b)
        if a.entry.number ~= b.entry.number then return a.entry.number < b.entry.number end
        return a.order < b.order
    end)
    for _, item in ipairs(sorted) do
        local entry = item.entry
        local maker = entry.maker or "Other"
        if not rows[maker] then
            rows[maker] = {}
            makers[#makers + 1] = maker
        end
        local names = {}
        for _, name in ipairs(entry.chips or {}) do names[#names + 1] = name end
        for _, name in ipairs(entry.boards or {}) do names[#names + 1] = name end
        local line = string.format("  %3d  %-18s %s", entry.number, entry.name, table.concat(names, ", "))
        rows[maker][#rows[maker] + 1] = (line:gsub("%s+$", ""))
    end
    table.sort(makers)
    local lines = {}
    for _, maker in ipairs(makers) do
        lines[#lines + 1] = maker .. ":"
        for _, line in ipairs(rows[maker]) do lines[#lines + 1] = line end
    end
    return lines
end

-- The board of a table entry, ready to read: { number, submapper, name,
-- prg, chr (memories for dump_banks), ram_on, ram_off (nil when the board
-- has no RAM switch), ram (the entry's RAM description), ram_at,
-- ram_bank_size, ram_size (all its banks, one until they are found),
-- before, after, report }.
function famicom.board(entry)
    if type(entry) == "number" then entry = famicom.boards[entry] end
    if not entry then return nil end
    local ram = entry.ram or {}
    local board = {
        number = entry.number, submapper = entry.submapper or 0, name = entry.name, entry = entry,
        ram = entry.ram, before = entry.before, after = entry.after, hint = entry.hint, report = {},
        ram_at = ram.at or 0x6000, ram_bank_size = ram.size or 0x2000, ram_size = ram.size or 0x2000,
    }
    board.prg = memory(board, "prg", entry.prg)
    board.chr = memory(board, "chr", entry.chr)
    board.more_prg = {}
    for i, layout in ipairs(entry.more_prg or {}) do board.more_prg[i] = memory(board, "prg", layout) end
    if entry.ram then
        board.ram_on, board.ram_off = ram.on, ram.off
        if ram.bank then
            local on = ram.on
            board.ram_on = function()
                if on then on() end
                ram.bank(0)
            end
        end
    end
    return board
end

-- For boards whose code writes the latch itself (mapper 185).
famicom.conflict_free_write = conflict_free_write
famicom.fixed_rom = fixed_rom

return famicom
