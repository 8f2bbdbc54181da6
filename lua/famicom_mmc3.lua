-- MMC3 (mapper 4): 0x8000 picks one of eight bank registers, 0x8001 loads
-- it, and the pair repeats through 0x8000-0x9FFF, so a run of pairs from
-- 0x8000 loads several registers in one command. R6 and R7 are the 8 KiB
-- PRG banks at 0x8000 and 0xA000, R0 and R1 2 KiB CHR banks at 0x0000 and
-- 0x0800, R2 to R5 1 KiB banks from 0x1000. 0xA001 bit 7 turns the PRG RAM
-- on (bit 6 clear: writable). See dump_famicom for the form.

return {
    [4] = {
        name = "MMC3",
        prg = {
            window = 0x8000, size = 0x4000, banks = 32, least = 2,
            switch = function(bank) return 0x8000, { 6, 2 * bank, 7, 2 * bank + 1 } end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 32,
            switch = function(bank)
                local first = 8 * bank
                return 0x8000, { 0, first, 1, first + 2, 2, first + 4, 3, first + 5, 4, first + 6, 5, first + 7 }
            end,
        },
        ram = { address = 0xA001, on = 0x80, off = 0x00 },
    },
}
