-- Konami's QTa adapter (VRC5, NES 2.0 mapper 547) with its game cartridge.
-- See dump_famicom for the form.
--   0xD200, 0xD300, 0xD400 pick the 8 KiB PRG banks at 0x8000, 0xA000 and
--   0xC000 (the last bank of the game cartridge's ROM stays at 0xE000): bits
--   0-5 the bank, bit 6 clear for the adapter's own 128 KiB, set for the
--   game cartridge's 512 KiB. The image holds the adapter's ROM first.
--   0xD000 and 0xD100 pick the 4 KiB RAM banks at 0x6000 and 0x7000: bit 0
--   the RAM's A12, bit 3 clear for the game cartridge's battery RAM, set
--   for the adapter's own.
-- The adapter's Kanji ROM answers only to the PPU's nametable fetches,
-- which a dumper does not make: it is left out (docs/boards.md).

local device = require "dump_device"

local CARTRIDGE = 0x40

local function prg(name, chip, banks)
    return {
        name = name, window = 0x8000, size = 0x4000, banks = banks, least = 2,
        select = function(bank)
            device.set("qta 8000", 0xD200, { chip + 2 * bank })
            device.set("qta a000", 0xD300, { chip + 2 * bank + 1 })
        end,
    }
end

return {
    {
        number = 547, name = "VRC5 (QTa)", maker = "Konami", chips = { "VRC5", "QTa" }, boards = { "KONAMI-QTAI" },
        mirroring = "mapper",
        prg = prg("adapter", 0, 8),
        more_prg = { prg("game cartridge", CARTRIDGE, 32) },
        chr = { window = 0x0000, size = 0x2000, banks = 1 },
        -- The game cartridge's battery RAM, its two halves in order.
        ram = {
            on = function()
                device.set("qta 6000", 0xD000, { 0 })
                device.set("qta 7000", 0xD100, { 1 })
            end,
        },
        header = { work_ram = 0x2000 },
    },
}
