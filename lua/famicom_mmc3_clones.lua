-- Boards built on MMC3-like chips of other makers. See dump_famicom for the
-- form.
--   189 Thunder Warrior and others: an MMC3 whose PRG comes from a register
--       at 0x4120-0x7FFF instead, a 32 KiB bank in either half of the byte
--       (boards look at one half or at both ORed: the dump writes the bank
--       into both). CHR as on the MMC3.
--   176 8025 (the enhanced MMC3 of multicarts and Chinese games): 0x5FF0
--       the mode, 0x5FF1 the PRG base, 0x5FF2 the CHR base (answering at
--       these addresses whatever the board's solder pad picks). The dump
--       sets the NROM-256 PRG mode (0x5FF1 bits 1-6 the 32 KiB bank) and
--       takes CHR A10-A12 from the PPU (0x5FF2 the 8 KiB bank). Submapper
--       0 (bit 5 clear: CHR ROM on boards that carry RAM beside it) and 1
--       (FK23C: bit 5 set, else the CNROM latch moves the CHR).
--   268 AA6023 (COOLBOY, MINDKIDS): six outer registers at 0x6000
--       (submapper 0) or 0x5000 (submapper 1); the dump sets their GNROM
--       mode (0x?003 bit 4): 32 KiB PRG banks from the offset bits of
--       registers 0, 1 and 3, 8 KiB CHR banks from register 2 (the mask
--       bits all on), register 0 bit 3 and bits 4-5. A bare 268 finds its
--       registers by switching the PRG bank through each address.
--   112 Huang Di and others: 0x8000 picks a register, 0xA000 loads it: R0 the 8 KiB
--       PRG bank at 0x8000, R2 the 2 KiB CHR bank at 0x0000 (counted in
--       1 KiB, as on the Namco 108 it follows).

local device = require "dump_device"
local read = require "dump_read"
local mmc3 = require "famicom_mmc3"

local MMC3_RAM = {
    on = function() device.set("ram", 0xA001, { 0x80 }) end,
    off = function() device.set("ram", 0xA001, { 0x00 }) end,
}

-- 8025 -----------------------------------------------------------------------------

local NROM_256, CHR_FROM_PPU, FK23C_NROM_CHR = 0x04, 0x40, 0x20

local function k8025(submapper, mode, names)
    local function set_mode() device.set("8025 mode", 0x5FF0, { mode }) end
    return {
        number = 176, submapper = submapper, name = "8025", maker = "Other", boards = names, mirroring = "mapper",
        prg = {
            window = 0x8000, size = 0x8000, banks = 64, check = 1,
            select = function(bank)
                set_mode()
                device.set("8025 prg", 0x5FF1, { 2 * bank })
            end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 256,
            select = function(bank)
                set_mode()
                device.set("8025 chr", 0x5FF2, { bank })
            end,
        },
        ram = MMC3_RAM,
    }
end

-- AA6023 ----------------------------------------------------------------------------

local GNROM_MODE, PRG_A17_OFFSET, PRG_A18_OFFSET, PRG_32K = 0x10, 0x40, 0x80, 0x02
local CHR_A17_ALTERNATE, CHR_MASK_ALL = 0x80, 0x70

local function bit(value, n) return math.floor(value / 2 ^ n) % 2 end

-- The four registers of 32 KiB PRG bank n in GNROM mode.
local function aa6023_prg(n)
    local r0 = PRG_A17_OFFSET + bit(n, 9) * 0x20 + bit(n, 8) * 0x10 + bit(n, 4) * 4 + bit(n, 3) * 2 + bit(n, 2)
    local r1 = PRG_A18_OFFSET + bit(n, 5) * 0x10 + bit(n, 7) * 0x08 + bit(n, 6) * 0x04 + PRG_32K
    local r3 = GNROM_MODE + bit(n, 1) * 0x08 + bit(n, 0) * 0x04
    return { r0, r1, CHR_MASK_ALL, r3 }
end

-- Of 8 KiB CHR bank n: CHR A18-A19 share register 0's bits 4-5 with PRG.
local function aa6023_chr(n)
    local r0 = CHR_A17_ALTERNATE + PRG_A17_OFFSET + bit(n, 6) * 0x20 + bit(n, 5) * 0x10 + bit(n, 4) * 0x08
    return { r0, PRG_A18_OFFSET + PRG_32K, CHR_MASK_ALL + n % 16, GNROM_MODE }
end

local function aa6023_base(board) return board.base or board.entry.base end

-- The registers at 0x6000 lie over the PRG RAM: it is switched off before
-- they are written, so that a save there is not written over.
local function aa6023_write(board, values)
    device.set("ram", 0xA001, { 0x00 })
    device.set("aa6023", aa6023_base(board), values)
end

local function find_aa6023(board)
    local bank_0
    device.set("ram", 0xA001, { 0x00 })
    for _, base in ipairs({ 0x5000, 0x6000 }) do
        device.write(base, aa6023_prg(0))
        bank_0 = bank_0 or read.at("PRG bank 0 (register test)", 0x8000, 0x400)
        device.write(base, aa6023_prg(1))
        local shown = read.at(string.format("PRG bank 1 through %04X", base), 0x8000, 0x400)
        device.write(base, aa6023_prg(0))
        if shown ~= bank_0 then
            device.forget()
            board.base = base
            board.submapper = base == 0x5000 and 1 or 0
            board.report[#board.report + 1] = { "Registers", string.format("at %04X (submapper %d)", base,
                board.submapper) }
            return
        end
    end
    read.stop("Neither 0x5000 nor 0x6000 switches the PRG bank: this is not a mapper 268 board, or its PRG ROM" ..
        " is 32 KiB.\nAnswer COOLBOY (registers at 0x6000) or MINDKIDS (0x5000) to name it.")
end

local function aa6023(submapper, base, names)
    return {
        number = 268, submapper = submapper, name = "AA6023", maker = "Other", boards = names,
        mirroring = "mapper", base = base,
        prg = {
            window = 0x8000, size = 0x8000, banks = 1024, check = 1,
            select = function(bank, board) aa6023_write(board, aa6023_prg(bank)) end,
        },
        chr = {
            window = 0x0000, size = 0x2000, banks = 128,
            select = function(bank, board) aa6023_write(board, aa6023_chr(bank)) end,
        },
        chips = not base and { "AA6023", "SMD132", "SMD133" } or nil,
        before = not base and find_aa6023 or nil,
        ram = MMC3_RAM,
    }
end

return {
    {
        number = 189, name = "MMC3 (PRG at 4120)", maker = "Other", mirroring = "mapper",
        prg = {
            window = 0x8000, size = 0x8000, banks = 16, check = 1,
            select = function(bank) device.set("prg 4120", 0x4120, { bank * 0x11 }) end,
        },
        chr = mmc3.chr(32),
    },
    k8025(0, NROM_256 + CHR_FROM_PPU, { "LP-8002KB", "SFC-12B", "BMC-Super24in1SC03" }),
    k8025(1, NROM_256 + CHR_FROM_PPU + FK23C_NROM_CHR, { "FK23C", "BMC-FK23C", "BMC-FK23CA" }),
    aa6023(0, nil),
    aa6023(0, 0x6000, { "COOLBOY", "KT-008" }),
    aa6023(1, 0x5000, { "MINDKIDS" }),
    {
        number = 112, name = "Namco 108 clone (112)", maker = "Other", mirroring = "mapper",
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
