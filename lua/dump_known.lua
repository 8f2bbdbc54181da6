-- What the databases say about a dump: the header a Famicom/NES image gets,
-- and whether the image is a known-good dump.

local databases = require "dump_databases"
local header = require "dump_nes_header"
local crc32 = require "dump_crc32"
local console = require "dump_console"

local known = {}

-- Reads the databases. A line about a skipped file takes the place of the
-- progress line, which the next progress call brings back.
function known.open()
    return databases.open(function(line)
        console.clear_progress()
        print(known.printable(line))
    end)
end

-- Whether any database file was read.
function known.any(set)
    return #set.files > 0
end

-- Control characters in a text from a database (a name) are shown as "?":
-- printed raw they would move the cursor, clear the screen or forge lines.
function known.printable(text)
    return (text:gsub("%c", "?"))
end

-- A line about a header database entry that is not used, and why.
function known.skipped_entry(set, entry, file, why)
    set.say(string.format("Skipped     the entry %s of %s: %s", entry.name or "?", file, why))
end

-- The header database's entry for a dump and its fields, or nil; an entry
-- that cannot be used is told about (when say) and passed over.
local function usable_header_entry(set, prg_crc, prg_size, chr_crc, chr_size, say)
    local entry, file = databases.header_entry(set, crc32.hex(prg_crc), prg_size, crc32.hex(chr_crc), chr_size)
    if not entry then return nil end
    local fields, why = header.from_entry(entry)
    if not fields then
        if say then known.skipped_entry(set, entry, file, why) end
        return nil
    end
    return fields
end

-- The mapper number the header database gives a ROM of these CRC-32s
-- (numbers) and sizes, or nil.
function known.header_mapper(set, prg_crc, prg_size, chr_crc, chr_size)
    local fields = usable_header_entry(set, prg_crc, prg_size, chr_crc, chr_size, false)
    return fields and fields.mapper
end

-- Whether the databases know a Famicom/NES ROM of these PRG and CHR CRC-32s
-- (numbers) and sizes: as a whole in either form of file, or by its parts
-- in the header database.
function known.knows_nes(set, prg_crc, prg_size, chr_crc, chr_size)
    local rom = crc32.join(prg_crc, chr_crc, chr_size)
    return databases.verify(set, { databases.key(crc32.hex(rom), prg_size + chr_size) }, { "dumps", "header" }) ~= nil
        or usable_header_entry(set, prg_crc, prg_size, chr_crc, chr_size, false) ~= nil
end

-- The verdict line for an image with this CRC-32 (a number) and size, or
-- nil when there is no database to ask. Famicom/NES images are in both
-- forms of database; others (famicom false) only in lists of dumps. With
-- head (the header's hex text) the image as written, header and all, also
-- matches the lists that give headered images. again is what the user
-- should do to have a second copy to compare ("dump it again" unless
-- given).
function known.verdict(set, crc, size, famicom, head, again)
    local forms = famicom and { "dumps", "header" } or { "dumps" }
    local asked = false
    for _, form in ipairs(forms) do asked = asked or databases.has(set, form) end
    if not asked then return nil end
    local keys = { databases.key(crc32.hex(crc), size) }
    if head then keys[2] = databases.key(crc32.hex(crc32.join(crc32.of(head), crc, size)), #head / 2 + size) end
    local match = databases.verify(set, keys, forms)
    if match then
        return string.format("Verified    %s in %s", known.printable(match.game), known.printable(match.file))
    end
    return string.format("Not in the databases: a new or a bad dump; %s to compare", again or "dump it again")
end

local MIRRORING = { [0] = "horizontal", [1] = "vertical", [8] = "four-screen", [9] = "four-screen" }

function known.mirroring_text(fields)
    return MIRRORING[fields.mirroring] or "horizontal"
end

-- The header of a Famicom/NES dump. dump holds what the dump found: mapper,
-- submapper (the board's), vertical, prg_crc, prg_size, chr_crc, chr_size
-- (0 for CHR RAM), prg_ram (bytes of PRG RAM found, 0 for none), battery
-- (saves kept: RAM found, or flash the game writes), ines1 (the old form
-- asked for), fixed (the board's header fields, see dump_famicom).
-- Returns the header's hex text, its fields, the report rows about it,
-- and a line to print when the database overrules the mapper answer.
function known.nes_header(set, dump)
    local fields = {
        mapper = dump.mapper,
        submapper = dump.submapper or 0,
        prg_size = dump.prg_size,
        chr_size = dump.chr_size,
        -- RAM kept alive by a battery is what the battery bit stands for.
        prg_nvram = dump.prg_ram,
        chr_ram = dump.chr_size == 0 and 0x2000 or 0,
        mirroring = dump.vertical and 1 or 0,
        battery = dump.battery,
    }
    -- What the board always carries beside what the dump finds: RAM
    -- without a battery, CHR RAM larger than 8 KiB or kept by a battery.
    local fixed = dump.fixed or {}
    fields.prg_ram = fixed.work_ram or 0
    if fixed.chr_ram then fields.chr_ram = fixed.chr_ram end
    fields.chr_nvram = fixed.chr_nvram or 0
    local rows, note = {}, nil
    local entry = usable_header_entry(set, dump.prg_crc, dump.prg_size, dump.chr_crc, dump.chr_size, true)
    if entry then
        -- What the entry is silent on stays as the dump found it.
        for name, value in pairs(entry) do fields[name] = value end
        -- The image holds PRG and CHR alone: a trainer or miscellaneous ROMs
        -- announced in the header would shift or invent data.
        fields.trainer, fields.misc_roms = false, 0
        if fields.mapper ~= dump.mapper then
            note = string.format("The header database says mapper %s, not %d as answered:" ..
                " the header follows the database.", header.mapper_text(fields), dump.mapper)
        end
    end
    local hex
    if dump.ines1 then
        hex = header.ines1(fields)
        rows[#rows + 1] = { "Header", string.format("iNES, mapper %d", fields.mapper % 256) }
    else
        hex = header.nes2(fields)
        rows[#rows + 1] = { "Header", "NES 2.0, mapper " .. header.mapper_text(fields) }
    end
    if entry then rows[#rows + 1] = { "Header", "from the header database" } end
    return hex, fields, rows, note
end

return known
