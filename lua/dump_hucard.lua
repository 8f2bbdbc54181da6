-- HuCards as a dumper sees them: a 1 MiB address space that a card fills
-- according to its size. Small cards repeat through it; a 384 KiB card shows
-- its first 256 KiB at 0 and again at 0x40000, and its last 128 KiB from
-- 0x80000 on, repeated; a 768 KiB card fills 0 to 0xBFFFF and leaves the top
-- quarter empty or repeated; the 2.5 MiB card keeps 512 KiB fixed at 0 and
-- shows one of four 512 KiB banks from 0x80000, chosen by a write to
-- 0x1FF0-0x1FF3.
--
-- The whole space is read (twice, verified) in 64 KiB reads, and the size
-- follows from which parts of it are copies of others.

local device = require "dump_device"
local read = require "dump_read"

local hucard = {}

local BLOCK = 0x10000
local SPACE = 0x100000
local BLOCKS = SPACE / BLOCK
local BANK_PORT = 0x1FF0
local BANK_START = 0x80000
local BANK_BLOCKS = (SPACE - BANK_START) / BLOCK
local LARGE_BANKS = 4

-- blocks[0] to blocks[15]: { hex, crc } of each 64 KiB of the space.
function hucard.read_space(progress)
    local blocks = {}
    for i = 0, BLOCKS - 1 do
        local address = i * BLOCK
        local hex, crc = read.at(string.format("card memory at %05X-%05X", address, address + BLOCK - 1),
            address, BLOCK)
        blocks[i] = { hex = hex, crc = crc }
        if progress then progress((i + 1) * BLOCK, SPACE) end
    end
    return blocks
end

local function same(blocks, first, copy, count)
    for i = 0, count - 1 do
        if blocks[first + i].hex ~= blocks[copy + i].hex then return false end
    end
    return true
end

local function uniform(block)
    return block.hex == string.rep(block.hex:sub(1, 2), #block.hex / 2)
end

local function range(first, last, into)
    into = into or {}
    for i = first, last do into[#into + 1] = i end
    return into
end

-- What the space holds. Returns { size = bytes, order = block numbers in
-- image order, note = how it was laid out, maybe_large = true when the card
-- fills the space and may have banks }.
function hucard.layout(blocks)
    -- The smallest whole repeat: the card is that big.
    local period = 1
    while period < BLOCKS do
        local repeats = true
        for i = period, BLOCKS - 1 do
            if blocks[i].hex ~= blocks[i % period].hex then
                repeats = false
                break
            end
        end
        if repeats then break end
        period = period * 2
    end
    if period < BLOCKS then
        local size = period * BLOCK
        -- A card smaller than one block repeats inside it.
        if period == 1 then
            local hex, digits = blocks[0].hex, 2 * size
            while digits > 2 and hex:sub(1, digits / 2) == hex:sub(digits / 2 + 1, digits) do digits = digits / 2 end
            size = digits / 2
        end
        return { size = size, order = range(0, period - 1), note = "repeated through the space" }
    end
    -- 256 KiB twice, then 128 KiB four times.
    local quarter, eighth = BLOCKS / 4, BLOCKS / 8
    if same(blocks, 0, quarter, quarter) and same(blocks, 2 * quarter, 2 * quarter + eighth, eighth)
        and same(blocks, 2 * quarter, 3 * quarter, quarter) then
        return {
            size = 3 * quarter * BLOCK / 2,
            order = range(2 * quarter, 2 * quarter + eighth - 1, range(0, quarter - 1)),
            note = "256 KiB at 00000 and 128 KiB at 80000, put back in order",
        }
    end
    -- Three quarters, the last one empty or a copy.
    local top_empty = true
    for i = 3 * quarter, BLOCKS - 1 do top_empty = top_empty and uniform(blocks[i]) end
    if top_empty or same(blocks, 2 * quarter, 3 * quarter, quarter) or same(blocks, quarter, 3 * quarter, quarter) then
        return { size = 3 * quarter * BLOCK, order = range(0, 3 * quarter - 1), note = "00000-BFFFF" }
    end
    return { size = SPACE, order = range(0, BLOCKS - 1), note = "the whole space", maybe_large = true }
end

-- The image's pieces in order, each { hex, crc }. A card smaller than a
-- block is read again at its own size, for its CRC-32.
function hucard.pieces(blocks, layout)
    if layout.size < BLOCK then
        local hex, crc = read.at("card memory at 00000", 0, layout.size)
        return { { hex = hex, crc = crc } }
    end
    local pieces = {}
    for _, i in ipairs(layout.order) do pieces[#pieces + 1] = blocks[i] end
    return pieces
end

-- Brings bank in at 0x80000; sent only when the port does not hold it.
local function switch(bank)
    device.set("bank", BANK_PORT + bank, { 0 })
end

-- Bank 1 in, the first block of the bank window read once: { hex, crc }
-- when it shows something other than what bank 0 showed there (the card has
-- banks, and this is the first read of that block), nil when it does not.
-- A card without the port ignores the write, so nothing is switched back.
local function bank_one_look(blocks)
    switch(1)
    local hex, crc = device.read(BANK_START, BLOCK)
    if hex == blocks[BANK_BLOCKS].hex then return nil end
    return { hex = hex, crc = crc }
end

-- Looks for the bank port of the 2.5 MiB card. Returns nil for a plain
-- 1 MiB card, else banks[1] to banks[3], each a list of blocks, and the
-- bytes looked at.
function hucard.read_banks(blocks, progress)
    local look = bank_one_look(blocks)
    if not look then return nil, BLOCK end
    local first = look.hex and look
    local banks = {}
    local total = (LARGE_BANKS - 1) * BANK_BLOCKS
    for bank = 1, LARGE_BANKS - 1 do
        banks[bank] = {}
        for i = 0, BANK_BLOCKS - 1 do
            local address = BANK_START + i * BLOCK
            local hex, crc = read.block(string.format("bank %d, card memory at %05X-%05X", bank, address,
                address + BLOCK - 1), BLOCK, function()
                switch(bank)
                return address
            end, { first = bank == 1 and i == 0 and first or nil })
            banks[bank][i + 1] = { hex = hex, crc = crc }
            if progress then progress(((bank - 1) * BANK_BLOCKS + i + 1) * BLOCK, total * BLOCK) end
        end
    end
    switch(0)
    return banks, total * BLOCK
end

return hucard
