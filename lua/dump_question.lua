-- Questions on the console. A module of its own so that the file and RAM
-- modules, which the console's run needs, can ask too.

local question = {}

-- Whether a person watches the output as it comes: a console echoes what
-- is typed, a file or a pipe does not.
local on_console = require("caldrin").output_is_terminal()

-- Set by the console: takes a progress line away before a question shows.
question.before = nil

-- Prints the question and returns the words of the answer, or nil at the
-- end of the input. A word in double quotes may hold blanks.
function question.ask(text)
    if question.before then question.before() end
    io.write(text)
    io.flush()
    -- Ctrl-C while the answer is awaited ends the run inside the read: the
    -- line it is on is then still open (see question.close_line).
    question.waiting = true
    local line = io.read("*l")
    question.waiting = false
    local answer = line and line:gsub("\r", "")
    -- A file or a pipe gets no echo of what was typed: the answer goes after
    -- its question there too, and what follows starts a line of its own.
    if not on_console then io.write(answer or "", "\n") end
    if not answer then return nil end
    local words = {}
    local rest = answer
    while true do
        rest = rest:gsub("^%s+", "")
        if rest == "" then break end
        local word, after = rest:match('^"([^"]*)"?(.*)$')
        if not word then word, after = rest:match("^(%S+)(.*)$") end
        words[#words + 1] = word
        rest = after
    end
    return words
end

-- Ends the line of a question whose answer never came.
function question.close_line()
    if question.waiting then
        io.write("\n")
        question.waiting = false
    end
end

-- "... [y/n] ": true for y alone; no, anything else and the end of the
-- input are false, and the second result says which it was.
function question.yes(text)
    local words = question.ask(text .. " [y/n] ")
    if not words then
        -- The input ended without a line: on a console nothing closed the
        -- question's line.
        if on_console then io.write("\n") end
        return false, "no answer"
    end
    return #words == 1 and words[1]:lower() == "y", "answered " .. (words[1] or "nothing")
end

return question
