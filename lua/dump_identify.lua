-- Finding a cartridge's board by how it behaves. Each board entry that can
-- be told apart carries a probe (see dump_famicom's form):
--   probe = { order = N, chr = "rom" or "ram", test = function(p, facts) ... end }
-- The probes run in their order, cheapest and least ambiguous registers
-- first; the first that recognises its registers ends the search. chr, when
-- given, is the only CHR the boards of the probe carry: the probe is left
-- out on a cartridge with the other. test gets
-- a dump_probe context and the facts found before any probe (chr_is_rom)
-- and returns nil, or what it found:
--   { board = name, evidence = "...", alike = { name, ... }, differ = true }
-- board names the entry (a mapper number, a board or chip name as the
-- answer takes them); alike lists boards the connector cannot tell from it,
-- board first; differ is set when those boards read into different images.
-- A probe puts its registers in any state it likes: the dump sends every
-- register afresh. Bytes it wrote over at 0x6000-0x7FFF are put back after
-- each probe.

local device = require "dump_device"
local probe = require "dump_probe"
local ram = require "dump_ram"
local read = require "dump_read"
local console = require "dump_console"

-- dump_famicom loads the families, which may load this module.
local function famicom_of() return require "dump_famicom" end

local identify = {}

-- The first write to any board: 0xE000 bit 6 switches Namco 163's sound off
-- before anything else can switch it on (see dump_probe).
local SOUND_OFF = { 0xE000, { 0x40 } }

local function probes(famicom)
    local list = {}
    for index, entry in ipairs(famicom.list) do
        if entry.probe then list[#list + 1] = { entry = entry, index = index } end
    end
    table.sort(list, function(a, b)
        if a.entry.probe.order ~= b.entry.probe.order then return a.entry.probe.order < b.entry.probe.order end
        return a.index < b.index
    end)
    return list
end

local function resolve(famicom, name)
    if type(name) == "table" then return name end
    local entry = famicom.find(tostring(name))
    if not entry then error("identification names a board the list does not have: " .. tostring(name), 0) end
    return entry
end

-- "MMC3 (mapper 4)", "MMC1 (SEROM) (mapper 1.5)"
function identify.describe(entry)
    local number = tostring(entry.number)
    if (entry.submapper or 0) ~= 0 then number = number .. "." .. entry.submapper end
    return string.format("%s (mapper %s)", entry.name, number)
end

-- Runs the probes; returns { entry, evidence, alike = { entries }, differ,
-- facts }. With no probe recognising anything, the board is one without
-- registers the dumper can see: NROM, or a board whose every bank fits the
-- windows.
function identify.run(famicom)
    local before = device.counts()
    local p = probe.new()
    local facts = {}
    facts.chr_is_rom = not ram.test("CHR RAM test at 0000", 0x0000, nil, true)
    p.runs({ SOUND_OFF })
    local found
    local chr = facts.chr_is_rom and "rom" or "ram"
    -- The Namco 163 boards all carry CHR ROM: with CHR RAM there is no sound
    -- RAM to keep (see dump_probe).
    if chr == "ram" then p.no_sound_ram = true end
    for _, item in ipairs(probes(famicom)) do
        local wants = item.entry.probe.chr
        if not wants or wants == chr then found = item.entry.probe.test(p, facts) end
        p.put_back()
        if found then break end
    end
    device.forget()
    if not found then
        found = { board = 0, evidence = "no register the dumper can reach switches a bank", none = true }
    end
    local result = { entry = resolve(famicom, found.board), evidence = found.evidence, differ = found.differ,
        none = found.none, facts = facts, alike = {},
        traffic = string.format("%s, %.2f s on a USB dumper", device.traffic(before), device.usb_seconds(before)) }
    for _, name in ipairs(found.alike or {}) do result.alike[#result.alike + 1] = resolve(famicom, name) end
    if #result.alike == 0 then result.alike[1] = result.entry end
    return result
end

-- Whether the answered entry is what the cartridge showed: the board found,
-- one the probes cannot tell from it, or the same mapper number answered as
-- a bare number (the board found is its variant). A cartridge on which
-- nothing switched contradicts no answer.
-- Whether the probes found a board an answer's entry is taken for (its
-- found_as: boards built on the same chip or latch, which the probes do
-- not tell from it): the answer then stands.
local function taken_for(found, answered)
    for _, number in ipairs(answered.found_as or {}) do
        for _, entry in ipairs(found.alike) do
            if entry.number == number then return true end
        end
    end
    return false
end

function identify.agrees(found, answered, by_number)
    if found.none or taken_for(found, answered) then return true end
    for _, entry in ipairs(found.alike) do
        if entry == answered then return true end
        if by_number and entry.number == answered.number then return true end
        if answered.family and entry.family == answered.family then return true end
    end
    return false
end

-- The entry to dump with once the answer agrees: the answered one when the
-- probes could not tell it from the one found, else the one found (the
-- variant of a bare number, the wiring of a chip name).
function identify.chosen(found, answered, by_number)
    if not answered then return found.entry end
    if found.none or taken_for(found, answered) then return answered end
    for _, entry in ipairs(found.alike) do
        if entry == answered then return answered end
    end
    if by_number and found.entry.number ~= answered.number then
        -- A bare number among several the probes could not tell apart: its
        -- own entry finds (or asks) the variant.
        for _, entry in ipairs(found.alike) do
            if entry.number == answered.number then return answered end
        end
    end
    return found.entry
end

-- The board to work with: found by probing, and the answer (answer.entry,
-- answer.by_number: a bare number) checked against it; a wrong one brings
-- one question, "<doing> as mapper N? [y/n]", and anything but y stops
-- with nothing ("Nothing was dumped").
-- Returns the board entry, the report's Board row and what was found.
function identify.settle(famicom, answer, doing, nothing)
    -- A board the probes' writes would lock (an outer bank register that
    -- takes one write until the power goes) is taken as answered.
    if answer.entry and answer.entry.not_probed then
        local found = { entry = answer.entry, alike = { answer.entry }, none = true, traffic = "none" }
        return answer.entry, string.format("%s, as answered (not probed: %s)", identify.describe(answer.entry),
            answer.entry.not_probed), found
    end
    local found = identify.run(famicom)
    local entry = identify.chosen(found, answer.entry, answer.by_number)
    local how = "found by probing"
    if answer.entry and not identify.agrees(found, answer.entry, answer.by_number) then
        entry = found.entry
        local words = console.ask(string.format("The cartridge behaves as %s, not as %s as answered." ..
            " %s as mapper %d? [y/n] ", identify.describe(found.entry), identify.describe(answer.entry), doing,
            found.entry.number))
        if not (words and words[1] and words[1]:lower() == "y") then
            read.stop(nothing .. ": the cartridge does not behave as answered.")
        end
        how = "found by probing, not as answered"
    elseif answer.entry then
        how = found.none and "as answered (nothing the probes tried switches a bank)" or "as answered; the probes agree"
    elseif #found.alike > 1 and found.differ then
        entry = identify.ask(found)
    end
    local row = string.format("%s, %s", identify.describe(entry), how)
    if not (answer.entry and found.none) then row = row .. ": " .. found.evidence end
    return entry, row, found
end

-- Which of boards that read into different images the cartridge is,
-- asked of the user; a dump stops when the answer names none of them.
function identify.ask(found)
    local names = {}
    for _, entry in ipairs(found.alike) do names[#names + 1] = identify.describe(entry) end
    local words = console.ask(string.format("The cartridge behaves as any of %s, which read into different" ..
        " images. Which is it? ", table.concat(names, ", ")))
    local answered = words and words[1] and famicom_of().named(words, 1)
    for _, entry in ipairs(found.alike) do
        if entry == answered then return entry end
    end
    read.stop(string.format("None of %s was named: nothing was dumped.", table.concat(names, ", ")))
end

-- The report's row naming the boards the probes could not tell apart, or
-- nil when they told one.
function identify.candidates_row(found, chosen)
    if #found.alike < 2 then return nil end
    local names = {}
    for _, entry in ipairs(found.alike) do names[#names + 1] = identify.describe(entry) end
    local why
    if found.differ then
        why = string.format("; %s as answered", chosen.name)
    else
        why = string.format(": they read into the same image; the header names %s, %s", chosen.name,
            chosen == found.alike[1] and "the most common" or "as answered")
    end
    return { "Candidates", table.concat(names, ", ") .. why }
end

return identify
