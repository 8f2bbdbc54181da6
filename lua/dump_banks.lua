-- Reading a banked memory whose size nobody tells us. A board wires as many
-- bank lines as its chip needs; asking for a bank past the end reaches the
-- start of the chip again. So the banks are read from 0 upward, and at every
-- power of two k the chip is taken to end when bank k shows bank 0 again and
-- bank k + 1 shows bank 1 (two banks, so that one bank repeated inside a
-- game does not cut it short; boards whose banks are 32 KiB compare one,
-- and boards whose last bank is also fixed elsewhere take bank k - 1 alike
-- it as the second sign).
-- Those banks are read once for the comparison; a read that shows a new
-- bank counts as the first of its two.

local device = require "dump_device"
local read = require "dump_read"

local banks = {}

-- "PRG ROM bank 5 (16 KiB banks)", in messages.
local function name_of(memory, i)
    return string.format("%s bank %d (%d KiB banks)", memory.name, i, memory.size / 1024)
end

local function is_power_of_two(n)
    while n > 1 and n % 2 == 0 do n = n / 2 end
    return n == 1
end

-- memory: {
--   name      "PRG ROM", used in messages
--   size      bytes in one bank
--   least     the smallest bank count the memory can have (a power of two)
--   banks     how many banks the board can reach (a power of two)
--   check     banks compared at each power of two (2 unless given)
--   select(i) brings bank i in and returns the address it shows at (after
--             device.forget() it sends the registers afresh)
--   seen(hex) optional, told what every read returned
--   known(hex) optional, true for content already read elsewhere: one read
--             alike it is enough
--   finish()  optional, false when the banks must be read again
-- }
-- progress(bytes) is called as banks come in. once: each bank is read once
-- (see read.block), and banks.confirm reads them the second time.
-- Returns the banks in order, each { hex = ..., crc = ... }, and their count.
function banks.read(memory, progress, once)
    local got = {}
    local bytes_read = 0
    -- One read of bank i, { hex, crc }, or nil when it failed.
    local function glance(i)
        local hex, crc = device.read(memory.select(i), memory.size)
        if memory.seen then memory.seen(hex) end
        return hex and { hex = hex, crc = crc }
    end
    local function bank(i, first)
        local what = name_of(memory, i)
        local hex, crc = read.block(what, memory.size, function() return memory.select(i) end,
            { seen = memory.seen, known = memory.known, first = first, once = once })
        local single = once
        -- A bank write lost on the way leaves the bank before in view, and
        -- both reads agree on it: a bank alike the one before is looked at
        -- once more after its registers are sent afresh.
        local before = got[i - 1]
        if before and before.hex == hex then
            single = false
            device.forget()
            local look = glance(i)
            if not look or look.hex ~= hex then
                hex, crc = read.block(what, memory.size, function() return memory.select(i) end,
                    { seen = memory.seen })
            end
        end
        got[i] = { hex = hex, crc = crc, once = single }
        bytes_read = bytes_read + memory.size
        if progress then progress(bytes_read) end
    end

    -- One pass over the banks; returns their count.
    local function pass()
        local count = memory.banks
        local check = memory.check or 2
        for i = 0, memory.banks - 1 do
            if i >= memory.least and i > 0 and is_power_of_two(i) then
                local compared = math.min(i, check)
                -- Bank i - 1 alike the fixed last bank is the second sign.
                if memory.known and memory.known(got[i - 1].hex) then compared = 1 end
                local looks = {}
                for j = 0, compared - 1 do
                    looks[j] = glance(i + j)
                    if not looks[j] or looks[j].hex ~= got[j].hex then break end
                    if j == compared - 1 then count = i end
                end
                if count == i then break end
                -- Bank i + j is the one selected now: its read comes first.
                for j = #looks, 0, -1 do
                    if looks[j] then bank(i + j, looks[j]) end
                end
            end
            if not got[i] then bank(i) end
        end
        return count
    end

    local count = pass()
    while memory.finish and not memory.finish() do
        got = {}
        count = pass()
    end

    local list = {}
    for i = 0, count - 1 do list[i + 1] = got[i] end
    return list, count
end

-- The second read of every bank banks.read read once, compared with the
-- first; banks whose reads differ are read until two agree, as always.
-- progress(bytes) as for banks.read.
function banks.confirm(memory, list, progress)
    for index, got in ipairs(list) do
        local i = index - 1
        if got.once then
            got.hex, got.crc = read.block(name_of(memory, i), memory.size,
                function() return memory.select(i) end,
                { seen = memory.seen, known = memory.known, first = { hex = got.hex, crc = got.crc } })
            got.once = nil
        end
        if progress then progress(index * memory.size) end
    end
end

return banks
