-- Dumps a PC Engine HuCard to a .pce image (no header).
-- Run it with "do dumpers/pce.lua"; it asks for the file name.

local hucard = require "dump_hucard"
local crc32 = require "dump_crc32"
local file = require "dump_file"
local console = require "dump_console"
local known = require "dump_known"

local DEFAULT_FILE = "cart.pce"

local function parse(words)
    if not words then return nil, "No answer: nothing was dumped." end
    if #words > 1 then
        return nil, "One file name, please (put it in double quotes if it holds blanks). Nothing was dumped."
    end
    return { file = words[1] or DEFAULT_FILE }
end

local function dump(answer)
    local clock = console.clock()
    local name = answer.file
    local blocks = hucard.read_space(function(done, total)
        console.progress(string.format("Reading the card: %d of %d KiB", done / 1024, total / 1024))
    end)
    local layout = hucard.layout(blocks)
    local pieces = hucard.pieces(blocks, layout)
    local read_bytes = 0x100000
    if layout.maybe_large then
        local banks, looked_at = hucard.read_banks(blocks, function(done, total)
            console.progress(string.format("Reading the banks of the large card: %d of %d KiB", done / 1024,
                total / 1024))
        end)
        read_bytes = read_bytes + looked_at
        if banks then
            for _, bank in ipairs(banks) do
                for _, block in ipairs(bank) do pieces[#pieces + 1] = block end
            end
            layout.size = read_bytes
            layout.note = "512 KiB fixed and four banks of 512 KiB"
        end
    end

    local image_crc = crc32.new()
    local texts = {}
    for _, piece in ipairs(pieces) do
        crc32.add(image_crc, piece.crc, #piece.hex / 2)
        texts[#texts + 1] = piece.hex
    end
    local set = known.open()
    console.progress(string.format("Writing %s", name))
    local size = file.replace(name, texts)
    local elapsed = clock()
    console.clear_progress()
    local rows = {
        { "HuCard", string.format("%s (%s)", console.kib(layout.size), layout.note) },
        { "CRC-32", crc32.hex(image_crc.value) },
        { "File", string.format("%s, %d bytes", name, size) },
        { "Time", console.speed(layout.size, elapsed) .. string.format(" (%s read from the card)",
            console.kib(read_bytes)) },
    }
    rows.after = { known.verdict(set, image_crc.value, layout.size) }
    return rows
end

console.run({
    title = "PC Engine HuCard dump",
    intro = { "Answer with the image file (" .. DEFAULT_FILE .. " unless named)." },
    question = "File: ",
    parse = parse,
    device = "pc engine",
    body = dump,
})
