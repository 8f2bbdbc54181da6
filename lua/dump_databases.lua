-- The user's dump databases: Logiqx datafiles (the preservation groups'
-- lists of known-good dumps, by CRC-32 and size of the headerless image)
-- and the NES 2.0 header database (per known cartridge, the header an
-- emulator needs). None comes with the program; every *.dat and *.xml file
-- in the "dats" folder beside the program and in the folder CALDRIN_DATS
-- names is read.
--
-- A database file never stops a dump: one that is of another form, cut
-- short, too large or unreadable is skipped with one line saying why.

local xml = require "dump_xml"
local host = require "caldrin"  -- folder listing, which Lua 5.1 cannot do

local databases = {}

-- The largest file read: the biggest databases are near 10 MB, and a file
-- many times that is not one of them.
local LARGEST = 64 * 1024 * 1024
-- Enough of a file's start to hold the XML declaration, a DOCTYPE, comments
-- and the root element's start.
local START = 4096

local separator = package.config:sub(1, 1)

local function join(folder, name)
    if folder:sub(-1) == separator or folder:sub(-1) == "/" then return folder .. name end
    return folder .. separator .. name
end

-- The folders looked in, in order; the program's own first.
function databases.folders()
    local folders = { join(fd_GetPath(), "dats") }
    local named = os.getenv("CALDRIN_DATS")
    if named and named ~= "" and named ~= folders[1] then folders[#folders + 1] = named end
    return folders
end

local FORMS = {
    { root = "datafile", form = "logiqx" },
    { root = "nes20db", form = "header" },
}

-- The form a file's start shows, or nil.
local function form_of(start)
    -- The root element is the first one that is not a declaration, a
    -- DOCTYPE or a comment.
    local text = start:gsub("<!%-%-.-%-%->", ""):gsub("<[?!][^>]*>", "")
    local root = text:match("<([%w_:%-]+)")
    for _, known in ipairs(FORMS) do
        if root == known.root then return known end
    end
    return nil
end

local function mib(bytes)
    return string.format("%.0f MiB", bytes / 1048576)
end

-- Reads one file whole. Returns the file's record, or nil and why not.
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
    handle:seek("set")
    local text = handle:read("*a") or ""
    handle:close()
    local known = form_of(text:sub(1, START))
    if not known then return nil, "neither a Logiqx datafile nor an NES 2.0 header database" end
    -- A file cut short in a download or a copy may miss entries it claims
    -- to hold; it is not trusted for any of them.
    if not text:find("</" .. known.root .. ">", math.max(1, #text - START), true) then
        return nil, "it ends before </" .. known.root .. ">: cut short?"
    end
    return { name = name, form = known.form, text = text }
end

local function ends_like_a_database(name)
    local ending = name:lower():match("%.(%w+)$")
    return ending == "dat" or ending == "xml"
end

-- Finds and reads the database files. say(line) is told about each file
-- skipped. The result has .files (those read, in folder and name order)
-- and .found (whether there was any database file at all, usable or not).
function databases.open(say)
    local set = { files = {}, found = false, say = say }
    for _, folder in ipairs(databases.folders()) do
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

-- Whether any file read is of that form ("logiqx" or "header").
function databases.has(set, form)
    for _, file in ipairs(set.files) do
        if file.form == form then return true end
    end
    return false
end

-- Runs lookup(file) for each file of that form in turn until one returns
-- a value. A lookup that fails on a file (a file malformed in some way the
-- reading did not catch) costs that file, never the dump.
local function first_in(set, form, lookup)
    for _, file in ipairs(set.files) do
        if file.form == form and not file.failed then
            local ok, a, b = pcall(lookup, file)
            if not ok then
                file.failed = true
                set.say(string.format("Skipped     %s: %s", file.name, tostring(a)))
            elseif a then
                return a, b
            end
        end
    end
    return nil
end

-- A number attribute, or nil.
local function number(attributes, name)
    return tonumber(attributes[name] or "")
end

-- The elements named tag whose attribute key holds the CRC-32 crc (eight hex
-- digits) and whose size is size, with the entry (named entry_name) around
-- each. Calls found(entry_text, attributes) for each until it returns a value.
local function each_match(text, crc, size, tag, key, entry_names, found)
    for _, at in ipairs(xml.hits(text, crc)) do
        local name, attributes = xml.element_at(text, at)
        if name == tag and (attributes[key] or ""):upper() == crc:upper() and number(attributes, "size") == size then
            for _, entry_name in ipairs(entry_names) do
                local entry = xml.enclosing(text, entry_name, at)
                if entry then
                    local result = found(entry, attributes)
                    if result then return result end
                    break
                end
            end
        end
    end
    return nil
end

-- The header database names an entry only in a comment, written as the
-- image file's path.
local function header_entry_name(entry)
    local comment = entry:match("<!%-%-%s*(.-)%s*%-%->") or "?"
    local name = comment:match("([^\\/]+)$") or comment
    return (name:gsub("%.[nN][eE][sS]$", ""))
end

-- The known-good dump with that CRC-32 (eight hex digits) and size:
-- { game = name, file = database file name }, or nil. forms: the forms of
-- file asked, in order ("logiqx", "header").
function databases.verify(set, crc, size, forms)
    for _, form in ipairs(forms) do
        local match = first_in(set, form, function(file)
            local game
            if form == "logiqx" then
                game = each_match(file.text, crc, size, "rom", "crc", { "game", "machine" }, function(entry)
                    return xml.attributes(entry:match("^<[^>]*>")).name
                end)
            else
                game = each_match(file.text, crc, size, "rom", "crc32", { "game" }, header_entry_name)
            end
            return game and { game = game, file = file.name }
        end)
        if match then return match end
    end
    return nil
end

-- An entry of the header database as fields: the attributes of each child
-- element by element name (pcb, console, prgram, ...), and its name.
local function header_fields(entry)
    local fields = { name = header_entry_name(entry) }
    for _, child in ipairs(xml.children(entry)) do
        if child.name == "miscrom" then
            fields.miscrom = fields.miscrom or {}
            fields.miscrom[#fields.miscrom + 1] = child.attributes
        else
            fields[child.name] = child.attributes
        end
    end
    return fields
end

-- The first entry of a header database whose element tag holds crc and
-- size and that accept(fields) takes, with its file name; nil when none.
local function header_search(set, crc, size, tag, accept)
    return first_in(set, "header", function(file)
        local entry = each_match(file.text, crc, size, tag, "crc32", { "game" }, function(text)
            local fields = header_fields(text)
            if accept(fields) then return fields end
            return nil
        end)
        return entry, entry and file.name
    end)
end

-- The header database's entry for a cartridge whose PRG ROM and CHR ROM
-- (chr_size 0: none, CHR RAM) have these CRC-32s and sizes, with the file
-- it is in; nil when no file knows it.
function databases.header_entry(set, prg_crc, prg_size, chr_crc, chr_size)
    return header_search(set, prg_crc, prg_size, "prgrom", function(fields)
        local chr = fields.chrrom
        if chr_size == 0 then return chr == nil end
        return chr ~= nil and (chr.crc32 or ""):upper() == chr_crc:upper() and tonumber(chr.size or "") == chr_size
    end)
end

-- The entry for a whole headerless ROM (PRG then CHR) of that CRC-32 and
-- size: an image whose header may be wrong cannot be split by it.
function databases.header_entry_for_rom(set, crc, size)
    return header_search(set, crc, size, "rom", function() return true end)
end

return databases
