#include "script/script_search.h"

#include <cstring>

#include "platform/platform.h"

namespace {

// Paths from the root or a drive letter say where they are: nothing to look up.
bool names_its_place(const char* typed) {
    return typed[0] == '/' || typed[0] == '\\' || std::strchr(typed, ':') != nullptr;
}

}  // namespace

std::string find_script_file(const char* typed) {
    if (typed == nullptr || typed[0] == '\0' || platform::path_exists(typed) || names_its_place(typed))
        return typed != nullptr ? typed : "";
    const std::string program = platform::program_directory();
    const std::string folders[] = {program, program + "/../share/caldrin"};
    for (const std::string& folder : folders) {
        for (const char* prefix : {"/", "/dumpers/"}) {
            const std::string candidate = folder + prefix + typed;
            if (platform::path_exists(candidate.c_str())) return candidate;
        }
    }
    return typed;
}
