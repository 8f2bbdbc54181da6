-- Reading cartridge memory so that what lands in an image has been seen
-- twice. A dirty contact gives reads that differ; two reads that agree are
-- taken as the cartridge's content. The two reads follow one bank switch:
-- the registers are sent again only when reads failed or disagreed.

local caldrin = require "caldrin"
local device = require "dump_device"

local read = {}

-- Reads of one block: two, and when they differ up to three more, any two
-- of them agreeing.
local ATTEMPTS = 5

-- Ends a dump with a message for the user. The dumpers catch it, print the
-- message and leave no image behind; any other error is a fault of the
-- script and goes to the program as it is.
function read.stop(message)
    error({ stop = message }, 0)
end

read.INTERRUPTED = "Ctrl-C was pressed."

-- Runs body; returns true when it ran to its end, or false, the message
-- of a stop and whether it was reads that never agreed (see read.block).
-- Ctrl-C, which ends the script with an error of the engine's, is a stop
-- too, so each run says what it says for any other. Other errors pass
-- through.
function read.catch(body)
    local ok, failure = pcall(body)
    if ok then return true end
    if type(failure) == "table" and failure.stop then return false, failure.stop, failure.unsettled == true end
    if caldrin.interrupted() then return false, read.INTERRUPTED end
    error(failure, 0)
end

-- Reads length bytes and returns them as hex text with their CRC-32.
-- what names the block in the message when the reads never agree.
-- select() brings the block in and returns the address to read. It is
-- called before the first read, and again only after a read that failed or
-- reads that disagree: device.forget() has then made the registers go
-- afresh, in case a bank write went astray. extra, when given, may hold:
--   seen(hex)   told what every read returned (bus-conflict boards keep
--               track of what the CPU sees)
--   first       a read of the block already made, the first of them:
--               { hex, crc }
--   known(hex)  true for content read elsewhere (a fixed bank seen through
--               another window): one read alike it makes the two
--   once        one read that came back is enough: the whole image is to
--               be checked against the dump databases, and read again
--               (read.block with first) only when they do not know it
function read.block(what, length, select, extra)
    extra = extra or {}
    local earlier, empty = {}, 0
    local address = select()
    local tries = 1
    local first = extra.first
    if first then
        if extra.once or (extra.known and extra.known(first.hex)) then return first.hex, first.crc end
        earlier[1] = first
        tries = 2
    end
    for attempt = tries, ATTEMPTS do
        local hex, crc = device.read(address, length)
        if extra.seen then extra.seen(hex) end
        if hex and (extra.once or (extra.known and extra.known(hex))) then return hex, crc end
        if hex then
            for _, other in ipairs(earlier) do
                if other.hex == hex then return hex, crc end
            end
            earlier[#earlier + 1] = { hex = hex }
        else
            empty = empty + 1
        end
        if attempt < ATTEMPTS and (not hex or #earlier > 1) then
            device.forget()
            address = select()
        end
    end
    if empty > 0 then
        read.stop(string.format("%s: %d of %d reads came back empty; the device stopped answering.\n" ..
            "Is the dumper still connected, with the cartridge in it?", what, empty, ATTEMPTS))
    end
    -- Marked, for a memory test to tell an open bus that floats from a
    -- device gone.
    error({ stop = string.format("%s: %d reads, no two alike.\nClean the cartridge contacts and seat it again.",
        what, ATTEMPTS), unsettled = true }, 0)
end

-- A block at a fixed address.
function read.at(what, address, length)
    return read.block(what, length, function() return address end)
end

-- Reads back what was just written at address: one read alike it is
-- enough. Returns what the memory holds.
function read.back(what, address, written)
    return read.block(what, #written / 2, function() return address end,
        { known = function(hex) return hex == written end })
end

-- Hex text as the script functions give it, to bytes for searching.
local byte_of = {}
for value = 0, 255 do
    local digits = string.format("%02X", value)
    byte_of[digits] = string.char(value)
    byte_of[digits:lower()] = string.char(value)
end

function read.bytes(hex)
    return (hex:gsub("%x%x", byte_of))
end

return read
