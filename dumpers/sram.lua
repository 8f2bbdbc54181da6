-- Backs up the battery RAM of a Famicom/NES cartridge to a .sav file, or
-- puts one back. Run it with "do dumpers/sram.lua"; it asks what to do, the
-- file and the mapper (or board or chip name: MMC1, MMC3, MMC5 and others
-- keep the RAM switched off until told, MMC6 keeps it at 7000, and some
-- boards bank more than 8 KiB through their registers).
--
-- A board with RAM banks has them found (see dump_ram); the file holds the
-- banks in order, then the save memory a chip keeps elsewhere (the Namco
-- 163's 128 bytes, a Bandai serial EEPROM), which is all it holds on a
-- board without RAM at 0x6000.

local read = require "dump_read"
local famicom = require "dump_famicom"
local crc32 = require "dump_crc32"
local file = require "dump_file"
local console = require "dump_console"
local device = require "dump_device"
local ram = require "dump_ram"
local question = require "dump_question"
local bytes_crc = require "dump_crc32_bytes"
local identify = require "dump_identify"

-- Where the RAM shows and the bytes of one bank.
local function where(board)
    return board.ram_at, board.ram_bank_size
end

local function what(board, banks)
    local at, size = where(board)
    local text = string.format("battery RAM at %04X-%04X", at, at + size - 1)
    if #banks > 1 then text = text .. string.format(" (%d banks)", #banks) end
    local chip = board.ram and board.ram.chip
    if chip then
        text = (#banks > 0 and text .. " and " or "") .. string.format("%s (%d bytes)", chip.what, chip.size)
    end
    return text
end

-- The bytes the file holds past the RAM banks: the chip's own RAM.
local function chip_size(board)
    local chip = board.ram and board.ram.chip
    return chip and chip.size or 0
end

-- The bytes of a whole save: every RAM bank, then the chip's own RAM.
local function save_size(board, banks)
    return board.ram_bank_size * #banks + chip_size(board)
end

-- The progress of a save memory read or written byte by byte (a serial
-- EEPROM takes seconds).
local function chip_progress(chip)
    return function(verb, done, total)
        console.progress(string.format("%s the %s: %d of %d bytes", verb, chip.what, done, total))
    end
end

local function no_ram(board)
    local at = where(board)
    local hint = board.hint and ("\n" .. board.hint) or ""
    if not board.ram_on then
        hint = "\nA cartridge whose mapper the probes did not find can be named: its mapper number (or board or" ..
            " chip name) after the file."
    end
    read.stop(string.format("No RAM answers at %04X.%s", at, hint))
end

-- Tests the RAM (its first ten bytes put back as they were) and finds its
-- banks; bank 0 is left in. held, when given, is what bank 0's first ten
-- bytes hold, read already. No banks when only the chip's own RAM answers.
local function ram_on(board, held)
    local takes
    takes, held = ram.test(what(board, { 0 }), (where(board)), held)
    if not takes then
        -- A board whose chip holds RAM of its own may have none at 0x6000.
        if chip_size(board) > 0 then return {} end
        no_ram(board)
    end
    return ram.banks(board, held)
end

-- The save as the cartridge holds it, read as a backup reads it: bank 0
-- before anything is written, so the tests only put back what they write;
-- every block seen twice alike. Returns the banks, the hex texts (the RAM
-- banks, then the chip's own RAM) and their CRC-32. The RAM is switched off
-- after unless keep_on (a restore writes next).
local function read_save(board, keep_on)
    local at, size = where(board)
    if board.ram_on then board.ram_on() end
    ram.select(board, 0)
    local first, first_crc = read.at(ram.bank_name(0), at, size)
    local banks = ram_on(board, first:sub(1, 20))
    local texts = {}
    local crc = crc32.new()
    if #banks > 0 then
        texts[1] = first
        crc32.add(crc, first_crc, size)
    end
    for i = 2, #banks do
        ram.select(board, banks[i])
        local hex, bank_crc = read.at(ram.bank_name(banks[i]), at, size)
        texts[i] = hex
        crc32.add(crc, bank_crc, size)
    end
    if chip_size(board) > 0 then
        local hex, chip_crc = board.ram.chip.read(nil, chip_progress(board.ram.chip))
        console.clear_progress()
        texts[#texts + 1] = hex
        crc32.add(crc, chip_crc, chip_size(board))
    end
    if board.ram_off and not keep_on then board.ram_off() end
    return banks, texts, crc
end

local function backup(board, name)
    local clock = console.clock()
    local banks, texts, crc = read_save(board)
    local written = file.replace(name, texts)
    return {
        { "Backed up", string.format("%s to %s, %d bytes", what(board, banks), name, written) },
        { "CRC-32", crc32.hex(crc.value) },
        { "Time", console.speed(save_size(board, banks), clock()) },
    }
end

local function article(kib)
    return (kib == 8 or kib == 80) and "an" or "a"
end

-- The file's bytes as hex, when it is a save of the board's banks and its
-- chip's own RAM.
local function save_file(name, board, banks)
    local at, size = where(board)
    local total = save_size(board, banks)
    local whole, hex = fd_ReadFile(name, 0, total)
    if whole ~= 2 * total or fd_ReadFile(name, total, 1) ~= 0 then
        local chip = board.ram and board.ram.chip
        if chip then
            -- An odd size: say what adds up to it.
            local parts = {}
            if #banks > 0 then parts[1] = string.format("%s of RAM at %04X", console.kib(size * #banks), at) end
            parts[#parts + 1] = string.format("the %s's %d bytes", chip.what, chip.size)
            read.stop(string.format("%s is not a save of %d bytes (%s).", name, total, table.concat(parts, " and ")))
        end
        local kib = total / 1024
        if total % 1024 ~= 0 then read.stop(string.format("%s is not a save of %d bytes.", name, total)) end
        read.stop(string.format("%s is not %s %d KiB save (%d bytes).", name, article(kib), kib, total))
    end
    return hex
end

-- What the cartridge holds after a restore that stopped at part number
-- stopped of parts (1-based): the ones before are the file's, the one it
-- stopped in may be either, the ones after are the older save's.
local function half_way(parts, stopped, name, copy)
    local lines = {}
    for i, part in ipairs(parts) do
        local holds = i < stopped and "holds " .. name .. "'s bytes" or i == stopped and
            "may hold some of each, " .. name .. "'s and the older save's" or "holds the older save, as it was"
        lines[#lines + 1] = string.format("  %s %s", part, holds)
    end
    return string.format("The restore stopped part way; the cartridge now:\n%s\n" ..
        "The save it held before is in %s: restore that when the dumper answers again.",
        table.concat(lines, "\n"), copy)
end

local function restore(board, name)
    local clock = console.clock()
    local at, size = where(board)
    local length = fd_ReadFile(name, 0, 1)
    if length == -1 then read.stop("Cannot open " .. name .. ".") end
    local banks, texts, crc = read_save(board, true)
    local total = save_size(board, banks)
    -- Switching the RAM off again goes with every way out; once the save
    -- is written and read back, a failure there changes nothing it holds.
    local function ram_off()
        if board.ram_off then read.catch(board.ram_off) end
    end
    local hex
    local fits, why_not = read.catch(function() hex = save_file(name, board, banks) end)
    if not fits then
        ram_off()
        read.stop(why_not)
    end
    local held = table.concat(texts)
    local file_crc = crc32.hex(bytes_crc.of(read.bytes(hex)))
    if held == hex then
        ram_off()
        return {
            { "Restored", string.format("nothing: %s already holds %s", what(board, banks), name) },
            { "CRC-32", crc32.hex(crc.value) },
            { "Time", console.speed(total, clock()) },
        }
    end
    local copy = file.free_name(file.stem(name) .. ".before-restore-" .. os.date("%Y%m%d-%H%M%S"), ".sav")
    local copied, why = read.catch(function() file.replace(copy, texts) end)
    if not copied then
        ram_off()
        read.stop(why .. "\nWithout a copy of the save on the cartridge, nothing was written to it.")
    end
    console.report({
        { "On the cartridge", string.format("CRC-32 %s, kept in %s", crc32.hex(crc.value), copy) },
        { name, string.format("CRC-32 %s", file_crc) },
    })
    -- The time the answer took is the user's, not the dumper's.
    local asked = clock()
    local yes = question.yes(string.format("Write %s over the save on the cartridge?", name))
    local waited = clock() - asked
    if not yes then
        ram_off()
        return {
            { "Restored", string.format("nothing: %s keeps its save (also in %s)", what(board, banks), copy) },
        }
    end
    local parts = {}
    for _, bank in ipairs(banks) do
        parts[#parts + 1] = #banks > 1 and ram.bank_name(bank) or string.format("battery RAM at %04X", at)
    end
    if chip_size(board) > 0 then parts[#parts + 1] = board.ram.chip.what end
    local function stop_at(part, why)
        ram_off()
        read.stop(why .. "\n" .. half_way(parts, part, name, copy))
    end
    -- Reading a chip's own RAM may have switched the board's RAM off; a
    -- register still as sent is not sent again.
    if board.ram_on then
        local on, why = read.catch(board.ram_on)
        if not on then stop_at(1, why) end
    end
    for i, bank in ipairs(banks) do
        local part = hex:sub((i - 1) * 2 * size + 1, i * 2 * size)
        local ok, why = read.catch(function()
            ram.select(board, bank)
            device.write(at, part)
            local back = read.back(ram.bank_name(bank), at, part)
            if back ~= part then
                local first = 1
                while back:sub(first, first + 1) == part:sub(first, first + 1) do first = first + 2 end
                read.stop(string.format("The RAM does not read back as %s: the first difference is at %04X%s" ..
                    " (%s written, %s read).", name, at + (first - 1) / 2,
                    #banks > 1 and string.format(" in bank %d", bank) or "",
                    part:sub(first, first + 1), back:sub(first, first + 1)))
            end
        end)
        if not ok then stop_at(i, why) end
    end
    if chip_size(board) > 0 then
        local chip = board.ram.chip
        local part = hex:sub(2 * size * #banks + 1)
        local ok, why = read.catch(function()
            local back
            if chip.replace then
                -- A chip read bit by bit (a serial EEPROM) writes and reads
                -- back only what changes.
                back = chip.replace(part, texts[#texts], chip_progress(chip))
            else
                chip.write(part, chip_progress(chip))
                back = chip.read(part, chip_progress(chip))
            end
            console.clear_progress()
            if back ~= part then
                read.stop(string.format("The %s does not read back as %s wrote it.", chip.what, name))
            end
        end)
        if not ok then stop_at(#parts, why) end
    end
    ram_off()
    return {
        { "Restored", string.format("%s from %s, read back the same", what(board, banks), name) },
        { "CRC-32", file_crc },
        { "Before", string.format("CRC-32 %s, kept in %s", crc32.hex(crc.value), copy) },
        { "Time", console.speed(total, clock() - waited) },
    }
end

local function parse(words)
    if not words or #words == 0 then return nil, "No answer: nothing was done." end
    if words[1] == "?" then return nil, table.concat(famicom.table_lines(), "\n"), true end
    local action, name = (words[1] or ""):lower(), words[2]
    if (action ~= "backup" and action ~= "restore") or not name then
        return nil, "Answer backup or restore, then the file, then the mapper if it has one. Nothing was done."
    end
    local entry, after = nil, 4
    if words[3] then
        entry, after = famicom.named(words, 3)
        if not entry then return nil, after .. ". Nothing was done." end
    end
    if words[after] then
        return nil, "Answer backup or restore, then the file, then the mapper if it has one. Nothing was done."
    end
    return { action = action, file = name, entry = entry, by_number = entry and tonumber(words[3]) ~= nil }
end

-- The board, found by probing and the answer checked against it.
local function board_of(answer)
    local entry, row = identify.settle(famicom, answer, answer.action == "backup" and "Back it up" or "Restore it",
        "Nothing was done")
    return famicom.board(entry), row
end

console.run({
    title = "Famicom/NES battery RAM backup and restore",
    intro = {
        "Answer backup or restore, then the .sav file, then the mapper number, board or chip",
        "(MMC1, SXROM, MMC5, MMC6, ...; ? lists them), or nothing: the board is then found",
        "by how the cartridge behaves.",
    },
    question = "backup|restore file [mapper]: ",
    parse = parse,
    device = "famicom",
    nothing = "Nothing was done.",
    stopped = "",
    file = function(answer) return answer.action == "backup" and answer.file or nil end,
    body = function(answer)
        ram.keep_beside(answer.file)
        local board, row = board_of(answer)
        local rows
        if answer.action == "backup" then rows = backup(board, answer.file) else rows = restore(board, answer.file) end
        table.insert(rows, 1, { "Board", row })
        return rows
    end,
})
