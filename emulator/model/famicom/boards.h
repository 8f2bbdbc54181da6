#pragma once
// The board models, one factory per board; mapper_table.cpp lists them with
// their mapper numbers.

#include "model/famicom/mapper.h"

namespace devsim {

using BoardFactory = std::unique_ptr<Mapper> (*)(CartridgeMemory& memory, const BoardSetup& setup);

template <class Board>
std::unique_ptr<Mapper> make_board(CartridgeMemory& memory, const BoardSetup& setup) {
    return std::make_unique<Board>(memory, setup);
}

// nrom.cpp
std::unique_ptr<Mapper> make_nrom(CartridgeMemory& memory, const BoardSetup& setup);
// uxrom.cpp: 2 UxROM, 94 UN1ROM, 180 UNROM with the first bank fixed
std::unique_ptr<Mapper> make_uxrom(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_un1rom(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_unrom_180(CartridgeMemory& memory, const BoardSetup& setup);
// cnrom.cpp: 3 CNROM, 185 CNROM with CHR enabled by one value, 13 CPROM
std::unique_ptr<Mapper> make_cnrom(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_cnrom_185(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_cprom(CartridgeMemory& memory, const BoardSetup& setup);
// axrom.cpp
std::unique_ptr<Mapper> make_axrom(CartridgeMemory& memory, const BoardSetup& setup);
// gnrom.cpp: 11 Color Dreams, 34 BNROM, 66 GxROM, 79 NINA-03/06
std::unique_ptr<Mapper> make_color_dreams(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_bnrom(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_gxrom(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_nina03(CartridgeMemory& memory, const BoardSetup& setup);
// nina001.cpp: 34 NINA-001/002
std::unique_ptr<Mapper> make_nina001(CartridgeMemory& memory, const BoardSetup& setup);
// camerica.cpp: 71 BF909x, 232 Quattro
std::unique_ptr<Mapper> make_camerica(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_quattro(CartridgeMemory& memory, const BoardSetup& setup);
// mmc1.cpp
std::unique_ptr<Mapper> make_mmc1(CartridgeMemory& memory, const BoardSetup& setup);
// mmc3.cpp: 4 MMC3 and MMC6, 118 TxSROM, 119 TQROM
std::unique_ptr<Mapper> make_mmc3(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_mmc6(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_txsrom(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_tqrom(CartridgeMemory& memory, const BoardSetup& setup);
// namco108.cpp: 206 and its rewirings 76, 88, 95, 154
std::unique_ptr<Mapper> make_namco108(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_namcot3446(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_namcot3443(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_namcot3425(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_namcot3453(CartridgeMemory& memory, const BoardSetup& setup);
// mmc2.cpp: 9 MMC2, 10 MMC4
std::unique_ptr<Mapper> make_mmc2(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_mmc4(CartridgeMemory& memory, const BoardSetup& setup);
// rambo1.cpp: 64 RAMBO-1, 158 Tengen 800037
std::unique_ptr<Mapper> make_rambo1(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_tengen800037(CartridgeMemory& memory, const BoardSetup& setup);
// What an image of mapper 185 without its submapper lacks.
extern const char* const kNeedsSubmapper185;

// mmc5.cpp
std::unique_ptr<Mapper> make_mmc5(CartridgeMemory& memory, const BoardSetup& setup);
// homebrew.cpp: 28 Action 53, 30 UNROM 512
std::unique_ptr<Mapper> make_action53(CartridgeMemory& memory, const BoardSetup& setup);
std::unique_ptr<Mapper> make_unrom512(CartridgeMemory& memory, const BoardSetup& setup);

}  // namespace devsim
