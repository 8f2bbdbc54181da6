-- Backs up the battery RAM of a Famicom/NES cartridge to a .sav file, or
-- puts one back. Run it with "do dumpers/sram.lua"; it asks what to do, the
-- file and the mapper (or board or chip name: MMC1, MMC3, MMC5 and others
-- keep the RAM switched off until told, MMC6 keeps it at 7000, and some
-- boards bank more than 8 KiB through their registers).
--
-- A board with RAM banks has them found before anything is read: a bank
-- line is wired when a byte written through it reads back there and leaves
-- bank 0 as it was. The byte is put back. The file holds the banks in
-- order.

local read = require "dump_read"
local famicom = require "dump_famicom"
local crc32 = require "dump_crc32"
local file = require "dump_file"
local console = require "dump_console"
local device = require "dump_device"
local ram = require "dump_ram"

local function where(board)
    local ram = board.ram or {}
    local at, size = ram.at or 0x6000, ram.size or 0x2000
    return at, size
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

local function no_ram(board)
    local at = where(board)
    local hint = board.hint and ("\n" .. board.hint) or ""
    if not board.ram_on then
        hint = "\nMMC1, MMC3, MMC5 and other cartridges with a mapper need their mapper number (or board or chip" ..
            " name) after the file."
    end
    read.stop(string.format("No RAM answers at %04X.%s", at, hint))
end

-- Whether RAM answers, its first ten bytes put back as they were (held is
-- what they hold).
local function check_ram(board, held)
    local at = where(board)
    if not ram.test(what(board, { 0 }), at, held) then no_ram(board) end
end

local function select_bank(board, bank)
    if board.ram and board.ram.bank then board.ram.bank(bank) end
end

local function byte_at(board, bank)
    board.ram.bank(bank)
    return read.at(string.format("RAM bank %d", bank), (where(board)), 1)
end

