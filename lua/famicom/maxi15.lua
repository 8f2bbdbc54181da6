-- AVE's Maxi 15 multicart (234): CNROM and NINA-03 games behind registers
-- in the last page of the PRG ROM that take the byte on the data bus, on
-- reads (the ROM's own byte) and on writes (the value ANDed with the ROM's
-- byte: bus conflicts).
--   0xFF80-0xFF9F outer: bit 7 nametables, 6 NINA-03 mode, 5 the upper two
--       ROMs, 4 disables them, 3-0 the block. Once any of bits 5-0 is set
--       the register takes nothing until a reset.
--   0xFFE8-0xFFF7 inner, always taken: bits 6-4 CHR, bit 0 PRG.
-- In CNROM mode the 32 KiB PRG bank is the outer bits 5 and 3-0, the 8 KiB
-- CHR bank those and the inner bits 5-4: each outer value shows one PRG bank
-- and four CHR banks, whatever the reads of the inner window do to it.
--
-- The dumper reads whole sectors, in address order: any read of the last
-- sector passes every register byte, the outer window before the inner one.
-- So each bank is read under an outer value that locks it there (a read of
-- the locked outer window changes nothing, and in CNROM mode the inner
-- window moves only the CHR), chosen by a write where the menu's library of
-- values (0xFF80-0xFF9F of bank 0) holds a byte with all its bits. Bank 0
-- itself is held by the value 0x10 (bit 4, which selects nothing on the
-- lower ROMs), written to every byte of the library: where the byte has bit
-- 4 the register locks on bank 0, elsewhere it takes 0 and stays free.
-- Every other bank needs a reset before its value: the dumper's init
-- command, checked by what the cartridge then shows; where it does not
-- reset the cartridge, the user takes the cartridge out and puts it back.

local device = require "dump_device"
local read = require "dump_read"
local question = require "dump_question"
local open_bus = require("dump_more_prg").open_bus

local maxi15 = {}

local BANK, CHR_BANK = 0x8000, 0x2000
local OUTER, INNER = 0xFF80, 0xFFE8
local LIBRARY = 32
local HOLD_BANK_0 = 0x10    -- locks without moving a bank of the lower ROMs
local UPPER = 0x20          -- the upper two ROMs
local CHR_BITS = 0x30       -- the inner bits CNROM mode takes
local START = 0x400         -- what tells the banks apart after a reset
local LOWER_BANKS, BANKS = 16, 32

local function has_all(byte, value)
    return fd_AND(byte, value) == value
end

-- The bytes of a bank's last page from 0xFF80 on (its registers).
local function last_page(hex)
    return read.bytes(hex:sub(2 * (OUTER - BANK) + 1))
end

-- The outer values that lock PRG bank n in CNROM mode: the bank's bits,
-- with or without the nametable bit, and on the lower ROMs with or without
-- bit 4 (which only disables the upper ones).
local function values_for(n)
    local base = n % LOWER_BANKS + (n >= LOWER_BANKS and UPPER or 0)
    local values = { base, base + 0x80 }
    if n < LOWER_BANKS then
        values[3], values[4] = base + HOLD_BANK_0, base + HOLD_BANK_0 + 0x80
    end
    return values
end

-- The library byte a write of one of values goes through whole: a byte
-- holding the value exactly first. Returns the address and the value, or
-- nil when no byte has all the bits of any.
local function through_library(library, values)
    for _, exact in ipairs({ true, false }) do
        for _, value in ipairs(values) do
            for j = 1, LIBRARY do
                local byte = library:byte(j)
                if (exact and byte == value) or (not exact and has_all(byte, value)) then
                    return OUTER + j - 1, value
                end
            end
        end
    end
    return nil
end

local function unreachable(what, why)
    read.stop(string.format("%s cannot be reached: %s\nNothing was written.", what, why))
end

local REINSERT = "Take the cartridge out of the dumper and put it back in, then press Enter (q stops): "

-- Raised when the cartridge shows that the dumper's init left it as it was:
-- what was read since may have been read under a lock, so the dump starts
-- over with the user's hands doing the resets.
local NOT_RESET = {}

-- Brings the board back to its power-on state: the init command, or the
-- cartridge taken out and put back by the user. The check is what a reset
-- shows: bank 0's start at 0x8000 (before bank 0 was read nothing can tell,
-- and the banks read after it check instead).
local function reset(s)
    s.resets = s.resets + 1
    if not s.by_hand then
        device.init()
        if s.start and device.read(BANK, START) ~= s.start then error(NOT_RESET, 0) end
        return
    end
    local answer = question.ask(REINSERT)
    if not answer or (answer[1] and answer[1]:lower() == "q") then
        read.stop("The dumper's init command does not reset the cartridge, and the Maxi 15's bank register\n" ..
            "locks until a reset: the cartridge was not taken out and put back. Nothing was written.")
    end
    device.forget()
    if s.start and device.read(BANK, START) ~= s.start then
        read.stop("The cartridge still shows the bank it was locked on after it was taken out and put back:\n" ..
            "the Maxi 15's bank register did not reset. Nothing was written.")
    end
end

-- The inner value that shows CHR bank cc of the locked PRG bank: a write
-- through a byte of the bank's inner window that has the bits (the reads
-- of the last page leave the byte at 0xFFF7 there).
local function chr_select(s, page, n, cc)
    local want = cc * 16
    local first = true
    return function()
        if not first then s.inner = nil end
        first = false
        if s.inner and fd_AND(s.inner, CHR_BITS) == want then return 0x0000 end
        for i = 0, 15 do
            local byte = page:byte(INNER - OUTER + i + 1)
            if has_all(byte, want) then
                device.write(INNER + i, { want })
                s.inner = fd_AND(byte, want)
                return 0x0000
            end
        end
        unreachable(string.format("CHR ROM bank %d (8 KiB banks)", 4 * n + cc),
            string.format("no byte of PRG bank %d's inner window (FFE8-FFF7) has bits %02X for a write.", n, want))
    end
