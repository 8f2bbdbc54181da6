-- Backs up the 8 KiB battery RAM of a Famicom/NES cartridge at 0x6000 to a
-- .sav file, or puts one back. Run it with "do dumpers/sram.lua"; it asks
-- what to do, the file and the mapper (MMC1 and MMC3 keep the RAM switched
-- off until told).

local read = require "dump_read"
local famicom = require "dump_famicom"
local crc32 = require "dump_crc32"
local file = require "dump_file"
local console = require "dump_console"
local device = require "dump_device"
local ram = require "dump_ram"

local RAM = 0x6000

-- "battery RAM at 6000-7FFF"
local function what(board)
    return string.format("battery RAM at %04X-%04X", RAM, RAM + board.ram_size - 1)
end

local function no_ram(board)
    local hint = board.ram_on and "" or "\nMMC1 and MMC3 cartridges need their mapper number (1 or 4) after the file."
    read.stop("No RAM answers at 6000." .. hint)
end

-- Whether RAM answers at 0x6000, its first ten bytes put back as they were
-- (held, when given, is what they hold).
local function check_ram(board, held)
    if not ram.test(what(board), RAM, held) then no_ram(board) end
end

local function backup(board, name)
    local clock = console.clock()
    if board.ram_on then board.ram_on() end
    -- Read before anything is written, so the file holds the save as it was.
    local hex, crc = read.at(what(board), RAM, board.ram_size)
    check_ram(board, hex:sub(1, 20))
    if board.ram_off then board.ram_off() end
    local size = file.replace(name, { hex })
    return {
        { "Backed up", string.format("%s to %s, %d bytes", what(board), name, size) },
        { "CRC-32", crc32.hex(crc) },
        { "Time", console.speed(board.ram_size, clock()) },
    }
end

local function restore(board, name)
    local clock = console.clock()
    local size = board.ram_size
    local length, hex = fd_ReadFile(name, 0, size)
    if length == -1 then read.stop("Cannot open " .. name .. ".") end
    if length ~= 2 * size or fd_ReadFile(name, size, 1) ~= 0 then
        read.stop(string.format("%s is not an %d KiB save (%d bytes).", name, size / 1024, size))
    end
    if board.ram_on then board.ram_on() end
    check_ram(board)
    device.write(RAM, hex)
    local back, crc = read.back(what(board), RAM, hex)
    if board.ram_off then board.ram_off() end
    if back ~= hex then
        local at = 1
        while back:sub(at, at + 1) == hex:sub(at, at + 1) do at = at + 2 end
        read.stop(string.format("The RAM does not read back as %s: the first difference is at %04X" ..
            " (%s written, %s read). Try again; the RAM holds a mix of old and new now.", name,
            RAM + (at - 1) / 2, hex:sub(at, at + 1), back:sub(at, at + 1)))
    end
    return {
        { "Restored", string.format("%s from %s, read back the same", what(board), name) },
        { "CRC-32", crc32.hex(crc) },
        { "Time", console.speed(board.ram_size, clock()) },
    }
end

local function parse(words)
    if not words or #words == 0 then return nil, "No answer: nothing was done." end
    local action, name, mapper = (words[1] or ""):lower(), words[2], tonumber(words[3] or "0")
    if (action ~= "backup" and action ~= "restore") or not name or #words > 3 then
        return nil, "Answer backup or restore, then the file, then the mapper if it has one. Nothing was done."
    end
    local board = mapper and mapper % 1 == 0 and famicom.board(mapper)
    if not board then
        return nil, string.format('"%s" is not a mapper this script knows (%s). Nothing was done.', words[3],
            famicom.board_list())
    end
    return { action = action, file = name, board = board }
end

console.run({
    title = "Famicom/NES battery RAM backup and restore",
    intro = {
        "Answer backup or restore, then the .sav file, then the mapper number for MMC1 (1)",
        "and MMC3 (4) cartridges (0, no mapper, unless named).",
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
