-- Tengen RAMBO-1 (mapper 64) and the 800037 board (mapper 158). The
-- registers are the MMC3's pairs at 0x8000/0x8001 with three more (R8, R9
-- for 1 KiB CHR mode, RF a third PRG bank); with bank select bits 5-7 clear
-- R0-R7 work as on the MMC3, and the dump needs no others. On the 800037,
-- CHR bank bit 7 drives the nametable line, leaving 128 KiB of CHR. See
-- dump_famicom for the form.

local mmc3 = require("famicom.nintendo").mmc3

return {
    { number = 64, name = "RAMBO-1", maker = "Tengen", mirroring = "mapper",
        chips = { "RAMBO-1" }, boards = { "TENGEN-800032" },
        prg = mmc3.prg(16), chr = mmc3.chr(32) },
    { number = 158, name = "RAMBO-1 (800037)", maker = "Tengen", mirroring = "mapper", boards = { "TENGEN-800037" },
        prg = mmc3.prg(16), chr = mmc3.chr(16) },
}
