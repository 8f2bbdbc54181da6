-- Whether memory takes writes, tested without losing what it holds: battery
-- RAM keeps a save in its first bytes. The ten bytes the test writes over
-- are read first and put back. When they cannot be put back (the dumper
-- pulled out, a write refused, Ctrl-C), the run stops saying so, with the
-- bytes that belong there, also written to NAME.ram-test-bytes.bin beside
-- the image or save.

local device = require "dump_device"
local read = require "dump_read"
local file = require "dump_file"

local ram = {}

local SIZE = 10

-- The image or save the run writes, beside which bytes a test could not
-- put back are kept (nil: none, the message alone gives them).
local beside

function ram.keep_beside(name)
    beside = name
end

-- "A0 A1 A2"
local function spaced(hex)
    return (hex:gsub("(%x%x)", "%1 "):gsub(" $", ""))
end

-- body writes over bytes of a save and puts them back. When it stops part
-- way, the bytes are looked at and, unless they are already as they were,
-- put back once more (put_back: selects what held them and writes them);
-- when that fails too the run stops with why, where the bytes belong and
-- the file that keeps them.
local function putting_back(body, where, held, put_back, read_here)
    local ok, why = read.catch(body)
    if ok then return end
    local back = read.catch(function()
        -- What was sent before the stop may not have arrived.
        device.forget()
        if read_here() == held then return end
        put_back()
        if read_here() ~= held then read.stop("") end
    end)
    if back then read.stop(why) end
    local kept = ""
    if beside then
        local name = file.free_name(file.stem(beside), ".ram-test-bytes.bin")
        if read.catch(function() file.replace_bytes(name, read.bytes(held)) end) then
            kept = string.format(" They are kept in %s.", name)
        else
            kept = string.format(" They could not be written to %s either: note them down.", name)
        end
    end
    read.stop(string.format("%s\nThe RAM test may have left its own bytes at %s, where a save keeps its first" ..
        " bytes, and could not put them back: they belong there as %s.%s Write them back when the dumper answers" ..
        " again.", why, where, spaced(held), kept))
end

-- Every bit of the bytes turned over: memory that ignores writes cannot
-- show it, whatever it held, and RAM shows every bit take both values.
local function complement(hex)
    return (hex:gsub("%x%x", function(digits) return string.format("%02X", 255 - tonumber(digits, 16)) end))
end

-- The bytes at address (ten unless length is given), read until two reads
-- agree (at most five); nil when none do.
function ram.steady(address, length)
    local seen = {}
    for _ = 1, 5 do
        local hex = device.read(address, length or SIZE)
        if not hex then read.stop("RAM test: the device stopped answering. Is the dumper still connected?") end
        if seen[hex] then return hex end
        seen[hex] = true
    end
    return nil
end

-- Tests the memory at address and returns whether it is RAM, and what its
-- first ten bytes hold. held, when given, is that, read already. Memory
-- that forgets what it holds when the power goes (CHR RAM) is volatile: one
-- read of what it holds is enough, since a wrong one costs nothing there;
-- otherwise two reads alike come before anything is written. One read after
-- the write alike what was written or alike what was held settles it.
function ram.test(what, address, held, volatile)
    if not held and volatile then held = device.read(address, SIZE) end
    held = held or ram.steady(address)
    -- Reads that never agree are an open bus that floats: no memory there.
    if not held then return false end
    local flipped = complement(held)
    local takes = false
    local function test()
        device.write(address, flipped)
        local seen
        local settled, why, unsettled = read.catch(function()
            seen = read.block(what, SIZE, function() return address end,
                { known = function(hex) return hex == flipped or hex == held end })
        end)
        -- Volatile memory's one read of what it held may have been an open
        -- bus that floats: reads that come back but never agree after the
        -- write are no memory. A device gone is a device gone, and Ctrl-C is
        -- Ctrl-C.
        if unsettled and volatile then return end
        if not settled then read.stop(why) end
        takes = seen == flipped
        -- Memory that took part of the write gets its bytes back too, unless a
        -- single read of volatile memory may have been the wrong one.
        if takes or (seen ~= held and not volatile) then
            device.write(address, held)
            local back = read.back(what, address, held)
            if back ~= held then
                read.stop(string.format("The RAM at %04X did not take its first ten bytes back (%s written, %s read).",
                    address, held, back))
            end
        end
    end
    -- Memory that forgets at power-off holds no save to put back.
    if volatile then
        test()
    else
        putting_back(test, string.format("%04X-%04X", address, address + SIZE - 1), held,
            function() device.write(address, held) end, function() return device.read(address, SIZE) end)
    end
    return takes, held
end

-- RAM banks, on boards whose registers bank their PRG RAM (board.ram.bank,
-- see dump_famicom).

function ram.select(board, bank)
    if board.ram and board.ram.bank then board.ram.bank(bank) end
end

function ram.bank_name(bank)
    return string.format("RAM bank %d", bank)
end

-- The first byte of a RAM bank; expected, when given, is what it should
-- hold: one read alike it is enough.
local function byte_at(board, bank, expected)
    board.ram.bank(bank)
    local what = ram.bank_name(bank)
    if expected then return read.back(what, board.ram_at, expected) end
    return read.at(what, board.ram_at, 1)
end

-- The RAM banks the board wires, in order: { 0 } unless its bank lines
-- are found wired. A line is wired when a byte written through it reads
-- back there and leaves bank 0 as it was; the byte is put back. Bank 0 is
-- left in. held, when given, is what bank 0's first bytes hold, read
-- already.
function ram.banks(board, held)
    local layout = board.ram
    if not layout or not layout.bank then return { 0 } end
    local at = board.ram_at
    ram.select(board, 0)
    local first = held and held:sub(1, 2) or byte_at(board, 0)
    local wired = {}
    for _, line in ipairs(layout.lines) do
        local old = byte_at(board, line)
        local mark
        for _, candidate in ipairs({ "55", "AA", "0F", "F0" }) do
            if candidate ~= old and candidate ~= first then
                mark = candidate
                break
            end
        end
        -- The byte goes back where it was written, the same cell whichever
        -- bank it showed in.
        local function put_back()
            ram.select(board, line)
            device.write(at, old)
        end
        putting_back(function()
            device.write(at, mark)
            if byte_at(board, line, mark) == mark and byte_at(board, 0, first) == first then
                wired[#wired + 1] = line
            end
            put_back()
            local back = byte_at(board, line, old)
            if back ~= old then
                read.stop(string.format("RAM bank %d did not take its first byte back (%s written, %s read).", line,
                    old, back))
            end
        end, string.format("%04X in RAM bank %d", at, line), old, put_back, function()
            ram.select(board, line)
            return device.read(at, 1)
        end)
    end
    ram.select(board, 0)
    local banks = { 0 }
    for _, line in ipairs(wired) do
        for i = 1, #banks do banks[#banks + 1] = banks[i] + line end
    end
    table.sort(banks)
    return banks
end

return ram
