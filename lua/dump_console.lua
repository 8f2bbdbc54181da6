-- What the dumpers say and ask: the one question, the progress line that
-- rewrites itself, the closing report, and the clock behind its speed; and
-- the run every dumper makes of them (console.run).

local device = require "dump_device"
local file = require "dump_file"
local read = require "dump_read"
local question = require "dump_question"

local console = {}

local host = require "caldrin"

-- Whether a person watches the output as it comes (see console.progress).
local on_console = host.output_is_terminal()

-- A question and the words of its answer (see dump_question).
console.ask = question.ask

-- The progress line: each call replaces the text shown before. Only on a
-- console: in a file or a pipe its carriage returns would stay, and the
-- report's first line would run on from it.
local shown = 0

function console.progress(text)
    if not on_console then return end
    local padding = shown > #text and string.rep(" ", shown - #text) or ""
    io.write("\r", text, padding)
    io.flush()
    shown = #text
end

-- Takes the progress line away once the work is done: the report says it
-- all.
function console.clear_progress()
    if shown > 0 then
        io.write("\r", string.rep(" ", shown), "\r")
        io.flush()
        shown = 0
    end
end

question.before = console.clear_progress

-- Ends the progress line, keeping it: it shows how far the work got.
function console.end_progress()
    if shown > 0 then
        io.write("\n")
        io.flush()
        shown = 0
    end
end

-- Milliseconds since start-up; the count wraps at 2^32 and reads negative
-- in its upper half.
function console.clock()
    local started = fd_GetTime()
    return function()
        local elapsed = fd_GetTime() - started
        if elapsed < 0 then elapsed = elapsed + 4294967296 end
        return elapsed
    end
end

function console.kib(bytes)
    if bytes % 1024 == 0 then return string.format("%d KiB", bytes / 1024) end
    return string.format("%d bytes", bytes)
end

-- "2.4 s, 160.3 KiB/s"
function console.speed(bytes, milliseconds)
    local seconds = milliseconds / 1000
    if milliseconds <= 0 then return string.format("%.1f s", seconds) end
    return string.format("%.1f s, %.1f KiB/s", seconds, bytes / 1024 / seconds)
end

-- Label and value pairs, the values lined up.
function console.report(rows)
    local width = 0
    for _, row in ipairs(rows) do width = math.max(width, #row[1]) end
    for _, row in ipairs(rows) do
        print(row[1] .. string.rep(" ", width - #row[1] + 2) .. row[2])
    end
end

-- Stops a dump: the progress line ends and the reason is printed.
function console.failed(message, outcome)
    console.end_progress()
    question.close_line()
    print(message)
    if outcome then print(outcome) end
end

-- What each kind of dumper reads, as device.kind names them.
local KINDS = { famicom = "Famicom/NES cartridges", ["pc engine"] = "PC Engine HuCards" }

-- What the user is told when a run stops before it wrote its file.
local function outcome(name, older)
    if not name then return nil end
    if older and file.exists(name) then
        return string.format("%s was not written; the older %s is unchanged.", name, name)
    end
    return name .. " was not written."
end

-- The one run of a dumper:
--   title       the first line
--   intro       lines that explain the answer
--   question    the prompt
--   parse(words)  the answer, or nil and why it is turned down, and true
--               when the question is asked again (the answer asked for
--               help)
--   device      the kind of dumper it needs (see dump_device.kind)
--   nothing     how a run that did nothing ends ("Nothing was dumped."
--               unless given)
--   stopped     what comes before a stop's message ("Dump stopped. "
--               unless given)
--   file(answer)  the file the run writes, or nil (answer.file unless
--               given)
--   body(answer)  the work; returns the report's rows, and in rows.after
--               lines that follow the report (the database verdict)
-- The report gains the device traffic as its last line.
function console.run(dumper)
    local nothing = dumper.nothing or "Nothing was dumped."
    local stopped = dumper.stopped or "Dump stopped. "
    local target = dumper.file or function(answer) return answer.file end
    print(dumper.title)
    -- The dumper first: a question answered for nothing wastes the user's
    -- time.
    device.start()
    local kind = device.kind()
    if not kind then
        print("No dumper answers: select one with init (list shows them). " .. nothing)
        return
    end
    if kind ~= dumper.device then
        print(string.format("The selected dumper is for %s, not %s: select another with init (list shows them). %s",
            KINDS[kind], KINDS[dumper.device], nothing))
        return
    end
    for _, line in ipairs(dumper.intro) do print(line) end
    local answer, why, again
    repeat
        answer, why, again = dumper.parse(console.ask(dumper.question))
        if not answer then print(why) end
    until answer or not again
    if not answer then return end
    -- Before the dump: a name the system refuses would cost the whole read.
    local name = target(answer)
    local problem = name and file.name_problem(name)
    if problem then
        print(problem .. " " .. nothing)
        return
    end
    local older = name and file.exists(name)
    local rows
    local ok, message = read.catch(function() rows = dumper.body(answer) end)
    if not ok then
        console.failed(stopped .. message, outcome(name, older))
        return
    end
    rows[#rows + 1] = { "Device", device.traffic() }
    console.report(rows)
    for _, line in ipairs(rows.after or {}) do print(line) end
end

return console
