#include "model/famicom/boards.h"

namespace devsim {

namespace {

constexpr uint32_t k1K = 0x400;
constexpr uint32_t k8K = 0x2000;

bool mmc6(const CartridgeMemory& m) { return m.submapper == 1; }
// Submappers 4-7 name the latch value that enables the CHR ROM.
bool chr_enable_known(const CartridgeMemory& m) { return m.submapper >= 4 && m.submapper <= 7; }
// Without a submapper, a CHR ROM over 8 KiB tells NINA-001 from BNROM.
bool nina001(const CartridgeMemory& m) {
    return m.submapper == 1 || (m.submapper != 2 && m.chr_rom.size() > k8K);
}

// A board with no PRG RAM unless the header or --prg-ram asks, 8 KiB of CHR
// RAM when the image has no CHR ROM.
MapperInfo board(uint16_t number, const char* name, BoardFactory create,
                 bool (*matches)(const CartridgeMemory&) = nullptr) {
    return MapperInfo{number, name, matches, k8K, false, k8K, false, create};
}

MapperInfo with_ram(MapperInfo info, uint32_t prg_ram, bool always) {
    info.prg_ram = prg_ram;
    info.ram_always = always;
    return info;
}

MapperInfo with_chr_ram(MapperInfo info, uint32_t chr_ram, bool beside_rom) {
    info.chr_ram = chr_ram;
    info.chr_ram_beside_rom = beside_rom;
    return info;
}

}  // namespace

const char* const kNeedsSubmapper185 =
    "needs a NES 2.0 header with submapper 4-7 (the latch value 0-3 that enables its CHR ROM)";

const std::vector<MapperInfo>& mapper_table() {
    static const std::vector<MapperInfo> table = {
        board(0, "NROM", make_nrom),
        board(1, "MMC1", make_mmc1),
        board(2, "UxROM", make_uxrom),
        board(3, "CNROM", make_cnrom),
        with_ram(board(4, "MMC6", make_mmc6, mmc6), k1K, true),
        board(4, "MMC3", make_mmc3),
        board(5, "MMC5", make_mmc5),
        board(7, "AxROM", make_axrom),
        board(9, "MMC2", make_mmc2),
        board(10, "MMC4", make_mmc4),
        board(11, "Color Dreams", make_color_dreams),
        with_chr_ram(board(13, "CPROM", make_cprom), 2 * k8K, false),
        with_chr_ram(board(28, "Action 53", make_action53), 4 * k8K, false),
        // The battery bit marks the self-flashable board, not RAM.
        with_chr_ram(with_ram(board(30, "UNROM 512", make_unrom512), 0, false), 4 * k8K, false),
        with_ram(board(34, "NINA-001", make_nina001, nina001), k8K, true),
        board(34, "BNROM", make_bnrom),
        board(64, "RAMBO-1", make_rambo1),
        board(66, "GxROM", make_gxrom),
        board(71, "Camerica BF909x", make_camerica),
        board(76, "NAMCOT-3446", make_namcot3446),
        board(79, "NINA-03/06", make_nina03),
        board(88, "NAMCOT-3443", make_namcot3443),
        board(94, "UN1ROM", make_un1rom),
        board(95, "NAMCOT-3425", make_namcot3425),
        board(118, "TxSROM", make_txsrom),
        with_chr_ram(board(119, "TQROM", make_tqrom), k8K, true),
        board(154, "NAMCOT-3453", make_namcot3453),
        board(158, "Tengen 800037", make_tengen800037),
        board(180, "UNROM (first bank fixed)", make_unrom_180),
        board(185, "CNROM (CHR enable)", make_cnrom_185, chr_enable_known),
        board(185, kNeedsSubmapper185, nullptr),
        board(206, "Namco 108", make_namco108),
        board(232, "Camerica Quattro", make_quattro),
    };
    return table;
}

const MapperInfo* find_mapper(uint16_t number, const CartridgeMemory& memory) {
    for (const MapperInfo& info : mapper_table())
        if (info.number == number && (info.matches == nullptr || info.matches(memory))) return &info;
    return nullptr;
}

}  // namespace devsim
