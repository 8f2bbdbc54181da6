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

-- Taito's X1-017 was long taken to wire its PRG banks in another order
-- (mapper 82); its mask ROM's A13-A16 are the 82 bank number's bits turned
-- round (mapper 552). The same turn takes an image either way: 128 KiB,
-- 8 KiB banks.
local X1_017_PRG, X1_017_BANK = 0x20000, 0x2000

local function x1_017_reordered(prg)
    local banks = {}
    for bank = 0, 15 do
        local turned = 0
        for bit = 0, 3 do
            if math.floor(bank / 2 ^ bit) % 2 == 1 then turned = turned + 2 ^ (3 - bit) end
        end
        banks[#banks + 1] = prg:sub(turned * X1_017_BANK + 1, (turned + 1) * X1_017_BANK)
    end
    return table.concat(banks)
end

-- Whether the databases know a ROM of this CRC-32 (a number) and size.
local function known_rom(set, crc, size)
    return databases.verify(set, { databases.key(crc32.hex(crc), size) }, { "dumps", "header" }) ~= nil or
        databases.header_entry_for_rom(set, crc32.hex(crc), size) ~= nil
end

-- A mapper 82 image whose PRG the databases know in the chip's order: the
-- ROM in that order, and the header to go with it, or nil.
local function as_552(set, fields, rom)
    if fields.mapper ~= 82 or fields.prg_size ~= X1_017_PRG or fields.trainer then return nil end
    local turned = x1_017_reordered(rom:sub(1, X1_017_PRG)) .. rom:sub(X1_017_PRG + 1)
    local crc = bytes_crc.of(turned)
    if not known_rom(set, crc, #turned) then return nil end
    local entry = databases.header_entry_for_rom(set, crc32.hex(crc), #turned)
    local want = entry and header.from_entry(entry)
    if not want then
        want = {}
        for key, value in pairs(fields) do want[key] = value end
        want.mapper, want.submapper = 552, 0
    end
    want.trainer, want.misc_roms = false, 0
    return turned, crc, header.nes2(want)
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
    local turned, turned_crc, turned_header = nil, nil, nil
    if not known_rom(set, rom_crc, #rom) then turned, turned_crc, turned_header = as_552(set, fields, rom) end
    if turned then
        rows[#rows + 1] = { "Bank order", string.format("mapper 82's; the databases know the ROM in the chip's" ..
            " order, mapper 552 (CRC-32 %s)", crc32.hex(turned_crc)) }
        rom, rom_crc, corrected = turned, turned_crc, turned_header
    elseif databases.has(set, "header") then
        local header_rows
        header_rows, corrected = check_header(set, bytes:sub(1, HEADER), rom_crc, #rom, fields.trainer,
            #rom > fields.prg_size + fields.chr_size)
        for _, row in ipairs(header_rows) do rows[#rows + 1] = row end
    end
    report(rows)
    -- Lists of headered images took their CRC-32 over the header and the
    -- ROM; an image with a trainer is not one of them.
    local head = not fields.trainer and not turned and hex_of(bytes:sub(1, HEADER)) or nil
    local verdict = known.verdict(set, rom_crc, #rom, true, head)
    if verdict then print(verdict) end
    if not corrected then return end
    local copy = name:gsub("%.[nN][eE][sS]$", "") .. ".fixed.nes"
    local words = console.ask(string.format("Write a corrected copy %s? [y/n] ", copy))
    if not words or (words[1] or ""):lower() ~= "y" then
        print(copy .. " was not written.")
        return
    end
    local body = turned or bytes:sub(HEADER + 1)
    local ok, why = read.catch(function() file.replace_bytes(copy, read.bytes(corrected) .. body) end)
    if ok then
        print(string.format("Wrote %s, %d bytes; %s is as it was.", copy, HEADER + #body, name))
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
