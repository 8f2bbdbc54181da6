-- Famicom boards as a dumper sees them. Each family of boards has its own
-- module (famicom_*.lua) returning a table of boards by mapper number; this
-- module turns a board's description into what the dump reads.
--
-- A board:
--   name       "MMC3"
--   prg, chr   the two memories, each a table:
--     window   the address where a bank shows (0x8000 PRG, 0x0000 CHR)
--     size     bytes of one bank as read: the largest stretch of the window
--              that one switch fills
--     banks    how many banks of that size the board reaches (a power of two)
--     least    the smallest bank count a chip can have (1 unless given)
--     check    banks compared to find where the chip ends (see dump_banks)
--     stride   for memories without registers: bank i is read at
--              window + i * stride
--     switch(bank)  returns address, values: the register writes that bring
--              the bank in, values going to consecutive addresses from
--              address as ONE run (one command). Choose the addresses so
--              that every register of one switch is in the run.
--     latch(bank)   instead of switch, on boards whose one register answers
--              anywhere in 0x8000-0xFFFF with bus conflicts: the value it
--              must hold. The ROM drives the data bus during the write as
--              well, and the latch gets the AND of both, so the value is
--              written where the ROM holds it (or a byte with all its bits).
--     conflicts  with latch: the ROM the write sees, { at, length, what };
--              switched = true when it is the memory's own switched bank
--              (the one being left), else a fixed stretch read when first
--              needed; own = true when that fixed stretch is also the
--              memory's last bank, read through the window as well, so
--              that one read of each stands for two.
--     select(bank)  for unusual boards, code that does the switching with
--              dump_device.set; it replaces switch and latch.
--   ram        the PRG RAM at 0x6000 switched by one register:
--              { address = register address, on = value, off = value }
--   ram_on(), ram_off()  the same for unusual boards, as code
--   ram_size   bytes of PRG RAM from 0x6000 a backup holds (8 KiB unless
--              given)
-- A register run is sent only when the register does not hold it already;
-- after a read that failed or two reads that disagree, everything is sent
-- afresh.

local device = require "dump_device"
local read = require "dump_read"

local famicom = {}

local FAMILIES = { "famicom_discrete", "famicom_mmc1", "famicom_mmc3" }

famicom.boards = {}
for _, family in ipairs(FAMILIES) do
    for number, board in pairs(require(family)) do famicom.boards[number] = board end
end

-- A fixed stretch of ROM, read (twice, verified) when first needed.
local function fixed_rom(what, address, length)
    local bytes
    return function()
        if not bytes then bytes = read.bytes((read.at(what, address, length))) end
        return bytes
    end
end

-- Writes value to the latch at a byte of the ROM that lets it through.
-- rom() gives the bytes the CPU sees at base now.
local function conflict_free_write(board, base, rom, value)
    local bytes = rom()
    local at = bytes:find(string.char(value), 1, true)
    if not at then
        for i = 1, #bytes do
            if fd_AND(bytes:byte(i), value) == value then
                at = i
                break
            end
        end
    end
    if not at then
        read.stop(string.format("%s: no byte of the ROM at %04X-%04X lets the value %d through" ..
            " to the bank register (bus conflict).\nThis board cannot be dumped as mapper %d.",
            "Bank select", base, base + #bytes - 1, value, board.number))
    end
    device.set("latch", base + at - 1, { value }, value)
end

-- The selecting function of a latch board. A board whose write sees its
-- own switched bank keeps what the last read showed; a read that failed
-- leaves it unknown, and it is read afresh.
-- The parts of a memory switched by a latch with bus conflicts: select,
-- and seen, known and finish where the ROM the writes see needs them.
local function latch_parts(board, spec)
    local conflicts = spec.conflicts
    local what, at, length = conflicts.what, conflicts.at, conflicts.length
    local parts = {}
    local rom
    if conflicts.switched then
        local visible
        rom = function()
            if not visible then visible = read.bytes((read.at(what, at, length))) end
            return visible
        end
        parts.seen = function(hex) visible = hex and read.bytes(hex) or nil end
    elseif conflicts.own then
        -- The fixed stretch is also the memory's last bank: one read of it
        -- here, and that bank's read alike it makes two. A dump in which no
        -- bank came out alike it is made again, the stretch read twice first.
        local hex, bytes, confirmed, verified
        rom = function()
            if not hex then
                hex = read.once(at, length) or read.at(what, at, length)
                bytes = read.bytes(hex)
            end
            return bytes
        end
        parts.known = function(seen)
            rom()
            if seen ~= hex then return false end
            confirmed = true
            return true
        end
        parts.finish = function()
            if confirmed or verified then return true end
            verified = true
            hex = read.at(what, at, length)
            bytes = read.bytes(hex)
            return false
        end
    else
        rom = fixed_rom(what, at, length)
    end
    parts.select = function(bank) conflict_free_write(board, at, rom, spec.latch(bank)) end
    return parts
end

local function memory(board, which, spec)
    local parts = { select = spec.select }
    if spec.switch then
        parts.select = function(bank) device.set(which, spec.switch(bank)) end
    elseif spec.latch then
        parts = latch_parts(board, spec)
    end
    local select = parts.select
    return {
        name = which == "prg" and "PRG ROM" or "CHR ROM",
        size = spec.size, banks = spec.banks, least = spec.least or 1, check = spec.check,
        seen = parts.seen, known = parts.known, finish = parts.finish,
        select = function(bank)
            if select then select(bank) end
            return spec.window + bank * (spec.stride or 0)
        end,
    }
end

-- "0 NROM, 1 MMC1, ..."
function famicom.board_list()
    local numbers = {}
    for number in pairs(famicom.boards) do numbers[#numbers + 1] = number end
    table.sort(numbers)
    for i, number in ipairs(numbers) do numbers[i] = number .. " " .. famicom.boards[number].name end
    return table.concat(numbers, ", ")
end

-- The board for a mapper number, ready to read, or nil: { number, name,
-- prg, chr (memories for dump_banks), ram_on, ram_off (nil when the board
-- has no RAM switch), ram_size }.
function famicom.board(number)
    local entry = famicom.boards[number]
    if not entry then return nil end
    local board = { number = number, name = entry.name, ram_on = entry.ram_on, ram_off = entry.ram_off,
        ram_size = entry.ram_size or 0x2000 }
    board.prg = memory(board, "prg", entry.prg)
    board.chr = memory(board, "chr", entry.chr)
    local ram = entry.ram
    if ram then
        board.ram_on = function() device.set("ram", ram.address, { ram.on }) end
        board.ram_off = function() device.set("ram", ram.address, { ram.off }) end
    end
    return board
end

return famicom
