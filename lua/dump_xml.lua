-- Just enough XML for the database files: they are large (several MB) and a
-- dump looks up one or two values in them, so nothing is parsed as a whole.
-- The text is searched for the value with the string library's plain search,
-- which runs in C, and only the elements around each hit are read.

local xml = {}

local entities = { amp = "&", lt = "<", gt = ">", quot = '"', apos = "'" }

local function entity(name)
    if entities[name] then return entities[name] end
    local number = name:match("^#(%d+)$")
    if not number then
        local hex = name:match("^#[xX](%x+)$")
        number = hex and tonumber(hex, 16)
    end
    number = tonumber(number)
    -- Names are shown as they are; beyond one byte a character stays written
    -- out rather than being half-decoded.
    if number and number < 256 then return string.char(number) end
    return "&" .. name .. ";"
end

function xml.decode(text)
    return (text:gsub("&(#?%w+);", entity))
end

-- The attributes of the element written in tag (from "<" to ">"), by name.
function xml.attributes(tag)
    local found = {}
    for name, _, value in tag:gmatch("([%w_:%-]+)%s*=%s*([\"'])(.-)%2") do found[name] = xml.decode(value) end
    return found
end

-- Every start of the plain text what in text (both digits cases of a hex
-- value are searched for: files write them either way).
function xml.hits(text, what)
    local starts, seen = {}, {}
    for _, form in ipairs({ what:lower(), what:upper() }) do
        if not seen[form] then
            seen[form] = true
            local at = 1
            while true do
                local s = text:find(form, at, true)
                if not s then break end
                starts[#starts + 1] = s
                at = s + 1
            end
        end
    end
    table.sort(starts)
    return starts
end

-- The position of the last plain what that starts at or before position,
-- or nil. The search looks back in growing steps, since entries are short
-- and files long.
function xml.last_before(text, what, position)
    local span = 1024
    while true do
        local from = math.max(1, position - span)
        local piece = text:sub(from, position + #what - 1)
        local last, at = nil, 1
        while true do
            local s = piece:find(what, at, true)
            if not s or from + s - 1 > position then break end
            last, at = s, s + 1
        end
        if last then return from + last - 1 end
        if from == 1 then return nil end
        span = span * 16
    end
end

-- The element around position: its name, its attributes and where it ends;
-- nil when position is not inside a tag.
function xml.element_at(text, position)
    local open = xml.last_before(text, "<", position)
    if not open then return nil end
    local close = text:find(">", open, true)
    if not close or close < position then return nil end
    local tag = text:sub(open, close)
    local name = tag:match("^<([%w_:%-]+)")
    if not name then return nil end
    return name, xml.attributes(tag), open, close
end

-- The element named name (like "game") that holds position: its whole text
-- and where it starts, or nil when position lies outside every such element.
function xml.enclosing(text, name, position)
    local start = position
    while true do
        start = xml.last_before(text, "<" .. name, start)
        if not start then return nil end
        local after = text:sub(start + #name + 1, start + #name + 1)
        if after:match("[%s>/]") then break end
        start = start - 1
        if start < 1 then return nil end
    end
    local finish = text:find("</" .. name .. ">", start, true)
    if not finish or finish < position then return nil end
    return text:sub(start, finish + #name + 2), start
end

-- The child elements of an entry's text: a list of { name, attributes }.
function xml.children(entry)
    local list = {}
    for tag in entry:gmatch("<[%w_:%-][^>]*>") do
        local name = tag:match("^<([%w_:%-]+)")
        list[#list + 1] = { name = name, attributes = xml.attributes(tag) }
    end
    return list
end

return xml
