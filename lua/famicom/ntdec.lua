-- NTDEC's boards. See dump_famicom for the form.
--   193 TC-112:
--       registers at 0x6000-0x7FFF, every eight bytes: 0x6000 the 4 KiB CHR
--       bank at 0x0000 and 0x6001, 0x6002 the 2 KiB banks at 0x1000 and
--       0x1800, all counted in 1 KiB; 0x6003 the 8 KiB PRG bank at 0x8000
--       (the last three banks fixed after it).
--   112 Huang Di, San Guo Zhi and others: 0x8000 picks a register, 0xA000
--       loads it: R0 the 8 KiB PRG bank at 0x8000, R2 the 2 KiB CHR bank at
--       0x0000 (counted in 1 KiB, as on the Namco 108 it follows).

local device = require "dump_device"

return {
    {
        number = 193, name = "NTDEC TC-112", maker = "NTDEC", chips = { "TC-112" },
        prg = {
            window = 0x8000, size = 0x2000, banks = 16, least = 4,
            select = function(bank) device.set("tc112 prg", 0x6003, { bank }) end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 32,
            switch = function(bank) return 0x6000, { 8 * bank, 8 * bank + 4, 8 * bank + 6 } end,
        },
    },
    {
        number = 112, name = "Namco 108 clone (112)", maker = "NTDEC", mirroring = "mapper",
        prg = {
            window = 0x8000, size = 0x2000, banks = 256, least = 4,
            select = function(bank)
                device.set("112 register", 0x8000, { 0 })
                device.set("112 r0", 0xA000, { bank })
            end,
        },
        chr = {
            window = 0x0000, size = 0x0800, banks = 128,
            select = function(bank)
                device.set("112 register", 0x8000, { 2 })
                device.set("112 r2", 0xA000, { 2 * bank })
            end,
        },
    },
}
