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
        // The battery bit on Bandai's 16 and 159 stands for a serial EEPROM,
        // whose contents the PRG RAM holds.
        with_ram(board(16, "Bandai FCG", make_bandai_fcg), 256, false),
        board(18, "SS88006", make_ss88006),
        board(19, "Namco 163", make_namco163),
        board(21, "VRC4", make_vrc2_vrc4(21)),
        board(22, "VRC2a", make_vrc2_vrc4(22)),
        board(23, "VRC2/VRC4", make_vrc2_vrc4(23)),
        board(24, "VRC6a", make_vrc6a),
        board(25, "VRC2/VRC4", make_vrc2_vrc4(25)),
        board(26, "VRC6b", make_vrc6b),
        with_chr_ram(board(28, "Action 53", make_action53), 4 * k8K, false),
        // The battery bit marks the self-flashable board, not RAM.
        with_chr_ram(with_ram(board(30, "UNROM 512", make_unrom512), 0, false), 4 * k8K, false),
        board(32, "G-101", make_irem_g101),
        board(33, "TC0190/TC0350", make_taito_tc0190),
        with_ram(board(34, "NINA-001", make_nina001, nina001), k8K, true),
        board(34, "BNROM", make_bnrom),
        board(36, "TXC 01-22000-400", make_txc_01_22000),
        board(41, "Caltron 6-in-1", make_caltron),
        board(46, "Rumble Station", make_rumble_station),
        board(48, "TC0690", make_taito_tc0690),
        board(64, "RAMBO-1", make_rambo1),
        board(65, "H3001", make_irem_h3001),
        board(66, "GxROM", make_gxrom),
        board(67, "Sunsoft-3", make_sunsoft3),
        board(68, "Sunsoft-4", make_sunsoft4),
        board(69, "FME-7/5A/5B", make_fme7),
        board(70, "Bandai UNROM+CNROM", make_bandai_70),
        board(71, "Camerica BF909x", make_camerica),
        board(72, "JF-17", make_jf17),
        board(73, "VRC3", make_vrc3),
        with_ram(board(75, "VRC1", make_vrc1), 0, false),
        board(76, "NAMCOT-3446", make_namcot3446),
        with_chr_ram(board(77, "Irem (Napoleon Senki)", make_irem_77), k8K, true),
        board(78, "JF-16 / Holy Diver", make_mapper78),
        board(79, "NINA-03/06", make_nina03),
        // The X1 chips' RAM is inside the chip.
        with_ram(board(80, "X1-005", make_taito_x1_005), 128, true),
        with_ram(board(82, "X1-017", make_taito_x1_017), 5 * k1K, true),
        board(85, "VRC7", make_vrc7),
        with_ram(board(86, "JF-13", make_jf13), 0, false),
        with_ram(board(87, "J87", make_j87), 0, false),
        board(88, "NAMCOT-3443", make_namcot3443),
        board(89, "Sunsoft-2 (Sunsoft-3 board)", make_sunsoft2_89),
        board(92, "JF-19", make_jf19),
        board(93, "Sunsoft-2 (Sunsoft-3R board)", make_sunsoft2_93),
        board(94, "UN1ROM", make_un1rom),
        board(95, "NAMCOT-3425", make_namcot3425),
        with_chr_ram(board(96, "Bandai Oeka Kids", make_oeka_kids), 4 * k8K, false),
        board(97, "TAM-S1", make_irem_tam_s1),
        with_ram(board(101, "J87 (bits in order)", make_j87_in_order), 0, false),
        board(104, "Pegasus 5-in-1", make_golden_five),
        board(112, "NTDEC Asder", make_ntdec_asder),
        board(113, "HES NTD-8", make_hes_ntd8),
        board(118, "TxSROM", make_txsrom),
        with_chr_ram(board(119, "TQROM", make_tqrom), k8K, true),
        with_ram(board(140, "JF-11/JF-14", make_jf11), 0, false),
        board(141, "Sachen 8259A", make_sachen_8259a),
        board(144, "Color Dreams (Death Race)", make_death_race),
        board(148, "Sachen SA-008-A / Tengen 800008", make_sachen_sa008a),
        board(150, "Sachen SA-015", make_sachen_sa015),
        board(152, "Bandai UNROM+CNROM (one-screen)", make_bandai_152),
        with_ram(board(153, "Bandai LZ93D50 (8 KiB RAM)", make_bandai_lz93d50_ram), k8K, true),
        board(154, "NAMCOT-3453", make_namcot3453),
        board(158, "Tengen 800037", make_tengen800037),
        with_ram(board(159, "Bandai LZ93D50 (24C01)", make_bandai_lz93d50_24c01), 128, false),
        with_chr_ram(board(168, "RacerMate", make_racermate), 8 * k8K, false),
        board(180, "UNROM (first bank fixed)", make_unrom_180),
        with_ram(board(184, "Sunsoft-1", make_sunsoft1), 0, false),
        board(185, "CNROM (CHR enable)", make_cnrom_185, chr_enable_known),
        board(185, kNeedsSubmapper185, nullptr),
        board(188, "Bandai Karaoke Studio", make_karaoke_studio),
        board(193, "NTDEC TC-112", make_ntdec_tc112),
        board(206, "Namco 108", make_namco108),
        with_ram(board(207, "X1-005 (CIRAM A10 from CHR)", make_taito_x1_005_ciram), 128, true),
        // The Namco 175 board with a battery has 2 KiB.
        with_ram(board(210, "Namco 175/340", make_namco175_340), 2 * k1K, false),
        board(228, "Action 52", make_action52),
        board(232, "Camerica Quattro", make_quattro),
        board(234, "AVE Maxi 15", make_ave_maxi15),
        board(290, "BMC-NTD-03", make_ntd03),
        with_chr_ram(with_ram(board(547, "Konami VRC5 (QTa)", make_vrc5), 2 * k8K, true), k8K, true),
    };
    return table;
}

const MapperInfo* find_mapper(uint16_t number, const CartridgeMemory& memory) {
    for (const MapperInfo& info : mapper_table())
        if (info.number == number && (info.matches == nullptr || info.matches(memory))) return &info;
    return nullptr;
}

}  // namespace devsim
