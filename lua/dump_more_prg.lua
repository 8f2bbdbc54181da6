-- PRG ROM beyond a board's first PRG memory: the further chips or outer
-- banks of a multicart, the ROM of an expansion cartridge plugged into the
-- game (see more_prg in dump_famicom). Each is read when it shows a ROM of
-- its own: a part whose first KiB is an open bus (one byte over and over,
-- each address's high byte, or reads that never agree) holds no chip, and
-- one alike the start of a part read before is that part again (an address
-- line the board leaves unwired). The image holds the parts read, in order.

local banks = require "dump_banks"
local read = require "dump_read"
local device = require "dump_device"
local console = require "dump_console"

local more = {}

local PROBE = 0x400
local READS = 3

-- What an open bus shows in a window: one byte over and over, or the high
-- byte of each address (the last byte the bus carried).
function more.open_bus(hex, address)
    if (hex:gsub(hex:sub(1, 2), "")) == "" then return true end
    local high = {}
    for i = 0, #hex / 2 - 1 do high[#high + 1] = string.format("%02X", math.floor((address + i) / 256) % 256) end
    return hex:upper() == table.concat(high)
end

-- The first KiB of a part, or nil when nothing answers there: reads that
-- never agree (a floating bus), or an open bus's pattern.
local function start_of(memory)
    local seen = {}
    for attempt = 1, READS do
        local address = memory.select(0, attempt > 1)
        local hex = device.read(address, PROBE)
        if not hex then read.stop(memory.name .. ": the device stopped answering.") end
        if seen[hex] then return (not more.open_bus(hex, address)) and hex or nil end
        seen[hex] = true
    end
    return nil
end

-- Reads the further parts of board after prg, the PRG read already, and
-- appends their banks to it. progress_from(bytes) gives the progress
-- function of a part starting that many bytes in. Returns the parts, each
-- { memory, first (index in prg), count, skipped (why it was not read) },
-- the first PRG memory first; none for boards without further parts.
function more.read(board, prg, progress_from, once)
    local parts = {}
    if #board.more_prg == 0 then return parts end
    parts[1] = { memory = board.prg, first = 1, count = #prg }
    local starts = { prg[1].hex:sub(1, 2 * PROBE) }
    for _, memory in ipairs(board.more_prg) do
        local start = start_of(memory)
        local part = { memory = memory, first = #prg + 1, count = 0 }
        if not start then
            part.skipped = "nothing"
        else
            for i, earlier in ipairs(starts) do
                if earlier == start then part.skipped = "the same as " .. (parts[i].memory.part or "the first") end
            end
        end
        if not part.skipped then
            local got, count = banks.read(memory, progress_from(#prg * board.prg.size), once)
            for _, bank in ipairs(got) do prg[#prg + 1] = bank end
            part.count = count
            starts[#starts + 1] = start
        end
        parts[#parts + 1] = part
    end
    return parts
end

-- The second read of every bank read once (see banks.confirm), part by part.
function more.confirm(board, prg, parts, progress)
    if #parts == 0 then return banks.confirm(board.prg, prg, progress) end
    for _, part in ipairs(parts) do
        local list = {}
        for i = part.first, part.first + part.count - 1 do list[#list + 1] = prg[i] end
        local base = (part.first - 1) * board.prg.size
        banks.confirm(part.memory, list, function(bytes) progress(base + bytes) end)
    end
end

-- "internal 128 KiB, expansion 128 KiB" for the report; parts skipped say
-- why ("chip 2 shows nothing").
function more.describe(board, parts)
    local read_parts, skipped = {}, {}
    for _, part in ipairs(parts) do
        local name = part.memory.part or "first"
        if part.skipped then
            skipped[#skipped + 1] = string.format("%s shows %s", name, part.skipped)
        else
            read_parts[#read_parts + 1] = string.format("%s %s", name, console.kib(part.count * part.memory.size))
        end
    end
    local text = table.concat(read_parts, ", ")
    if #skipped > 0 then text = text .. "; " .. table.concat(skipped, ", ") end
    return text
end

return more
