-- Memories switched by one register that holds a PRG bank and a CHR bank
-- side by side, for the boards of several makers. A switch of one keeps
-- the other's bits as they are, so the PRG bank the CPU sees does not move
-- while CHR is read. See dump_famicom for the form.

local device = require "dump_device"

local latch = {}

latch.FIXED_PRG = { window = 0x8000, size = 0x4000, banks = 2, stride = 0x4000 }
latch.FIXED_CHR = { window = 0x0000, size = 0x2000, banks = 1 }

-- held with the bits of mask replaced by value.
function latch.place(held, mask, value)
    held = held or 0
    return held - fd_AND(held, mask) + value
end

-- A field of a latch with bus conflicts: mask its bits, value(bank) what
-- goes into them.
local function field(mask, value)
    return function(bank, held) return latch.place(held, mask, value(bank)) end
end

-- The 16 KiB bank at 0x8000 with the last bank fixed at 0xC000, through a
-- latch with bus conflicts written in that fixed bank, and the 8 KiB CHR
-- bank in other bits of it.
function latch.fixed_last(prg_mask, prg_value, prg_banks, chr_mask, chr_value, chr_banks)
    local last = { at = 0xC000, length = 0x4000, own = true, what = "PRG ROM fixed bank (16 KiB at C000)" }
    local fixed = { at = 0xC000, length = 0x4000, what = "PRG ROM fixed bank (16 KiB at C000)" }
    local prg = {
        window = 0x8000, size = 0x4000, banks = prg_banks, least = 2, conflicts = last,
        latch = field(prg_mask, prg_value),
    }
    local chr = latch.FIXED_CHR
    if chr_mask then
        chr = { window = 0x0000, size = 0x2000, banks = chr_banks, conflicts = fixed, latch = field(chr_mask, chr_value) }
    end
    return prg, chr
end

-- The 32 KiB bank the latch itself switches, the only ROM its writes see
-- (see dump_famicom).
latch.SWITCHED_PRG = { at = 0x8000, length = 0x8000, switched = true, what = "PRG ROM at 8000" }

-- A 32 KiB PRG bank and an 8 KiB CHR bank in one latch with bus conflicts
-- in 0x8000-0xFFFF, written through the PRG bank in view. fits, when
-- given, is the board's own rule of which ROM bytes let a value through.
function latch.switched(prg_mask, prg_value, prg_banks, chr_mask, chr_value, chr_banks, fits)
    return {
        window = 0x8000, size = 0x8000, banks = prg_banks, check = 1, conflicts = latch.SWITCHED_PRG, fits = fits,
        latch = field(prg_mask, prg_value),
    }, {
        window = 0x0000, size = 0x2000, banks = chr_banks, conflicts = latch.SWITCHED_PRG, fits = fits,
        latch = field(chr_mask, chr_value),
    }
end

-- A register without bus conflicts at address (0x6000 on the Jaleco
-- boards): a 32 KiB PRG bank and an 8 KiB CHR bank in their masks; the
-- PRG is read first, so CHR switches keep the last PRG bank read.
function latch.register(address, prg_mask, prg_value, prg_banks, chr_mask, chr_value, chr_banks)
    local held = {}
    local function send(which, value)
        held[which] = value
        local other = which == "prg" and "chr" or "prg"
        local whole = latch.place(value, (which == "prg" and chr_mask or prg_mask) or 0, held[other] or 0)
        device.set("register " .. address, address, { whole })
    end
    local prg = latch.FIXED_PRG
    if prg_mask then
        prg = {
            window = 0x8000, size = 0x8000, banks = prg_banks, check = 1,
            select = function(bank)
                held.chr = held.chr or 0
                send("prg", prg_value(bank))
            end,
        }
    end
    local chr = {
        window = 0x0000, size = 0x2000, banks = chr_banks,
        select = function(bank)
            if not prg_mask then held.prg = 0 end
            send("chr", chr_value(bank))
        end,
    }
    return prg, chr
end

function latch.shift(by) return function(bank) return bank * 2 ^ by end end

-- What identification expects of a board whose one register takes writes
-- to 0x8000-0xFFFF (see the trials in famicom.discrete): trial(value,
-- where, state) gives the banks a value written at where ("hi": 0xFC00-
-- 0xFFFF, "lo": 0xBC00-0xBFFF) brings into the windows p (0x8000), q
-- (0xFC00), c (CHR 0x0000) and d (CHR 0x0800): a bank number, "?" for a
-- window it may or may not change, nothing for a window it never changes.
-- state carries what a board keeps from one write to the next; byte, the
-- ROM's byte the value was written over (it holds the value's bits), for
-- a board whose latch takes another value from it.

-- A latch that takes every write: banks(value) as above; d is c unless
-- given (false: never changes).
function latch.banks(banks)
    return function(value)
        local shown = banks(value)
        if shown.d == nil then shown.d = shown.c end
        if shown.d == false then shown.d = nil end
        return shown
    end
end

-- A register that takes the writes at one place only ("hi" or "lo"; the
-- others go elsewhere): the bank in the window's count of banks.
function latch.only(place, window, count)
    return function(value, where, state)
        if where == place then state.bank = value % count end
        return { [window] = state.bank or 0 }
    end
end

-- JF-17/JF-19: bits 0-3 load into the PRG bank (window) when bit 7 rises,
-- into the CHR bank when bit 6 rises.
function latch.load_bits(window)
    return function(value, _, state)
        local last = state.last or 0
        if value >= 0x80 and last < 0x80 then state.prg = value % 16 end
        if value % 0x80 >= 0x40 and last % 0x80 < 0x40 then state.chr = value % 16 end
        state.last = value
        return { [window] = state.prg or 0, c = state.chr or 0, d = state.chr or 0 }
    end
end

-- Whether the boards a latch trial fitted (a refine's fits) include the
-- one of that mapper number.
function latch.fitted(fits, number)
    for _, entry in ipairs(fits) do
        if entry.number == number then return true end
    end
    return false
end

return latch