end

-- Reads PRG bank n, locked in view; returns its last page.
local function read_prg(s, n, prg, progress)
    local hex, crc = read.at(string.format("PRG ROM bank %d (32 KiB banks)", n), BANK, BANK)
    local page = last_page(hex)
    s.inner = page:byte(INNER - OUTER + 16)
    prg[n + 1] = { hex = hex, crc = crc }
    progress.prg((n + 1) * BANK)
    return page
end

-- The four CHR banks of PRG bank n, locked in view, whose last page is page.
-- The bank the inner register shows already goes first: one write fewer.
local function read_chr(s, n, page, chr, progress)
    local shown = fd_AND(s.inner, CHR_BITS) / 16
    for i = 0, 3 do
        local cc = (shown + i) % 4
        local bank = 4 * n + cc
        local chr_hex, chr_crc = read.block(string.format("CHR ROM bank %d (8 KiB banks)", bank), CHR_BANK,
            chr_select(s, page, n, cc))
        chr[bank + 1] = { hex = chr_hex, crc = chr_crc }
        progress.chr((4 * n + i + 1) * CHR_BANK)
    end
end

-- Bank 0 from a reset: held by 0x10 written to every library byte, its last
-- page read twice to see it stays.
local function read_bank_0(s, prg, chr, progress)
    reset(s)
    s.start = read.at("PRG ROM bank 0 (32 KiB banks)", BANK, START)
    local runs = {}
    for j = 0, LIBRARY - 1 do runs[#runs + 1] = { OUTER + j, { HOLD_BANK_0 } } end
    device.write_runs(runs)
    local page = read_prg(s, 0, prg, progress)
    local library = page:sub(1, LIBRARY)
    -- Unheld, the first read switches banks on its way through the library
    -- and the next ones show the bank it switched to.
    local held = prg[1].hex:sub(1, 2 * START) == s.start
    if not (held and through_library(library, { HOLD_BANK_0 })) then
        unreachable("The menu's bank (PRG bank 0) past its bank library",
            "no byte of the library at FF80-FF9F has bit 4, the value that holds bank 0\n" ..
            "while its last page is read (any read there switches banks).")
    end
    s.last = s.start
    read_chr(s, 0, page, chr, progress)
    return library
end

-- Locks PRG bank n after a reset and reads it. Returns false, and what it
-- shows, when the first upper bank shows nothing or the whole of bank 0 (a
-- board whose upper ROMs are missing, or whose bit 5 reaches nothing).
local function lock_and_read(s, library, n, prg, chr, progress, upper_probe)
    local address, value = through_library(library, values_for(n))
    if not address then
        unreachable(string.format("PRG ROM bank %d (32 KiB banks)", n),
            string.format("no byte of the menu's bank library (FF80-FF9F) lets the value %02X through a write.",
                values_for(n)[1]))
    end
    reset(s)
    device.write(address, { value })
    local page = read_prg(s, n, prg, progress)
    local start = prg[n + 1].hex:sub(1, 2 * START)
    if upper_probe then
        local nothing = open_bus(start, BANK)
        if nothing or prg[n + 1].hex == prg[1].hex then
            prg[n + 1] = nil
            return false, nothing and "nothing (no chip answers)" or "bank 0 again"
        end
    end
    -- Bank 0's start: the write did not take. The bank locked before: the
    -- reset did not happen.
    if start == s.start or start == s.last then
        if not s.by_hand then error(NOT_RESET, 0) end
        read.stop(string.format("PRG bank %d did not come into view after the cartridge was put back:\n" ..
            "the Maxi 15's bank register did not reset. Nothing was written.", n))
    end
    s.last = start
    read_chr(s, n, page, chr, progress)
    return true
end

-- Every bank, PRG and CHR, each { hex, crc } in order.
local function read_all(s, board, progress)
    local prg, chr = {}, {}
    local library = read_bank_0(s, prg, chr, progress)
    for n = 1, LOWER_BANKS - 1 do lock_and_read(s, library, n, prg, chr, progress) end
    local upper
    if not through_library(library, values_for(LOWER_BANKS)) then
        upper = "not reachable: no byte of the bank library has bit 5"
    else
        local shown, what = lock_and_read(s, library, LOWER_BANKS, prg, chr, progress, true)
        if shown then
            for n = LOWER_BANKS + 1, BANKS - 1 do lock_and_read(s, library, n, prg, chr, progress) end
            upper = "read (1 MiB of each)"
        else
            upper = "show " .. what .. ": 512 KiB of each"
        end
    end
    board.report[#board.report + 1] = { "Upper ROMs", upper }
    return prg, chr
end

-- The whole ROM: PRG banks and CHR banks in order, each { hex, crc }.
-- progress.prg(bytes), progress.chr(bytes) as banks come in.
function maxi15.read(board, progress)
    local s = { resets = 0 }
    local ok, prg, chr = pcall(read_all, s, board, progress)
    local how = "by the dumper's init command"
    if not ok and prg == NOT_RESET then
        s.by_hand, s.start, s.last = true, nil, nil
        how = "the dumper's init did not reset the cartridge: taken out and put back by hand"
        ok, prg, chr = pcall(read_all, s, board, progress)
    end
    if not ok then error(prg, 0) end
    board.report[#board.report + 1] = { "Resets", string.format("%d: the bank register locks until one (%s)",
        s.resets, how) }
    return prg, chr
end

return maxi15
