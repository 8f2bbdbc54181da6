-- The user's dump databases: lists of known-good dumps (by CRC-32 and size
-- of the image), as Logiqx XML datafiles or in the clrmamepro text form,
-- and the NES 2.0 header database (per known cartridge, the header an
-- emulator needs). None comes with the program; every *.dat and *.xml file
-- in the folders below is read.
--
-- Each file is read once, whole, and turned into an index of what a lookup
-- needs (the entries' CRC-32s, sizes and names; the header database's
-- fields) by require "caldrin".index_database, in one pass over the text:
-- the text itself is not kept, so memory grows with the entries, not with
-- the files' sizes, and a lookup costs the same whatever the file holds.
--
-- A database file never stops a dump: one that is of another form, cut
-- short, not well-formed, too large or unreadable is skipped with one line
-- saying why.

local host = require "caldrin"  -- folder listing and the index, which Lua 5.1 cannot do fast

local databases = {}

-- The largest file read: the biggest databases are near 10 MB, and a file
-- many times that is not one of them.
local LARGEST = 64 * 1024 * 1024
-- The most pieces of markup (tags, comments, pairs) a file may hold: the
-- biggest databases hold some 300,000, and 60 MiB of entries as they write
-- them some 1,300,000; this bounds the entries, and so the time and the
-- memory, a file of tiny entries can make the index take.
local PIECES = 2000000

local separator = package.config:sub(1, 1)

local function join(folder, name)
    if folder:sub(-1) == separator or folder:sub(-1) == "/" then return folder .. name end
    return folder .. separator .. name
end

