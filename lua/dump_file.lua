-- Image and backup files on the host. A file the user already has is
-- replaced only by a whole new one: the new content goes to a file of its
-- own beside it, is read back, and only then takes the name, in one step.
-- A dump that stops, or a program that is stopped, leaves the older file as
-- it was; what is left of a stopped write is a NAME.tmp-... file, which no
-- one takes for an image. An older file with other content is replaced only
-- when the user says so (a dying battery makes the newer backup the worse
-- one); a folder is never replaced, and a link stays a link: the file it
-- names takes the new content.

local caldrin = require "caldrin"
local read = require "dump_read"
local question = require "dump_question"
local bytes_crc = require "dump_crc32_bytes"
local crc32 = require "dump_crc32"

local file = {}

-- Names as the script functions take them: a backslash separates folders
-- on every system.
local SEPARATOR = package.config:sub(1, 1)

local function host(name)
    if SEPARATOR == "/" then return (name:gsub("\\", "/")) end
    return name
end

-- The longest name each system opens, and the longest part between
-- separators.
local LONGEST = SEPARATOR == "\\" and 259 or 4095
local LONGEST_PART = 255
-- Characters Windows refuses in a name (a colon only after a drive letter).
local REFUSED = '[<>"|?*]'

-- Why a file of that name cannot be written, or nil when nothing speaks
-- against it: asked before a dump, so that a name the system refuses does
-- not cost the whole read of the cartridge.
function file.name_problem(name)
    local shown = #name > 60 and name:sub(1, 60) .. "..." or name
    if name == "" then return "The file name is empty." end
    if name:find("%c") then return "The file name holds a control character." end
    for part in host(name):gmatch("[^/\\]+") do
        if #part > LONGEST_PART then
            return string.format("A part of the file name is %d characters long, %d at most.", #part, LONGEST_PART)
        end
    end
    if #name > LONGEST then
        return string.format("The file name is %d characters long, %d at most.", #name, LONGEST)
    end
    if SEPARATOR == "\\" and (name:find(REFUSED) or name:find(":", 3, true) or name:find("^[^%a]:")) then
        return shown .. ' holds a character Windows refuses in names (<>:"|?*).'
    end
    if name:find("[/\\]$") or caldrin.file_kind(host(name)) == "folder" then return shown .. " is a folder." end
    local folder = host(name):match("^(.*)[/\\][^/\\]*$")
    if folder and folder ~= "" and not folder:match("^%a:$") and caldrin.file_kind(folder) ~= "folder" then
        return string.format("There is no folder %s to hold %s.", folder, shown)
    end
    return nil
end

-- A plain file of that name, links followed.
function file.exists(name)
    return (caldrin.file_kind(host(name))) == "file"
end

-- A name for a new file that no file has: base .. ending, or base-2 ..
-- ending and on. Files the program keeps for the user (a save's copy before
-- a restore) never take an older one's place.
function file.free_name(base, ending)
    local name = base .. ending
    local n = 1
    while caldrin.file_kind(host(name)) do
        n = n + 1
        name = string.format("%s-%d%s", base, n, ending)
    end
    return name
end

-- The name without its ending ("game.nes" gives "game"), for the files
-- kept beside it.
function file.stem(name)
    return name:match("^(.*[^/\\])%.[^./\\]*$") or name
end

-- A name beside the target that no other run picks: the time and a random
-- number, tried again in the unlikely case it is taken.
math.randomseed((os.time() + fd_GetTime()) % 2147483647)

local function temporary_name(name)
    for _ = 1, 10 do
        local temporary = string.format("%s.tmp-%s-%06d", name, os.date("!%Y%m%d%H%M%S"), math.random(0, 999999))
        if not file.exists(temporary) then return temporary end
    end
    read.stop("Cannot find a free name beside " .. name .. " for the new file.")
end

-- Puts the whole new file in place of target in one step (on every system:
-- the Windows engine's own rename would not replace a file), so the name
-- holds the older file or the new one, never neither.
local function put_in_place(temporary, target, name)
    local ok, why = caldrin.move_into_place(host(temporary), host(target))
    if ok then return end
    os.remove(host(temporary))
    read.stop(string.format("Cannot put the new file in place of %s (%s).", name, why))
end

-- What the older file holds, or nil when it cannot be read.
local function content(target)
    local handle = io.open(host(target), "rb")
    if not handle then return nil end
    local bytes = handle:read("*a")
    handle:close()
    return bytes
end

-- Whether the older file at target may give way to the new bytes: always
-- when it holds the same, otherwise only when the user says so.
local function may_replace(name, target, bytes)
    local older = content(target)
    if older == bytes then return true end
    if not older then return false, string.format("%s cannot be read, so it was left as it is.", name) end
    local yes, how = question.yes(string.format("%s exists (%d bytes, CRC-32 %s): replace it?", name, #older,
        crc32.hex(bytes_crc.of(older))))
    if yes then return true end
    return false, string.format("%s: the older %s stays, and the new content was not kept.",
        how:gsub("^%l", string.upper), name)
end
-- Writes bytes to the file and reads them back. Returns nil, or why not.
local function write_whole(temporary, name, bytes)
    local handle = io.open(host(temporary), "wb")
    if not handle then
        return string.format("Cannot create %s beside %s (is the folder there, and writable?).", temporary, name)
    end
    local written = handle:write(bytes) and handle:flush()
    if not handle:close() or not written then
        return string.format("Writing %s stopped (is the disk full?).", temporary)
    end
    handle = io.open(host(temporary), "rb")
    local back = handle and handle:read("*a")
    if handle then handle:close() end
    if back ~= bytes then return string.format("%s does not read back as written.", temporary) end
end

-- Writes bytes as the new content of name, and returns its size. On any
-- failure, an error of the engine's own included, nothing of it is left and
-- the run stops; so it does when the user keeps the older file.
function file.replace_bytes(name, bytes)
    local kind, target = caldrin.file_kind(host(name))
    if kind == "folder" then
        read.stop(string.format("%s is a folder, or a link to one: it is left as it is.", name))
    elseif kind == "other" then
        read.stop(string.format("%s is not a plain file (a device or a pipe): it is left as it is.", name))
    end
    local temporary = temporary_name(target)
    local ok, why = pcall(write_whole, temporary, name, bytes)
    if ok and not why and kind == "file" then
        ok, why = pcall(function()
            local may, because = may_replace(name, target, bytes)
            return not may and because or nil
        end)
    end
    if not ok or why then
        os.remove(host(temporary))
        if not ok then error(why, 0) end
        read.stop(why)
    end
    put_in_place(temporary, target, name)
    return #bytes
end

-- The same for hex texts, written in order.
function file.replace(name, texts)
    local bytes = {}
    for i, hex in ipairs(texts) do bytes[i] = read.bytes(hex) end
    return file.replace_bytes(name, table.concat(bytes))
end

return file
