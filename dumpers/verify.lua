-- Checks an image file against the dump databases: a Famicom/NES .nes, a
-- PC Engine .pce or a battery RAM .sav. Run it with "do dumpers/verify.lua";
-- it needs no dumper. The file itself is only read: a corrected header goes
-- into a copy beside it.

local console = require "dump_console"
local file = require "dump_file"
local read = require "dump_read"
local crc32 = require "dump_crc32"
local bytes_crc = require "dump_crc32_bytes"
local databases = require "dump_databases"
local header = require "dump_nes_header"
local known = require "dump_known"

local HEADER = 16
local TRAINER = 512
-- Copiers put 512 bytes before a HuCard's image; cards come in 8 KiB steps.
local COPIER_HEADER = 512

-- Labels in the column the verdict line uses ("Verified    ...").
local function report(rows)
    for _, row in ipairs(rows) do print(string.format("%-12s%s", row[1], row[2])) end
end

-- The largest image taken: well past any cartridge or card, short of what
-- would make the whole file a burden to hold.
local LARGEST = 64 * 1024 * 1024

local host = require "caldrin"  -- a file's kind: Lua 5.1 opens a folder as a file

local function read_whole(name)
    if host.file_kind(name) == "folder" then return nil, "a folder, not a file" end
    local handle, why = io.open(name, "rb")
    if not handle then return nil, why end
    local size = handle:seek("end")
    if not size or size > LARGEST then
        handle:close()
        return nil, "larger than any image, 64 MiB at most"
    end
    handle:seek("set")
    local bytes = handle:read("*a")
    handle:close()
    return bytes
end

local function hex_of(bytes)
    return (bytes:gsub(".", function(c) return string.format("%02X", c:byte()) end))
end

