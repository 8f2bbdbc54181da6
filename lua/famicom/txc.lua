-- TXC's 01-22000-400 board (mapper 36). See dump_famicom for the form.
-- The CHR bank is a plain register at 0x4200 (bits 0-3, 8 KiB). The PRG
-- bank goes through the chip's registers: 0x4102 bits 4-5 take the bank,
-- 0x4101 and 0x4103 clear keep it as it is (no inversion, no counting), a
-- write to 0x4100 copies it to the chip's output register, and a write to
-- 0x8000-0xFFFF puts that on the PRG lines. 0x4104 answers as 0x4100, so
-- the first four writes are one run.

local device = require "dump_device"

return {
    {
        number = 36, name = "TXC 01-22000-400", maker = "TXC", boards = { "01-22000-400" }, chips = { "05-00002-010" },
        prg = {
            window = 0x8000, size = 0x8000, banks = 4, check = 1,
            select = function(bank)
                device.set("txc prg", 0x4101, { 0x00, bank * 0x10, 0x00, 0x00 })
                -- The copy to the PRG lines is the write itself, whatever
                -- the lines held.
                device.set("txc copy", 0x8000, { 0 }, bank)
            end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 16,
            select = function(bank) device.set("txc chr", 0x4200, { bank }) end,
        },
    },
}
