-- American Video Entertainment's NINA boards, without bus conflicts.
--   34  NINA-001/NINA-002: 0x7FFD picks the 32 KiB PRG bank, 0x7FFE and
--       0x7FFF the 4 KiB CHR banks at 0x0000 and 0x1000, so one run from
--       0x7FFE fills 8 KiB. The registers sit on the 8 KiB PRG RAM: each
--       write lands in the RAM too, so the three bytes are read before the
--       dump and written back after it, which also puts the banks back.
--   79  NINA-03/NINA-06: one register wherever A15-A13 read 010 and A8 is
--       set (0x4100 among them): bit 3 the 32 KiB PRG bank, bits 0-2 the
--       8 KiB CHR bank. A switch of one leaves the other at 0.
--   234 Maxi 15: registers in the last page that lock until a reset; see
--       famicom.maxi15.
-- See dump_famicom for the form.

local device = require "dump_device"
local read = require "dump_read"
local maxi15 = require "famicom.maxi15"

local REGISTERS = 0x7FFD

local function save_registers(board)
    board.saved = read.at("PRG RAM under the bank registers (7FFD-7FFF)", REGISTERS, 3)
end

local function put_back_registers(board)
    if not board.saved then return end
    device.write(REGISTERS, board.saved)
    device.forget()
end

-- The Maxi 15's registers take the byte a read of the last page passes:
-- from a reset, one read there locks a bank the read of 0x8000 then shows,
-- and the init command brings bank 0 back. No other board moves its PRG on
-- a read. Identification may have read the last page before: an init first.
local function maxi15_probe(p)
    p.reset()
    local reset = p.look(0x8000)
    p.look(0xFC00)
    if p.look(0x8000) == reset then return nil end
    p.reset()
    if p.look(0x8000) ~= reset then return nil end
    return { board = 234, evidence = "a read of the last page switches the bank at 8000; the init command puts it back" }
end

return {
    { number = 34, submapper = 1, name = "NINA-001", maker = "AVE", boards = { "NINA-001", "NINA-002" },
        -- After the boards with a register at 0x6000: 0x7FFD and 0x7FFE
        -- are theirs too. The bytes under the registers are put back.
        probe = { order = 60, chr = "rom", test = function(p, facts)
            local moved = p.moves({ 0x8000 }, { { 0x7FFD, { 0 } } }, { { 0x7FFD, { 1 } } })
            if moved[0x8000] then return { board = "NINA-001", evidence = "0x7FFD switches the bank at 8000" } end
            if not facts.chr_is_rom then return nil end
            moved = p.moves({ 0x0000 }, { { 0x7FFE, { 0 } } }, { { 0x7FFE, { 1 } } })
            if moved[0x0000] then return { board = "NINA-001", evidence = "0x7FFE switches the CHR bank" } end
        end },
        prg = {
            window = 0x8000, size = 0x8000, banks = 4, check = 1,
            switch = function(bank) return REGISTERS, { bank } end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 8,
            switch = function(bank) return REGISTERS + 1, { 2 * bank, 2 * bank + 1 } end,
        },
        before = save_registers, after = put_back_registers },
    { number = 79, name = "NINA-03/06", maker = "AVE", boards = { "NINA-03", "NINA-06" },
        probe = { order = 20, chr = "rom", test = function(p)
            local moved = p.moves({ 0x8000, 0x0000 }, { { 0x4100, { 0x00 } } }, { { 0x4100, { 0x09 } } })
            -- HES NTD-8 (113) moved with bits only it has before this;
            -- within NINA-06's sizes it reads alike.
            if moved[0x8000] or moved[0x0000] then
                return { board = 79, alike = { 79, 113 }, evidence = "0x4100 switches banks" }
            end
        end },
        prg = {
            window = 0x8000, size = 0x8000, banks = 2, check = 1,
            switch = function(bank) return 0x4100, { bank * 8 } end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 8,
            switch = function(bank) return 0x4100, { bank } end,
        },
    },
    { number = 234, name = "Maxi 15", maker = "AVE", boards = { "MAXI 15" }, mirroring = "mapper",
        not_probed = "a read of its last page locks its bank register until a reset",
        -- Before the screen's writes, which reach its inner register.
        probe = { order = 1, chr = "rom", test = maxi15_probe, before_screen = true },
        prg = { window = 0x8000, size = 0x8000, banks = 32 },
        chr = { window = 0x0000, size = 0x2000, banks = 128 },
        read_rom = function(board, progress) return maxi15.read(board, progress) end },
}