-- The folders looked in, in order: "dats" beside the program, the user's
-- data folder (not on Windows, where the program's folder is the user's),
-- then the folder CALDRIN_DATS names.
function databases.folders()
    local folders = {}
    local function add(folder)
        if not folder or folder == "" then return end
        for _, known in ipairs(folders) do
            if known == folder then return end
        end
        folders[#folders + 1] = folder
    end
    add(join(fd_GetPath(), "dats"))
    if separator == "/" then
        local data = os.getenv("XDG_DATA_HOME")
        -- A relative XDG_DATA_HOME is to be ignored.
        if not data or data:sub(1, 1) ~= "/" then
            local home = os.getenv("HOME")
            data = home and home ~= "" and join(home, ".local/share") or nil
        end
        if data then add(join(join(data, "caldrin"), "dats")) end
    end
    add(os.getenv("CALDRIN_DATS"))
    return folders
end

-- The index key of a CRC-32 (eight hex digits) and a size (a number or its
-- decimal digits); nil when either is not one.
function databases.key(crc, size)
    if type(crc) ~= "string" or not crc:match("^%x%x%x%x%x%x%x%x$") then return nil end
    if type(size) == "string" then
        if not size:match("^%d+$") or #size > 15 then return nil end
        size = tonumber(size)
    end
    if type(size) ~= "number" or size < 0 or size % 1 ~= 0 then return nil end
    return string.format("%s:%.0f", crc:upper(), size)
end

-- The entry of a packed string (see index_database): { name = ...,
-- misc_roms = count, and per child element present a table of its
-- attributes }.
local function unpack_entry(packed, fields)
    local values, name = packed:match("^([^\n]*)\n(.*)$")
    local entry, i = { name = name }, 0
    for value in values:gmatch("([^|]*)|") do
        i = i + 1
        if value ~= "" then
            local child, attribute = fields[i]:match("^(%w+)%.(%w*)$")
            entry[child] = entry[child] or {}
            if attribute ~= "" then entry[child][attribute] = value end
        end
    end
    entry.misc_roms = tonumber(values:match("([^|]*)$")) or 0
    return entry
end

local function mib(bytes)
    return string.format("%.0f MiB", bytes / 1048576)
end

-- Reads one file and indexes it. Returns the file's record, or nil and why
-- not. The record holds the work the reading took (pieces of markup read).
local function load(path, name)
    local handle, why = io.open(path, "rb")
    if not handle then return nil, "cannot be read (" .. tostring(why) .. ")" end
    local size = handle:seek("end")
    if not size then
        handle:close()
        return nil, "its size cannot be read"
    end
    if size > LARGEST then
        handle:close()
        return nil, string.format("%s, larger than any database (%s at most)", mib(size), mib(LARGEST))
    end
    handle:close()
    local record
    record, why = host.index_database(path, PIECES)
    -- A file cut short in a download or a copy may miss entries it claims
    -- to hold, and one that is not well-formed may hold anything: neither
    -- is trusted for any of them.
    if not record then return nil, why end
    record.name = name
    return record
end

local function ends_like_a_database(name)
    local ending = name:lower():match("%.(%w+)$")
    return ending == "dat" or ending == "xml"
end

-- Finds and reads the database files. say(line) is told about each file
-- skipped. The result has .files (those read, in folder and name order),
-- .found (whether there was any database file at all, usable or not) and
-- .looked (the folders looked in).
function databases.open(say)
    local set = { files = {}, found = false, say = say, looked = databases.folders() }
    for _, folder in ipairs(set.looked) do
        for _, name in ipairs(host.list_folder(folder)) do
            if ends_like_a_database(name) then
                set.found = true
                local ok, record, why = pcall(load, join(folder, name), name)
                if not ok then record, why = nil, tostring(record) end
                if record then
                    set.files[#set.files + 1] = record
                else
                    say(string.format("Skipped     %s: %s", name, why))
                end
            end
        end
    end
    return set
end

-- Whether any file read is of that form ("dumps" or "header").
function databases.has(set, form)
    for _, file in ipairs(set.files) do
        if file.form == form then return true end
    end
    return false
end

-- The entries of a header index under a key, packed, as a list.
local function entries_at(index, key)
    local found = key and index[key]
    if type(found) == "string" then return { found } end
    return found or {}
end

-- The known-good dump under any of keys (see databases.key): { game = name,
-- file = database file name }, or nil. forms: the forms of file asked, in
-- order ("dumps", "header").
function databases.verify(set, keys, forms)
    for _, form in ipairs(forms) do
        for _, file in ipairs(set.files) do
            if file.form == form then
                for _, key in ipairs(keys) do
                    if form == "dumps" and file.roms[key] then return { game = file.roms[key], file = file.name } end
                    local entry = form == "header" and entries_at(file.by_rom, key)[1]
                    if entry then return { game = entry:match("\n(.*)$"), file = file.name } end
                end
            end
        end
    end
    return nil
end

-- The first entry of a header database under key that accept(entry) takes,
-- with its file name; nil when none. Entries come as unpack_entry gives
-- them.
local function header_search(set, index_name, key, accept)
    for _, file in ipairs(set.files) do
        if file.form == "header" then
            for _, packed in ipairs(entries_at(file[index_name], key)) do
                local entry = unpack_entry(packed, file.fields)
                if accept(entry) then return entry, file.name end
            end
        end
    end
    return nil
end

-- The header database's entry for a cartridge whose PRG ROM and CHR ROM
-- (chr_size 0: none, CHR RAM) have these CRC-32s and sizes, with the file
-- it is in; nil when no file knows it.
function databases.header_entry(set, prg_crc, prg_size, chr_crc, chr_size)
    return header_search(set, "by_prg", databases.key(prg_crc, prg_size), function(entry)
        local chr = entry.chrrom
        if chr_size == 0 then return chr == nil end
        return chr ~= nil and databases.key(chr.crc32, chr.size) == databases.key(chr_crc, chr_size)
    end)
end

-- The entry for a whole headerless ROM (PRG then CHR) of that CRC-32 and
-- size: an image whose header may be wrong cannot be split by it.
function databases.header_entry_for_rom(set, crc, size)
    return header_search(set, "by_rom", databases.key(crc, size), function() return true end)
end

return databases
