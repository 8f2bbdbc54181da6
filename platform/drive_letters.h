#pragma once
// The drive letters of a system that has none. CALDRIN_DRIVES, when set,
// alone defines them; otherwise mounted removable media get the letters D
// upward. The object keeps the map it last built, so a path lookup costs no
// scan of the mounts.

#include <string>
#include <vector>

#include "platform/drive_map.h"

namespace platform {

class DriveLetters {
public:
    // The map in force. CALDRIN_DRIVES is parsed again whenever its text
    // changes, and each of its complaints is printed once. Without it the
    // removable media are looked up on the first call and again whenever
    // rescan is set (a drive scan, which must see media come and go).
    const DriveMap& current(bool rescan);

private:
    DriveMap drives_{};
    std::string parsed_text_;
    bool from_environment_ = false;
    bool detected_ = false;
    std::vector<std::string> reported_;
};

}  // namespace platform
