-- Whether memory takes writes, tested without losing what it holds: battery
-- RAM keeps a save in its first bytes. The ten bytes the test writes over
-- are read first and put back.

local device = require "dump_device"
local read = require "dump_read"

local ram = {}

-- Memory that ignores writes may hold the pattern from an earlier test, so
-- only memory that takes the pattern and then its complement is RAM.
local PATTERNS = { "03050709000108020304", "FCFAF8F6FFFEF7FDFCFB" }

-- Tests the memory at address and returns whether it is RAM. held, when
-- given, is what its first ten bytes hold, read already.
function ram.test(what, address, held)
    held = held or read.at(what, address, 10)
    local takes, changed = true, false
    for _, pattern in ipairs(PATTERNS) do
        device.write(address, pattern)
        local seen = read.back(what, address, pattern)
        changed = changed or seen ~= held
        if seen ~= pattern then
            takes = false
            break
        end
    end
    if changed then
        device.write(address, held)
        local back = read.back(what, address, held)
        if back ~= held then
            read.stop(string.format("The RAM at %04X did not take its first ten bytes back (%s written, %s read).",
                address, held, back))
        end
    end
    return takes
end

return ram
