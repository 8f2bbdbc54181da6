-- The 16-byte header of an NES image. NES 2.0 by default: the mapper in 12
-- bits with its submapper, and the RAM sizes, so that an emulator has no
-- board to guess. The old iNES form (fd_GetNesHead's) stays for emulators
-- that know no other.
--
-- A header is described by a table of fields:
--   mapper, submapper          numbers
--   prg_size, chr_size         ROM bytes (chr_size 0: CHR RAM)
--   prg_ram, prg_nvram         PRG RAM bytes, volatile and battery-backed
--   chr_ram, chr_nvram         CHR RAM bytes
--   mirroring                  byte 6 bits 3 and 0: 0 horizontal, 1 vertical,
--                              8 four-screen (9 on the boards that use both)
--   battery, trainer           booleans
--   console, timing            console type (3 and up: extended types) and
--                              CPU/PPU timing (0 NTSC, 1 PAL, 2 both, 3 Dendy)
--   vs_hardware, vs_ppu        Vs. System types
--   misc_roms, expansion       count of miscellaneous ROMs, default input device

local header = {}

local floor = math.floor

-- The shift count n of a RAM of 64 << n bytes; 0 for none. A size between
-- two powers of two is given as the next larger.
local function shift_count(bytes)
    if not bytes or bytes <= 0 then return 0 end
    local n = 0
    while 64 * 2 ^ n < bytes and n < 15 do n = n + 1 end
    return n
end

-- A ROM size as the low byte and the high nibble: a count of units while it
-- fits, else the exponent form (nibble F, byte EEEEEEMM: 2^E * (2MM + 1)).
-- nil when no NES 2.0 size is that size.
local function rom_size_code(bytes, unit)
    if bytes < 0 or bytes % 1 ~= 0 then return nil end
    local units = bytes / unit
    if units % 1 == 0 and units < 0xF00 then return units % 256, floor(units / 256) end
    for exponent = 0, 63 do
        for multiplier = 0, 3 do
            if 2 ^ exponent * (2 * multiplier + 1) == bytes then return exponent * 4 + multiplier, 0xF end
        end
    end
    return nil
end

local function rom_size(bytes, unit)
    local low, high = rom_size_code(bytes, unit)
    if not low then error(string.format("a ROM of %d bytes has no NES 2.0 size", bytes), 0) end
    return low, high
end

local function flag(value) return value and 1 or 0 end

-- The header as 32 upper-case hex digits, the form the fd_ functions take.
function header.nes2(f)
    local mapper = f.mapper or 0
    local prg_low, prg_high = rom_size(f.prg_size or 0, 0x4000)
    local chr_low, chr_high = rom_size(f.chr_size or 0, 0x2000)
    local console = f.console or 0
    local byte13 = 0
    if console == 1 then
        byte13 = (f.vs_hardware or 0) % 16 * 16 + (f.vs_ppu or 0) % 16
    elseif console >= 3 then
        byte13 = console % 16
        console = 3
    end
    local bytes = {
        0x4E, 0x45, 0x53, 0x1A,
        prg_low,
        chr_low,
        mapper % 16 * 16 + (f.mirroring or 0) % 16 + 4 * flag(f.trainer) + 2 * flag(f.battery),
        floor(mapper / 16) % 16 * 16 + 0x08 + console,
        (f.submapper or 0) % 16 * 16 + floor(mapper / 256) % 16,
        chr_high * 16 + prg_high,
        shift_count(f.prg_nvram) * 16 + shift_count(f.prg_ram),
        shift_count(f.chr_nvram) * 16 + shift_count(f.chr_ram),
        (f.timing or 0) % 4,
        byte13,
        (f.misc_roms or 0) % 4,
        (f.expansion or 0) % 64,
    }
    local digits = {}
    for i, value in ipairs(bytes) do digits[i] = string.format("%02X", value) end
    return table.concat(digits)
end

-- The iNES header of the same fields: no submapper, no RAM sizes, the mapper
-- cut to 8 bits.
function header.ines1(f)
    return fd_GetNesHead(f.mapper or 0, (f.mirroring or 0) >= 8 and 1 or 0, flag(f.battery),
        (f.mirroring or 0) % 2, f.console == 1 and 1 or 0, (f.prg_size or 0) / 1024, (f.chr_size or 0) / 1024)
end

-- "4.1": mapper and submapper as the report shows them.
function header.mapper_text(f)
    return string.format("%d.%d", f.mapper or 0, f.submapper or 0)
end

-- The database writes mirroring as a letter or digit; its meaning in byte 6
-- depends on the mapper for the two boards whose mirroring has four
-- settings.
local MIRRORING = {
    default = { H = 0, V = 1, ["4"] = 8 },
    [30] = { H = 0, V = 1, ["1"] = 8, ["4"] = 9 },
    [218] = { H = 0, V = 1, ["0"] = 8, ["1"] = 9 },
}

-- The fields of a header database entry (as dump_databases gives it), with
-- nil for each field the entry is silent on: the dump's own finding fills
-- it. nil and why when a value cannot be written in an NES 2.0 header or
-- the entry's sizes disagree: such an entry is not used at all.
function header.from_entry(entry)
    local problems = {}
    local function number(child, attribute, label, low, high)
        local text = entry[child] and entry[child][attribute]
        if text == nil then return nil end
        local value = text:match("^%d+$") and #text < 16 and tonumber(text)
        if not value or value < low or value > high then
            problems[#problems + 1] = label .. " " .. text
            return nil
        end
        return value
    end
    local function rom(child, label, unit)
        local bytes = number(child, "size", label, 0, 2 ^ 53)
        if bytes and not rom_size_code(bytes, unit) then problems[#problems + 1] = label .. " " .. bytes end
        return bytes
    end
    local function ram(child, label)
        local bytes = number(child, "size", label, 0, 64 * 2 ^ 15)
        if bytes and bytes ~= 0 and 64 * 2 ^ shift_count(bytes) ~= bytes then
            problems[#problems + 1] = label .. " " .. bytes
        end
        return bytes
    end
    local mapper = number("pcb", "mapper", "mapper", 0, 4095)
    local mirroring
    local letter = entry.pcb and entry.pcb.mirroring
    if letter then
        mirroring = (MIRRORING[mapper or -1] or MIRRORING.default)[letter:upper()]
        if not mirroring then problems[#problems + 1] = "mirroring " .. letter end
    end
    local battery = number("pcb", "battery", "battery", 0, 1)
    local fields = {
        mapper = mapper,
        submapper = number("pcb", "submapper", "submapper", 0, 15),
        prg_size = rom("prgrom", "PRG ROM size", 0x4000),
        chr_size = rom("chrrom", "CHR ROM size", 0x2000) or 0,
        prg_ram = ram("prgram", "PRG RAM size"),
        prg_nvram = ram("prgnvram", "PRG NVRAM size"),
        chr_ram = ram("chrram", "CHR RAM size"),
        chr_nvram = ram("chrnvram", "CHR NVRAM size"),
        mirroring = mirroring,
        battery = battery and battery == 1,
        trainer = entry.trainer and true or nil,
        console = number("console", "type", "console type", 0, 15),
        timing = number("console", "region", "region", 0, 3),
        vs_hardware = number("vs", "hardware", "Vs. hardware", 0, 15),
        vs_ppu = number("vs", "ppu", "Vs. PPU", 0, 15),
        misc_roms = entry.misc_roms or 0,
        expansion = number("expansion", "type", "expansion device", 0, 63),
    }
    if #problems > 0 then
        return nil, table.concat(problems, ", ") .. ": more than an NES 2.0 header can hold"
    end
    if fields.misc_roms > 3 then return nil, fields.misc_roms .. " miscellaneous ROMs, 3 at most" end
    local whole = entry.rom and tonumber(entry.rom.size or "")
    if whole and fields.prg_size and fields.prg_size + fields.chr_size ~= whole then
        return nil, string.format("its PRG ROM (%d bytes) and CHR ROM (%d bytes) do not add up to its ROM (%d bytes)",
            fields.prg_size, fields.chr_size, whole)
    end
    return fields
end

-- The 16 header bytes of hex text, as numbers 1 to 16.
local function bytes_of(hex)
    local list = {}
    for pair in hex:gmatch("%x%x") do list[#list + 1] = tonumber(pair, 16) end
    return list
end

-- The fields an image's header gives (16 bytes as hex text), or nil when it
-- is not an NES header. The old form leaves RAM sizes unknown (nil).
function header.read(hex)
    local b = bytes_of(hex)
    if #b < 16 or b[1] ~= 0x4E or b[2] ~= 0x45 or b[3] ~= 0x53 or b[4] ~= 0x1A then return nil end
    local nes2 = floor(b[8] / 4) % 4 == 2
    local f = {
        nes2 = nes2,
        mapper = floor(b[7] / 16) + floor(b[8] / 16) * 16,
        submapper = 0,
        mirroring = b[7] % 2 + floor(b[7] / 8) % 2 * 8,
        battery = floor(b[7] / 2) % 2 == 1,
        trainer = floor(b[7] / 4) % 2 == 1,
        console = b[8] % 4,
        prg_size = b[5] * 0x4000,
        chr_size = b[6] * 0x2000,
    }
    if not nes2 then return f end
    f.mapper = f.mapper + b[9] % 16 * 256
    f.submapper = floor(b[9] / 16)
    local function size(low, high, unit)
        if high == 0xF then return 2 ^ floor(low / 4) * (low % 4 * 2 + 1) end
        return (high * 256 + low) * unit
    end
    f.prg_size = size(b[5], b[10] % 16, 0x4000)
    f.chr_size = size(b[6], floor(b[10] / 16), 0x2000)
    local function ram(shift) return shift == 0 and 0 or 64 * 2 ^ shift end
    f.prg_ram, f.prg_nvram = ram(b[11] % 16), ram(floor(b[11] / 16))
    f.chr_ram, f.chr_nvram = ram(b[12] % 16), ram(floor(b[12] / 16))
    f.timing = b[13] % 4
    if f.console == 1 then
        f.vs_hardware, f.vs_ppu = floor(b[14] / 16), b[14] % 16
    elseif f.console == 3 then
        f.console = b[14] % 16
    end
    f.misc_roms = b[15] % 4
    f.expansion = b[16] % 64
    return f
end

return header
