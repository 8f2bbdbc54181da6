/*
 * Builds one ordered list of board rows by joining each family's rows, then finds the row for a
 * cartridge by mapper number. Order decides ties: for a shared number, the first row whose test
 * accepts the image, or that has no test, wins.
 */
#include "model/famicom/board_rows.h"

namespace devsim {

const std::vector<MapperInfo>& mapper_table() {
    // The lambda runs on the first call only, and C++ makes that static initialisation run once
    // even if several threads call at the same time. Later calls return the same vector.
    static const std::vector<MapperInfo> table = [] {
        // NINA-001 tells itself from BNROM (34) by the image, so AVE's
        // boards come before the discrete ones.
        const std::vector<MapperInfo> families[] = {
            ave_boards(), maxi15_boards(),
            nrom_boards(), uxrom_boards(), cnrom_boards(), axrom_boards(), gnrom_boards(),  // discrete
            mmc1_boards(), mmc2_boards(), mmc3_boards(), mmc5_boards(), nes_qj_boards(), pal_zz_boards(),                    // nintendo
            namco108_boards(), namco163_boards(), namco175_340_boards(),
            rambo1_boards(),  // tengen
            vrc1_vrc3_boards(), vrc2_vrc4_boards(), vrc6_boards(), vrc7_boards(), vrc5_boards(),  // konami
            sunsoft_boards(), fme7_boards(),
            bandai_fcg_boards(), bandai_unrom_cnrom_boards(), karaoke_studio_boards(), oeka_kids_boards(),
            jaleco_boards(), ss88006_boards(),
            tc0190_boards(), x1_boards(),  // taito
            irem_boards(),
            camerica_boards(),
            homebrew_boards(),
            sachen_sa008a_boards(), sachen_sa015_boards(), sachen_8259a_boards(),
            ntdec_tc112_boards(), ntdec_asder_boards(),
            txc_01_22000_boards(),
            death_race_boards(), rumble_station_boards(), action52_boards(), caltron_boards(),  // unlicensed
            racermate_boards(), ntd03_boards(), hes_ntd8_boards(), golden_five_boards(), thunder_warrior_boards(),
            fk23c_boards(), coolboy_boards(),
        };
        std::vector<MapperInfo> rows;
        // Appending family by family keeps the list order, so each family's rows stay ahead of the
        // families listed after it.
        for (const std::vector<MapperInfo>& family : families) rows.insert(rows.end(), family.begin(), family.end());
        return rows;
    }();
    return table;
}

const MapperInfo* find_mapper(uint16_t number, const CartridgeMemory& memory) {
    // A row with a null matches accepts any image with its number, so rows after it with that
    // number are never reached.
    for (const MapperInfo& info : mapper_table())
        if (info.number == number && (info.matches == nullptr || info.matches(memory))) return &info;
    // Returns null when no row fits, as for an unlisted number.
    return nullptr;
}

}  // namespace devsim
