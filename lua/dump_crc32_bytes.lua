-- CRC-32 of bytes a script holds itself (an image file read from the host),
-- where no device read hands the CRC over. Lua 5.1 has no bit operations:
-- the register is kept as four bytes, and exclusive-or of two bytes is one
-- lookup in a 64 KiB table, so each byte of data costs five lookups.

local crc32 = require "dump_crc32"

local bytes_crc = {}

local byte, floor = string.byte, math.floor

local xor8, table0, table1, table2, table3

local function build()
    xor8 = {}
    for a = 0, 255 do
        for b = 0, 255 do xor8[a * 256 + b] = crc32.xor(a, b) end
    end
    -- The usual table for the reflected polynomial, split into its bytes.
    table0, table1, table2, table3 = {}, {}, {}, {}
    for n = 0, 255 do
        local c = n
        for _ = 1, 8 do
            if c % 2 == 1 then
                c = crc32.xor(floor(c / 2), 0xEDB88320)
            else
                c = floor(c / 2)
            end
        end
        table0[n], table1[n] = c % 256, floor(c / 256) % 256
        table2[n], table3[n] = floor(c / 65536) % 256, floor(c / 16777216)
    end
end

-- The CRC-32 of text (a string of bytes) as a number from 0 to 2^32 - 1.
function bytes_crc.of(text)
    if not xor8 then build() end
    local x, t0, t1, t2, t3 = xor8, table0, table1, table2, table3
    local r0, r1, r2, r3 = 255, 255, 255, 255
    local length = #text
    local at = 1
    while at <= length do
        local last = math.min(at + 4095, length)
        local piece = { byte(text, at, last) }
        for i = 1, #piece do
            local n = x[r0 * 256 + piece[i]]
            r0, r1, r2, r3 = x[r1 * 256 + t0[n]], x[r2 * 256 + t1[n]], x[r3 * 256 + t2[n]], t3[n]
        end
        at = last + 1
    end
    return (255 - r3) * 16777216 + (255 - r2) * 65536 + (255 - r1) * 256 + (255 - r0)
end

return bytes_crc