-- The RAM banks the board wires, in order: { 0 } unless its bank lines
-- are found wired.
local function ram_banks(board)
    local ram = board.ram
    if not ram or not ram.bank then return { 0 } end
    local at = where(board)
    local first = byte_at(board, 0)
    local wired = {}
    for _, line in ipairs(ram.lines) do
        local old = byte_at(board, line)
        local mark
        for _, candidate in ipairs({ "55", "AA", "0F", "F0" }) do
            if candidate ~= old and candidate ~= first then
                mark = candidate
                break
            end
        end
        device.write(at, mark)
        local stuck = byte_at(board, line) == mark
        local bank_0 = stuck and byte_at(board, 0)
        if stuck and bank_0 == first then wired[#wired + 1] = line end
        -- The byte goes back where it was written, the same cell whichever
        -- bank it showed in.
        select_bank(board, line)
        device.write(at, old)
        if byte_at(board, line) ~= old then
            read.stop(string.format("RAM bank %d did not take its first byte back (%s written, %s read).", line, old,
                byte_at(board, line)))
        end
    end
    local banks = { 0 }
    for _, line in ipairs(wired) do
        for i = 1, #banks do banks[#banks + 1] = banks[i] + line end
    end
    table.sort(banks)
    return banks
end

-- Switches the RAM on, tests it and finds its banks; bank 0 is left in.
local function ram_on(board)
    if board.ram_on then board.ram_on() end
    local at = where(board)
    -- Read before anything is written, so a backup holds the save as it was.
    local held = read.at("RAM test bytes", at, 10)
    -- A board whose chip holds RAM of its own may have none at 0x6000.
    if chip_size(board) > 0 and not ram.test(what(board, { 0 }), at, held) then return {} end
    check_ram(board, held)
    local banks = ram_banks(board)
    select_bank(board, 0)
    return banks
end

local function backup(board, name)
    local clock = console.clock()
    local at, size = where(board)
    local banks = ram_on(board)
    local texts = {}
    local crc = crc32.new()
    for i, bank in ipairs(banks) do
        select_bank(board, bank)
        local hex, bank_crc = read.at(string.format("RAM bank %d", bank), at, size)
        texts[i] = hex
        crc32.add(crc, bank_crc, size)
    end
    if chip_size(board) > 0 then
        local hex, chip_crc = board.ram.chip.read()
        texts[#texts + 1] = hex
        crc32.add(crc, chip_crc, chip_size(board))
    end
    if board.ram_off then board.ram_off() end
    local written = file.replace(name, texts)
    return {
        { "Backed up", string.format("%s to %s, %d bytes", what(board, banks), name, written) },
        { "CRC-32", crc32.hex(crc.value) },
        { "Time", console.speed(size * #banks + chip_size(board), clock()) },
    }
end

local function article(kib)
    return (kib == 8 or kib == 80) and "an" or "a"
end

local function restore(board, name)
    local clock = console.clock()
    local at, size = where(board)
    local length = fd_ReadFile(name, 0, 1)
    if length == -1 then read.stop("Cannot open " .. name .. ".") end
    local banks = ram_on(board)
    local total = size * #banks + chip_size(board)
    local whole, hex = fd_ReadFile(name, 0, total)
    if whole ~= 2 * total or fd_ReadFile(name, total, 1) ~= 0 then
        local kib = total / 1024
        if total % 1024 ~= 0 then read.stop(string.format("%s is not a save of %d bytes.", name, total)) end
        read.stop(string.format("%s is not %s %d KiB save (%d bytes).", name, article(kib), kib, total))
    end
    local crc = crc32.new()
    for i, bank in ipairs(banks) do
        local part = hex:sub((i - 1) * 2 * size + 1, i * 2 * size)
        select_bank(board, bank)
        device.write(at, part)
        local back, bank_crc = read.back(string.format("RAM bank %d", bank), at, part)
        if back ~= part then
            local first = 1
            while back:sub(first, first + 1) == part:sub(first, first + 1) do first = first + 2 end
            if board.ram_off then board.ram_off() end
            read.stop(string.format("The RAM does not read back as %s: the first difference is at %04X%s" ..
                " (%s written, %s read). Try again; the RAM holds a mix of old and new now.", name,
                at + (first - 1) / 2, #banks > 1 and string.format(" in bank %d", bank) or "",
                part:sub(first, first + 1), back:sub(first, first + 1)))
        end
        crc32.add(crc, bank_crc, size)
    end
    if chip_size(board) > 0 then
        local chip = board.ram.chip
        local part = hex:sub(2 * size * #banks + 1)
        chip.write(part)
        local back, chip_crc = chip.read()
        if back ~= part then
            if board.ram_off then board.ram_off() end
            read.stop(string.format("The %s does not read back as %s wrote it. Try again.", chip.what, name))
        end
        crc32.add(crc, chip_crc, chip.size)
    end
    if board.ram_off then board.ram_off() end
    return {
        { "Restored", string.format("%s from %s, read back the same", what(board, banks), name) },
        { "CRC-32", crc32.hex(crc.value) },
        { "Time", console.speed(total, clock()) },
    }
end

local function parse(words)
    if not words or #words == 0 then return nil, "No answer: nothing was done." end
    if words[1] == "?" then return nil, table.concat(famicom.table_lines(), "\n"), true end
    local action, name = (words[1] or ""):lower(), words[2]
    if (action ~= "backup" and action ~= "restore") or not name then
        return nil, "Answer backup or restore, then the file, then the mapper if it has one. Nothing was done."
    end
    local entry, after = famicom.boards[0], 4
    if words[3] then
        entry, after = famicom.named(words, 3)
        if not entry then return nil, after .. ". Nothing was done." end
    end
    if words[after] then
        return nil, "Answer backup or restore, then the file, then the mapper if it has one. Nothing was done."
    end
    return { action = action, file = name, board = famicom.board(entry) }
end

console.run({
    title = "Famicom/NES battery RAM backup and restore",
    intro = {
        "Answer backup or restore, then the .sav file, then the mapper number, board or chip",
        "(MMC1, SXROM, MMC5, MMC6, ...; ? lists them; 0, no mapper, unless named).",
    },
    question = "backup|restore file [mapper]: ",
    parse = parse,
    device = "famicom",
    nothing = "Nothing was done.",
    stopped = "",
    file = function(answer) return answer.action == "backup" and answer.file or nil end,
    body = function(answer)
        if answer.action == "backup" then return backup(answer.board, answer.file) end
        return restore(answer.board, answer.file)
    end,
})
