-- Dumps a Famicom/NES cartridge to an NES image file.
-- Run it with "do dumpers/nes.lua"; it asks for the mapper number (or the
-- board or chip name, or nothing: the board is then found by probing, see
-- dump_identify), the file name and, for boards that solder it, the
-- mirroring; a last word ines1 asks for the old iNES header.

local banks = require "dump_banks"
local famicom = require "dump_famicom"
local crc32 = require "dump_crc32"
local file = require "dump_file"
local console = require "dump_console"
local known = require "dump_known"
local ram = require "dump_ram"
local extra = require "dump_more_prg"
local read = require "dump_read"
local identify = require "dump_identify"
local device = require "dump_device"

local DEFAULT_FILE = "cart.nes"
local OPTIONS = { h = true, v = true, ines1 = true }
local CHR = 0x0000

-- "[MAPPER] [FILE] [h|v] [ines1]", the words in any order after the
-- mapper; MAPPER is a number, a board or a chip name, and left out (or
-- "auto") the board is found by probing. "?" shows the table and asks again.
-- The words of an answer that are not options.
local function names_in(words)
    local names = {}
    for _, word in ipairs(words) do
        if not OPTIONS[word:lower()] then names[#names + 1] = word end
    end
    return names
end

-- A board whose number or bank order only NES 2.0 knows has its old form
-- for the old header; nil when it has none.
local function old_form(entry)
    if entry.ines1 then return entry.ines1 end
    if entry.number <= 255 then return entry end
    return nil
end

local function no_old_form(entry)
    return string.format("Mapper %d has no number the old iNES header can hold: answer without ines1.",
        entry.number)
end

local function parse(words)
    local answer = { file = DEFAULT_FILE, vertical = false }
    if not words then return nil, "No answer: nothing was dumped." end
    if words[1] == "?" then return nil, table.concat(famicom.table_lines(), "\n"), true end
    local first = 1
    if words[1] and words[1]:lower() == "auto" then
        first = 2
    elseif words[1] and not OPTIONS[words[1]:lower()] then
        local entry, next_word = famicom.named(words, 1)
        if entry then
            answer.entry, answer.by_number = entry, tonumber(words[1]) ~= nil
            first = next_word
        elseif tonumber(words[1]) or #names_in(words) > 1 then
            -- A number is always a mapper answer, never a file name; so is
            -- the first of two names.
            return nil, next_word .. ": nothing was dumped."
        end
    end
    local named
    for i = first, #words do
        local word = words[i]
        if word:lower() == "h" or word:lower() == "v" then
            answer.vertical = word:lower() == "v"
        elseif word:lower() == "ines1" then
            answer.ines1 = true
        elseif not named then
            answer.file, named = word, true
        else
            return nil, 'What is "' .. word .. '"? Nothing was dumped.'
        end
    end
    if answer.ines1 and answer.entry and not old_form(answer.entry) then
        return nil, no_old_form(answer.entry) .. " Nothing was dumped."
    end
    return answer
end

-- The PRG and CHR CRC-32s of banks read.
local function sums(prg, chr)
    local prg_crc, chr_crc = crc32.new(), crc32.new()
    for _, bank in ipairs(prg) do crc32.add(prg_crc, bank.crc, #bank.hex / 2) end
    for _, bank in ipairs(chr) do crc32.add(chr_crc, bank.crc, #bank.hex / 2) end
    return prg_crc, chr_crc
end

-- Among boards that read into different images, the one whose image the
-- databases know, read once under each board's bank order; nil when none
-- is known, or images that differ are (the user is asked then). Boards
-- that happen to read this ROM alike are one image: the database's entry
-- gives its header.
local function known_candidate(set, found)
    if not known.any(set) then return nil end
    local before = device.counts()
    local chr_is_rom = found.facts and found.facts.chr_is_rom
    local hit, hit_rom, mismatch
    for _, candidate in ipairs(found.alike) do
        local board = famicom.board(candidate)
        device.forget()
        local prg = banks.read(board.prg, nil, true)
        local chr = chr_is_rom and banks.read(board.chr, nil, true) or {}
        local p, c = sums(prg, chr)
        if known.knows_nes(set, p.value, p.length, c.value, c.length) then
            local rom = string.format("%08X %d %08X %d", p.value, p.length, c.value, c.length)
            mismatch = mismatch or (hit and hit_rom ~= rom)
            -- Of boards reading the ROM alike, the one the database's
            -- header names.
            if not hit or candidate.number == known.header_mapper(set, p.value, p.length, c.value, c.length) then
                hit, hit_rom = candidate, rom
            end
        end
    end
    device.flush()
    device.forget()
    if mismatch or not hit then return nil end
    return hit, string.format("the databases know the ROM read as this board, and no other image the candidates" ..
        " read into (read under each: %s, %.2f s on a USB dumper)", device.traffic(before), device.usb_seconds(before))
end

local function dump(answer)
    local clock = console.clock()
    local set = known.open()
    local entry, board_row, found = identify.settle(famicom, answer, "Dump it", "Nothing was dumped",
        function(found_boards) return known_candidate(set, found_boards) end)
    if answer.ines1 then
        if not old_form(entry) then read.stop(no_old_form(entry) .. " Nothing was dumped.") end
        entry = old_form(entry)
    end
    local name, board = answer.file, famicom.board(entry)
    ram.keep_beside(name)

    -- What memories the board carries, before any bank is touched.
    if board.ram_on then board.ram_on() end
    local ram_at = board.ram_at
    local has_prg_ram, ram_held = ram.test(string.format("PRG RAM test at %04X", ram_at), ram_at)
    -- CHR bank 0 in first, where registers pick it: a board with CHR RAM
    -- beside its ROM (TQROM) may have come up with the RAM in. The dump
    -- reads bank 0 first, so this costs no command.
    if board.entry.chr.switch then board.chr.select(0) end
    -- CHR RAM loses what it holds when the power goes: nothing there is worth a
    -- second read before the test writes over it. Finding the board tested
    -- it already (unless the board was taken as answered): RAM found there
    -- stands on a board that cannot switch its CHR (ROM never takes writes,
    -- and no bank can bring ROM in); anything else is tested again with the
    -- board set up.
    local chr_is_rom = false
    local fixed_chr = (board.entry.chr.banks or 1) <= 1 and not board.entry.chr_ram_switch
    local found_ram = found.facts and found.facts.chr_is_rom == false
    if not (found_ram and fixed_chr) then
        chr_is_rom = not ram.test("CHR RAM test at 0000", CHR, nil, true)
    end
    -- Boards that tell their variant by what they carry, or by trying.
    local facts = { chr_is_rom = chr_is_rom, prg_ram = has_prg_ram }
    if board.before then
        local other = board.before(board, facts)
        if other then
            board = famicom.board(other)
            if board.before then board.before(board, facts) end
        end
    end
    chr_is_rom = facts.chr_is_rom
    -- The header tells emulators how much RAM the board has (SOROM, SXROM).
    local ram_banks = { 0 }
    if has_prg_ram and not (chr_is_rom and (board.ram or {}).chr_ram_only) then
        ram_banks = ram.banks(board, ram_held)
    end
    board.ram_size = board.ram_bank_size * #ram_banks

    -- With a database to ask, each bank is read once: a ROM the databases
    -- know needs no second read, and one they do not know is read again and
    -- compared. A board that reads its ROM itself reads each bank twice.
    local once = known.any(set) and not board.entry.read_rom

    local prg_kib, chr_kib = 0, 0
    local doing = "Reading"
    local function show()
        local text = string.format("%s PRG ROM: %d KiB", doing, prg_kib)
        if chr_is_rom then text = text .. string.format(", CHR ROM: %d KiB", chr_kib) end
        console.progress(text)
    end
    show()
    -- The count shown runs ahead of the size while the last banks are read
    -- to see whether the memory starts over.
    local function prg_progress(bytes)
        prg_kib = bytes / 1024
        show()
    end
    local function chr_progress(bytes)
        chr_kib = bytes / 1024
        show()
    end
    local prg, chr, parts
    if board.entry.read_rom then
        -- A board whose banks cannot be read one at a time: each read twice.
        prg, chr = board.entry.read_rom(board, { prg = prg_progress, chr = chr_progress })
        parts = {}
    else
        local prg_banks
        prg, prg_banks = banks.read(board.prg, prg_progress, once)
        prg_kib = prg_banks * board.prg.size / 1024
        show()
        parts = extra.read(board, prg, function(base)
            return function(bytes) prg_progress(base + bytes) end
        end, once)
        prg_kib = #prg * board.prg.size / 1024
        chr = {}
        if chr_is_rom then
            local chr_banks
            chr, chr_banks = banks.read(board.chr, chr_progress, once)
            chr_kib = chr_banks * board.chr.size / 1024
            show()
        end
    end

    local prg_crc, chr_crc = sums(prg, chr)
    local prg_size, chr_size = prg_crc.length, chr_crc.length
    local reads
    if once then
        if known.knows_nes(set, prg_crc.value, prg_size, chr_crc.value, chr_size) then
            reads = "once: the databases know this ROM"
        else
            doing, prg_kib, chr_kib = "Comparing", 0, 0
            show()
            extra.confirm(board, prg, parts, prg_progress)
            banks.confirm(board.chr, chr, chr_progress)
            prg_crc, chr_crc = sums(prg, chr)
            reads = "twice, compared: the databases do not know this ROM"
        end
    end
    if board.after then board.after(board) end
    if has_prg_ram and board.ram_off then board.ram_off() end

    local texts = {}
    local head, fields, header_rows, note = known.nes_header(set, {
        mapper = board.number, submapper = board.submapper, vertical = answer.vertical, ines1 = answer.ines1,
        prg_crc = prg_crc.value, prg_size = prg_size, chr_crc = chr_crc.value, chr_size = chr_size,
        -- A save memory that answered in place of RAM (a serial EEPROM) is
        -- the PRG-NVRAM emulators load the save into.
        prg_ram = has_prg_ram and board.ram_size or (board.battery and board.ram and board.ram.chip and
            board.ram.chip.prg_nvram and board.ram.chip.size) or 0,
        battery = has_prg_ram or board.entry.flash == true or board.battery ~= nil,
        fixed = board.entry.header,
    })
    console.progress(string.format("Writing %s", name))
    texts[1] = head
    for _, bank in ipairs(prg) do texts[#texts + 1] = bank.hex end
    for _, bank in ipairs(chr) do texts[#texts + 1] = bank.hex end
    local size = file.replace(name, texts)
    local elapsed = clock()
    console.clear_progress()

    local rom_crc = crc32.join(prg_crc.value, chr_crc.value, chr_size)
    local rows = {
        { "Mapper", string.format("%d (%s)%s", board.number, board.name,
            board.submapper ~= 0 and string.format(", submapper %d", board.submapper) or "") },
        { "PRG ROM", string.format("%-8s CRC-32 %s", console.kib(prg_size), crc32.hex(prg_crc.value)) },
    }
    if chr_is_rom then
        rows[#rows + 1] = { "CHR ROM", string.format("%-8s CRC-32 %s", console.kib(chr_size), crc32.hex(chr_crc.value)) }
    else
        rows[#rows + 1] = { "CHR RAM", "on the board, nothing to dump" }
    end
    local banked = #ram_banks > 1 and string.format("%s in %d banks ", console.kib(board.ram_size), #ram_banks) or ""
    rows[#rows + 1] = { "PRG RAM", has_prg_ram and string.format(
        "%sat %04X, battery bit set; its first ten bytes were put back", banked, ram_at) or "none" }
    if board.entry.flash then rows[#rows + 1] = { "PRG flash", "saves go to the PRG ROM itself: battery bit set" } end
    if board.battery then rows[#rows + 1] = { "EEPROM", board.battery } end
    if #parts > 0 then rows[#rows + 1] = { "PRG parts", extra.describe(board, parts) } end
    rows[#rows + 1] = { "Board", board_row }
    rows[#rows + 1] = { "Probing", found.traffic }
    local candidates = identify.candidates_row(found, entry)
    if candidates then rows[#rows + 1] = candidates end
    for _, row in ipairs(board.report) do rows[#rows + 1] = row end
    rows[#rows + 1] = { "ROM CRC-32", crc32.hex(rom_crc) .. " (PRG and CHR, without the header)" }
    -- The header's mirroring bit means nothing to a mapper that sets it.
    local by_mapper = board.entry.mirroring == "mapper" and fields.mapper == board.number
    rows[#rows + 1] = { "Mirroring", by_mapper and "set by the mapper" or known.mirroring_text(fields) }
    for _, row in ipairs(header_rows) do rows[#rows + 1] = row end
    rows[#rows + 1] = { "File", string.format("%s, %d bytes", name, size) }
    if reads then rows[#rows + 1] = { "Reads", reads } end
    rows[#rows + 1] = { "Time", console.speed(prg_size + chr_size, elapsed) }
    rows.after = { note }
    rows.after[#rows.after + 1] = known.verdict(set, rom_crc, prg_size + chr_size, true, head)
    return rows
end

console.run({
    title = "Famicom/NES cartridge dump",
    intro = {
        "Mappers: " .. famicom.board_list() .. ".",
        "Answer with the mapper number, the board name (SNROM) or the chip (MMC5; ? lists them all),",
        "or leave it out: the dump then finds the board by how the cartridge behaves;",
        "then the image file (" .. DEFAULT_FILE .. " unless named)",
        "and h or v, the mirroring of boards that solder it (h unless named).",
        "A last word ines1 writes the old iNES header instead of NES 2.0.",
    },
    question = "[Mapper] [file] [h|v]: ",
    parse = parse,
    device = "famicom",
    body = dump,
})
