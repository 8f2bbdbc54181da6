-- Questions on the console. A module of its own so that the file and RAM
-- modules, which the console's run needs, can ask too.

local question = {}

local host = require "caldrin"  -- a line reader that keeps zero bytes

-- Whether a person watches the output as it comes: a console echoes what
-- is typed, a file or a pipe does not.
local on_console = host.output_is_terminal()

-- Set by the console: takes a progress line away before a question shows.
question.before = nil

-- The words of a line, in one pass over it: a word in double quotes may
-- hold blanks (an unclosed quote runs to the end of the line).
function question.words(line)
    local words, at = {}, 1
    while true do
        local start = line:find("%S", at)
        if not start then break end
        local finish, after
        if line:byte(start) == 34 then
            local close = line:find('"', start + 1, true)
            start, finish, after = start + 1, (close or #line + 1) - 1, (close or #line) + 1
        else
            finish = (line:find("%s", start) or #line + 1) - 1
            after = finish + 1
        end
        words[#words + 1] = line:sub(start, finish)
        at = after
    end
    return words
end

-- Prints the question and returns the words of the answer, or nil at the
-- end of the input. An answer holding a zero byte is asked again: no name
-- or number holds one, and a file name would be cut at it.
function question.ask(text)
    if question.before then question.before() end
    while true do
        io.write(text)
        io.flush()
        -- Ctrl-C while the answer is awaited ends the run inside the read:
        -- the line it is on is then still open (see question.close_line).
        question.waiting = true
        local line = host.read_line()
        question.waiting = false
        local answer = line and line:gsub("\r", "")
        -- A file or a pipe gets no echo of what was typed: the answer goes
        -- after its question there too, and what follows starts a line of
        -- its own.
        if not on_console then io.write((answer or ""):gsub("%z", "?") .. "\n") end
        if not answer then return nil end
        if not answer:find("%z") then return question.words(answer) end
        print("That answer holds a zero byte: type it again.")
    end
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
