#pragma once
#include <string>

// The file "do NAME" runs. A name that exists as typed is run as typed.
// Otherwise a relative name is looked up in the program's own script folders,
// first beside the program (a build tree, the Windows zip), then in
// ../share/caldrin beside it (an installed program): as NAME there, then as
// dumpers/NAME. So "do nes.lua" and "do dumpers/nes.lua" reach the dumpers
// that came with the program from any folder, while a file of the same name
// in the current folder still comes first. A name found nowhere is returned
// as typed, so the error names what the user typed.
std::string find_script_file(const char* typed);