-- The header fields that differ, as "mapper 1.0 (database 4.0)".
local function differences(have, want)
    local list = {}
    local function compare(label, a, b)
        if a ~= b then list[#list + 1] = string.format("%s %s (database %s)", label, tostring(a), tostring(b)) end
    end
    if not have.nes2 then list[#list + 1] = "iNES, not NES 2.0" end
    compare("mapper", header.mapper_text(have), header.mapper_text(want))
    compare("PRG ROM", have.prg_size, want.prg_size)
    compare("CHR ROM", have.chr_size, want.chr_size)
    compare("mirroring", known.mirroring_text(have), known.mirroring_text(want))
    compare("battery", have.battery, want.battery)
    if have.nes2 then
        compare("PRG RAM", have.prg_ram, want.prg_ram)
        compare("PRG NVRAM", have.prg_nvram, want.prg_nvram)
        compare("CHR RAM", have.chr_ram, want.chr_ram)
        compare("CHR NVRAM", have.chr_nvram, want.chr_nvram)
        compare("timing", have.timing, want.timing)
        compare("console", have.console, want.console)
    end
    if #list == 0 then list[1] = "other bytes" end
    return table.concat(list, ", ")
end

-- The header part of a .nes check: rows, and the corrected header or nil.
-- An entry that cannot make a header is told about and not used.
local function check_header(set, head, rom_crc, rom_size, has_trainer, misc)
    local entry, file_name = databases.header_entry_for_rom(set, crc32.hex(rom_crc), rom_size)
    if not entry then return { { "Header", "the header database does not know this ROM" } } end
    local from_entry, why = header.from_entry(entry)
    if from_entry and (from_entry.prg_size or -1) + from_entry.chr_size ~= rom_size then
        from_entry, why = nil, string.format("its PRG ROM (%s bytes) and CHR ROM (%d bytes) are not the file's ROM" ..
            " (%d bytes)", tostring(from_entry.prg_size), from_entry.chr_size, rom_size)
    end
    if not from_entry then
        known.skipped_entry(set, entry, file_name, why)
        return { { "Header", "the header database's entry cannot make a header" } }
    end
    -- What the entry is silent on is taken as the file's header has it.
    local have = header.read(hex_of(head))
    local want = {}
    for name, value in pairs(have) do want[name] = value end
    for name, value in pairs(from_entry) do want[name] = value end
    want.trainer = has_trainer
    if not misc then want.misc_roms = 0 end
    local expected = header.nes2(want)
    if expected == hex_of(head) then return { { "Header", "agrees with the header database" } } end
    return { { "Header", "differs from the header database: " .. differences(have, header.read(expected)) } },
        expected
end

local function check_nes(name, bytes, set, rows)
    local fields = header.read(hex_of(bytes:sub(1, HEADER)))
    if not fields then
        print(name .. " does not start with an NES header.")
        return
    end
    local start = HEADER + 1
    if fields.trainer then start = start + TRAINER end
    local rom = bytes:sub(start)
    local rom_crc = bytes_crc.of(rom)
    rows[#rows + 1] = { "ROM CRC-32", crc32.hex(rom_crc) .. " (without the header" ..
        (fields.trainer and " and the trainer)" or ")") }
    rows[#rows + 1] = { "ROM size", string.format("%d bytes", #rom) }
    local corrected
    if databases.has(set, "header") then
        local header_rows
        header_rows, corrected = check_header(set, bytes:sub(1, HEADER), rom_crc, #rom, fields.trainer,
            #rom > fields.prg_size + fields.chr_size)
        for _, row in ipairs(header_rows) do rows[#rows + 1] = row end
    end
    report(rows)
    -- Lists of headered images took their CRC-32 over the header and the
    -- ROM; an image with a trainer is not one of them.
    local head = not fields.trainer and hex_of(bytes:sub(1, HEADER)) or nil
    local verdict = known.verdict(set, rom_crc, #rom, true, head)
    if verdict then print(verdict) end
    if not corrected then return end
    local copy = name:gsub("%.[nN][eE][sS]$", "") .. ".fixed.nes"
    local words = console.ask(string.format("Write a corrected copy %s? [y/n] ", copy))
    if not words or (words[1] or ""):lower() ~= "y" then
        print(copy .. " was not written.")
        return
    end
    local ok, why = read.catch(function() file.replace_bytes(copy, read.bytes(corrected) .. bytes:sub(HEADER + 1)) end)
    if ok then
        print(string.format("Wrote %s, %d bytes; %s is as it was.", copy, #bytes, name))
    else
        print(string.format("%s was not written: %s", copy, why))
    end
end

local function check_plain(bytes, set, rows, skip, note, again)
    local image = bytes:sub(skip + 1)
    local crc = bytes_crc.of(image)
    rows[#rows + 1] = { "CRC-32", crc32.hex(crc) .. (note or "") }
    rows[#rows + 1] = { "Size", string.format("%d bytes", #image) }
    report(rows)
    local verdict = known.verdict(set, crc, #image, false, nil, again)
    if verdict then print(verdict) end
end

local function main()
    print("Image file check against the dump databases")
    print("Answer with a .nes, .pce or .sav file.")
    local words = console.ask("File: ")
    if not words or #words == 0 then
        print("No answer: nothing was checked.")
        return
    end
    if #words > 1 then
        print("One file name, please (put it in double quotes if it holds blanks). Nothing was checked.")
        return
    end
    local name = words[1]
    local kind = (name:match("%.(%w+)$") or ""):lower()
    if kind ~= "nes" and kind ~= "pce" and kind ~= "sav" then
        print(name .. " is not a .nes, .pce or .sav file: nothing was checked.")
        return
    end
    local bytes, why = read_whole(name)
    if not bytes then
        print(string.format("%s cannot be read (%s).", name, tostring(why)))
        return
    end
    local set = known.open()
    if not known.any(set) then
        print(string.format("No dump databases found: put their *.dat and *.xml files in one of %s%s.",
            table.concat(set.looked, ", "), os.getenv("CALDRIN_DATS") and "" or " or the folder CALDRIN_DATS names"))
    end
    local rows = { { "File", string.format("%s, %d bytes", name, #bytes) } }
    if kind == "nes" then
        check_nes(name, bytes, set, rows)
    elseif kind == "pce" and #bytes % 8192 == COPIER_HEADER then
        check_plain(bytes, set, rows, COPIER_HEADER, " (without the 512-byte copier header)")
    elseif kind == "pce" then
        check_plain(bytes, set, rows, 0)
    else
        check_plain(bytes, set, rows, 0, nil, "back it up again")
    end
end

main()
