#pragma once
// How a family file writes its boards' rows, and the family files' lists
// that mapper_table.cpp puts together. A board is its class plus one row:
//
//   board<Mmc2, true>(10, "MMC4")   built as Mmc2(memory, setup, true)
//   board<Mmc3, Variant::mmc6>(4, "MMC6", is_mmc6).prg_ram_always(k1K)
//                                   only for images is_mmc6 accepts, with
//                                   1 KiB of RAM whatever the header says

#include <vector>

#include "model/famicom/mapper.h"
#include "model/memory_sizes.h"

namespace devsim {

template <class Board, auto... Options>
std::unique_ptr<Mapper> make_board(CartridgeMemory& memory, const BoardSetup& setup) {
    return std::make_unique<Board>(memory, setup, Options...);
}

// A board with no PRG RAM unless the header or --prg-ram asks (8 KiB then),
// and 8 KiB of CHR RAM when the image has no CHR ROM; MapperInfo's row
// methods change that. Options are the constructor's arguments after the
// memory and the setup.
template <class Board, auto... Options>
MapperInfo board(uint16_t number, const char* name, bool (*matches)(const CartridgeMemory&) = nullptr) {
    return MapperInfo{number, name, matches, k8K, false, k8K, false, make_board<Board, Options...>};
}

// A row for images of a number the emulator cannot run as they are; what
// they lack is the text of the error.
inline MapperInfo not_emulated(uint16_t number, const char* lacking) {
    return MapperInfo{number, lacking, nullptr, k8K, false, k8K, false, nullptr};
}

// Each family file's rows, by maker folder. Where one number has several
// boards the rows that test the image come first.
std::vector<MapperInfo> ave_boards();
std::vector<MapperInfo> maxi15_boards();
std::vector<MapperInfo> bandai_fcg_boards();
std::vector<MapperInfo> bandai_unrom_cnrom_boards();
std::vector<MapperInfo> karaoke_studio_boards();
std::vector<MapperInfo> oeka_kids_boards();
std::vector<MapperInfo> camerica_boards();
std::vector<MapperInfo> axrom_boards();  // discrete/
std::vector<MapperInfo> cnrom_boards();
std::vector<MapperInfo> gnrom_boards();
std::vector<MapperInfo> nrom_boards();
std::vector<MapperInfo> uxrom_boards();
std::vector<MapperInfo> homebrew_boards();
std::vector<MapperInfo> irem_boards();
std::vector<MapperInfo> jaleco_boards();
std::vector<MapperInfo> ss88006_boards();
std::vector<MapperInfo> vrc1_vrc3_boards();  // konami/
std::vector<MapperInfo> vrc2_vrc4_boards();
std::vector<MapperInfo> vrc6_boards();
std::vector<MapperInfo> vrc7_boards();
std::vector<MapperInfo> vrc5_boards();
std::vector<MapperInfo> namco108_boards();  // namco/
std::vector<MapperInfo> namco163_boards();
std::vector<MapperInfo> namco175_340_boards();
std::vector<MapperInfo> mmc1_boards();  // nintendo/
std::vector<MapperInfo> mmc2_boards();
std::vector<MapperInfo> mmc3_boards();
std::vector<MapperInfo> mmc5_boards();
std::vector<MapperInfo> nes_qj_boards();
std::vector<MapperInfo> pal_zz_boards();
std::vector<MapperInfo> fme7_boards();  // sunsoft/
std::vector<MapperInfo> sunsoft_boards();
std::vector<MapperInfo> tc0190_boards();  // taito/
std::vector<MapperInfo> x1_boards();
std::vector<MapperInfo> rambo1_boards();  // tengen/
std::vector<MapperInfo> ntdec_tc112_boards();  // ntdec/
std::vector<MapperInfo> ntdec_asder_boards();
std::vector<MapperInfo> sachen_sa008a_boards();  // sachen/
std::vector<MapperInfo> sachen_sa015_boards();
std::vector<MapperInfo> sachen_8259a_boards();
std::vector<MapperInfo> txc_01_22000_boards();  // txc/
std::vector<MapperInfo> death_race_boards();  // unlicensed/
std::vector<MapperInfo> rumble_station_boards();
std::vector<MapperInfo> action52_boards();
std::vector<MapperInfo> caltron_boards();
std::vector<MapperInfo> racermate_boards();
std::vector<MapperInfo> ntd03_boards();
std::vector<MapperInfo> hes_ntd8_boards();
std::vector<MapperInfo> golden_five_boards();
std::vector<MapperInfo> thunder_warrior_boards();
std::vector<MapperInfo> fk23c_boards();
std::vector<MapperInfo> coolboy_boards();

}  // namespace devsim
