-- Finding a cartridge's board by how it behaves. Each board entry that can
-- be told apart carries a probe (see dump_famicom's form):
--   probe = { order = N, chr = "rom" or "ram", test = function(p, facts) ... end }
-- The probes run in their order, cheapest and least ambiguous registers
-- first; the first that recognises its registers ends the search. chr, when
-- given, is the only CHR the boards of the probe carry: the probe is left
-- out on a cartridge with the other. early, when given, is
-- { order = N, test = ... }: a test of a few register moves that finds
-- the board on most cartridges it is on, run at its own order (earlier,
-- and screened) while test, at the probe's order, finds the rest. test gets
-- a dump_probe context and the facts found before any probe (chr_is_rom)
-- and returns nil, or what it found:
--   { board = name, evidence = "...", alike = { name, ... }, differ = true }
-- board names the entry (a mapper number, a board or chip name as the
-- answer takes them); alike lists boards the connector cannot tell from it,
-- board first; differ is set when those boards read into different images.
-- A probe puts its registers in any state it likes: the dump sends every
-- register afresh. Bytes it wrote over at 0x6000-0x7FFF are put back after
-- each probe.
-- Before any probe runs whole the probes are screened together (see
-- screen): a test should ask for its first register moves before anything
-- else, and find nothing when nothing moves, so that the screen can rule it
-- out for two commands shared with every other probe. before_screen marks
-- a probe that runs before the screen, whose finding nothing lets the
-- others write what they could not before.

local device = require "dump_device"
local probe = require "dump_probe"
local ram = require "dump_ram"
local read = require "dump_read"
local console = require "dump_console"

-- dump_famicom loads the families, which may load this module.
local function famicom_of() return require "dump_famicom" end

local identify = {}

-- With CALDRIN_PROBE_COSTS set, what each step of the search cost and
-- which probes the screen kept, on the standard error: for
-- bench/identify_traffic.py --steps, which names the probe that grew dear.
local costs = os.getenv("CALDRIN_PROBE_COSTS")

local function note(text)
    if costs then io.stderr:write("probe cost: " .. text .. "\n") end
end

local function cost(what, since)
    note(string.format("%s: %s, %.3f s", what, device.traffic(since), device.usb_seconds(since)))
end

local function name_of(item)
    return identify.describe(item.entry)
end

-- Each probe to run, { entry, index, probe }: a probe's early test (see
-- the form above) is one of its own, at its own order.
local function probes(famicom)
    local list = {}
    for index, entry in ipairs(famicom.list) do
        local own = entry.probe
        if own then
            list[#list + 1] = { entry = entry, index = index, probe = own }
            if own.early then
                list[#list + 1] = { entry = entry, index = index,
                    probe = { order = own.early.order, chr = own.chr, test = own.early.test } }
            end
        end
    end
    table.sort(list, function(a, b)
        if a.probe.order ~= b.probe.order then return a.probe.order < b.probe.order end
        return a.index < b.index
    end)
    return list
end

-- Whether a probe's boards may be the cartridge's, by its CHR ("rom" or
-- "ram"): a probe without chr takes either.
local function carries(item, chr)
    return not item.probe.chr or item.probe.chr == chr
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

-- What a probe's test decides from moves alone: run with a stand-in whose
-- moves answers from seen (slot -> whether it moved; nothing moved when
-- seen is empty), it gives nil and the moves it asked for, each { slots,
-- first, second }, when it found nothing and asked for nothing but moves;
-- false when it did anything else (a write, a read, a board found, a move
-- beyond the asked ones): then only the test run whole can tell.
local function decided(test, facts, seen, asked)
    local calls = {}
    local stand_in = setmetatable({
        moves = function(slots, first, second)
            calls[#calls + 1] = { slots, first, second }
            if asked and not asked[#calls] then error("a move the screen did not make", 0) end
            local moved = {}
            for _, slot in ipairs(slots) do moved[slot] = seen[slot] or false end
            return moved
        end,
    }, { __index = function() error("more than moves", 0) end })
    local copy = {}
    for key, value in pairs(facts) do copy[key] = value end
    local ok, found = device.sealed("a stand-in may not reach the cartridge", test, stand_in, copy)
    if not ok or found ~= nil then return false end
    return calls
end

-- The moves a probe's test asks for on a cartridge where nothing moves,
-- when asking them is all it does there and every write is allowed; nil
-- otherwise (it runs whole).
local function moves_asked(test, p, facts)
    local asked = decided(test, facts, {})
    if not asked then return nil end
    for _, call in ipairs(asked) do
        if not (p.allowed(call[2]) and p.allowed(call[3])) then return nil end
    end
    return asked
end

-- Every run a probe's moves write, first writes and second alike, in order.
local function runs_of(calls)
    local all = {}
    for _, call in ipairs(calls) do
        for _, runs in ipairs({ call[2], call[3] }) do
            for _, run in ipairs(runs) do all[#all + 1] = run end
        end
    end
    return all
end

-- Whether any write of a probe's moves lands at 0x6000-0x7FFF.
local function writes_ram_area(calls)
    for _, run in ipairs(runs_of(calls)) do
        if run[1] < 0x8000 and run[1] + #run[2] > 0x6000 then return true end
    end
    return false
end

-- The slots the probes' moves look at, each once.
local function slots_of(entries)
    local slots, seen = {}, {}
    for _, entry in ipairs(entries) do
        for _, call in ipairs(entry.calls) do
            for _, slot in ipairs(call[1]) do
                if not seen[slot] then
                    seen[slot] = true
                    slots[#slots + 1] = slot
                end
            end
        end
    end
    return slots
end

-- Whether a probe's test finds nothing whichever of its slots that moved in
-- the screen moved for its own registers. Another probe's writes can move a
-- slot on the board that is there, and so can make a move seem to be the
-- board's, never hide one the board makes: the test is asked of every part
-- of what moved.
local MOST_SLOTS = 6

local function rules_out(entry, moved, facts)
    local shown = {}
    for _, slot in ipairs(slots_of({ entry })) do
        if moved[slot] then shown[#shown + 1] = slot end
    end
    if #shown > MOST_SLOTS then return false end
    for mask = 0, 2 ^ #shown - 1 do
        local part = {}
        for i, slot in ipairs(shown) do
            if math.floor(mask / 2 ^ (i - 1)) % 2 == 1 then part[slot] = true end
        end
        if not decided(entry.item.probe.test, facts, part, entry.calls) then return false end
    end
    return true
end

-- Whether every write of a probe's moves goes below 0x8000 (the ports at
-- 0x4020-0x5FFF, the registers at 0x6000-0x7FFF).
local function writes_below_rom(calls)
    for _, run in ipairs(runs_of(calls)) do
        if run[1] + #run[2] > 0x8000 then return false end
    end
    return true
end

-- One screen: the first writes of every probe given, in one command, the
-- slots they look at read once; then the second writes of the probes that
-- write only below 0x8000, their slots read again; then the second writes
-- of the others, their slots read again. A probe's test is asked what it
-- makes of its slots from the first read to the one after its own second
-- writes. The ports below 0x8000 and the registers above it are apart on
-- most boards, so this keeps a chip's answer to the writes of the probes
-- for registers in 0x8000-0xFFFF (a bank moved at 0x8000) from keeping
-- alive every probe of a port that looks at the same bank, for one more
-- command. Returns the probes it rules out, as a table item -> true.
local function screen_once(p, asked, facts, backwards, settles)
    local ordered = {}
    for index = 1, #asked do ordered[index] = asked[backwards and #asked + 1 - index or index] end
    local first, stages = {}, { {}, {} }
    for _, entry in ipairs(ordered) do
        local stage = writes_below_rom(entry.calls) and stages[1] or stages[2]
        stage[#stage + 1] = entry
        for _, call in ipairs(entry.calls) do
            for _, run in ipairs(call[2]) do first[#first + 1] = run end
        end
    end
    -- A latch that takes every write to 0x8000-0xFFFF (CNROM, UxROM, ...)
    -- holds the last one: a 0 after both sets of writes leaves it alike in
    -- both, so its banks do not keep alive every probe that looks at them.
    -- A chip register the 0 lands in hides its move the same way: each
    -- screen puts it at an address where the other's chips have other
    -- registers (0xFFF0, 0xC0F0), and a probe is left out only when both
    -- screens rule it out. Not among writes to 0x6000-0x7FFF (settles
    -- unset): a 0 there could switch a chip's RAM on (MMC1's bit 4) under
    -- bytes read while it was off.
    local settle
    if settles and #stages[2] > 0 then
        settle = { backwards and 0xC0F0 or 0xFFF0, { 0 } }
        first[#first + 1] = settle
    end
    if not settles or #stages[1] == 0 or #stages[2] == 0 then stages = { ordered } end
    local ruled_out = {}
    local slots = slots_of(ordered)
    if #slots == 0 then return ruled_out end
    p.runs(first)
    local before = {}
    for _, slot in ipairs(slots) do before[slot] = p.look(slot) end
    for index, stage in ipairs(stages) do
        local second = {}
        for _, entry in ipairs(stage) do
            for _, call in ipairs(entry.calls) do
                for _, run in ipairs(call[3]) do second[#second + 1] = run end
            end
        end
        if settle and index == #stages then second[#second + 1] = settle end
        p.runs(second)
        -- A slot that differs counts as moved, which is all a screen needs
        -- (a whole run tells a floating bus).
        local moved = {}
        for _, slot in ipairs(slots_of(stage)) do moved[slot] = p.look(slot) ~= before[slot] end
        for _, entry in ipairs(stage) do
            ruled_out[entry.item] = rules_out(entry, moved, facts)
            if costs and not ruled_out[entry.item] then
                local shown = {}
                for _, slot in ipairs(slots_of({ entry })) do
                    shown[#shown + 1] = string.format("%04X%s", slot, moved[slot] and " moved" or "")
                end
                note(string.format("screen keeps %s (%s)", name_of(entry.item), table.concat(shown, ", ")))
            end
        end
    end
    return ruled_out
end

-- Screens the probes together, so that a board found late does not cost
-- every probe before it. A probe whose test finds nothing in what the
-- screen's slots did is left out: its board is not there. Writes of one
-- probe land in other boards' registers too; what they move on the board
-- that is there is the board's own behaviour, so that board's probe still
-- sees its registers answer, and a probe misled into a move runs whole,
-- which costs time, not a wrong answer. The probes that write
-- at 0x6000-0x7FFF are screened apart, first, before any register write
-- elsewhere could map RAM in under them, so the bytes read before are the
-- bytes written over. Returns a table item -> true for the probes left out.
local function screen(p, list, chr)
    local low, high, left_out = {}, {}, {}
    for _, item in ipairs(list) do
        if carries(item, chr) and not item.probe.before_screen then
            local calls = moves_asked(item.probe.test, p, p.facts)
            if calls and #calls == 0 then
                left_out[item] = true
            elseif calls then
                local into = writes_ram_area(calls) and low or high
                into[#into + 1] = { item = item, calls = calls }
            end
        end
    end
    for _, item in ipairs(list) do
        if left_out[item] == nil and item.probe.before_screen then left_out[item] = false end
    end
    for _, group in ipairs({ low, high }) do
        -- Both screens of a group write over the same bytes: read once,
        -- put back after both.
        local all = {}
        for _, entry in ipairs(group) do
            for _, run in ipairs(runs_of(entry.calls)) do all[#all + 1] = run end
        end
        local at = device.counts()
        p.hold(all)
        cost("hold", at)
        at = device.counts()
        local again, once = {}, screen_once(p, group, p.facts, false, group == high)
        cost("screen forward", at)
        at = device.counts()
        for _, entry in ipairs(group) do
            if once[entry.item] then again[#again + 1] = entry end
        end
        local twice = screen_once(p, again, p.facts, true, group == high)
        cost("screen backward", at)
        p.put_back()
        for _, entry in ipairs(group) do left_out[entry.item] = twice[entry.item] == true end
    end
    return left_out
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
    p.runs({ probe.SOUND_OFF })
    local found
    local chr = facts.chr_is_rom and "rom" or "ram"
    -- The Namco 163 boards all carry CHR ROM: with CHR RAM there is no sound
    -- RAM to keep (see dump_probe).
    if chr == "ram" then p.no_sound_ram = true end
    p.facts = facts
    local list = probes(famicom)
    -- The probes that must run before the screen, in their order.
    cost("chr test and sound off", before)
    for _, item in ipairs(list) do
        if item.probe.before_screen and carries(item, chr) and not found then
            local at = device.counts()
            found = item.probe.test(p, facts)
            p.put_back()
            cost("before screen " .. name_of(item), at)
        end
    end
    local at = device.counts()
    local left_out = found and {} or screen(p, list, chr)
    cost("screen", at)
    for _, item in ipairs(list) do
        if found then break end
        if item.probe.before_screen then left_out[item] = true end
        at = device.counts()
        if carries(item, chr) and not left_out[item] then
            found = item.probe.test(p, facts)
            cost("whole " .. name_of(item), at)
        end
        p.put_back()
        if found then break end
    end
    device.flush()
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

-- Whether the answered entry is what the cartridge showed: the board found,
-- one the probes cannot tell from it, or the same mapper number answered as
-- a bare number (the board found is its variant). A cartridge on which
-- nothing switched contradicts no answer.
function identify.agrees(found, answered, by_number)
    if found.none or taken_for(found, answered) then return true end
    for _, entry in ipairs(found.alike) do
        if entry == answered then return true end
        if by_number and entry.number == answered.number then return true end
        -- A chip's name takes whichever of its wirings is found; a number
        -- names one board, and another number found is a wrong answer.
        if answered.family and not by_number and entry.family == answered.family then return true end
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
-- decide, when given, is asked first about boards that read into different
-- images: it returns the one to dump and the reason, or nil to ask the user.
function identify.settle(famicom, answer, doing, nothing, decide)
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
        local decided, why
        if decide then decided, why = decide(found) end
        if decided then
            entry, found.decided = decided, why
        else
            entry = identify.ask(found)
        end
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
    if found.differ and found.decided then
        why = string.format("; the header names %s: %s", chosen.name, found.decided)
    elseif found.differ then
        why = string.format("; %s as answered", chosen.name)
    else
        why = string.format(": they read into the same image; the header names %s, %s", chosen.name,
            chosen == found.alike[1] and "the most common" or "as answered")
    end
    return { "Candidates", table.concat(names, ", ") .. why }
end

return identify
