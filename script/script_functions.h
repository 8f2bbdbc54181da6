#pragma once
// The host operations scripts reach, each file's rows beside its functions.
// Each operation checks all its arguments before it acts, so an argument
// error never leaves half an operation done.

#include <lua.hpp>

// The fd_ globals, each list ending in a row of nulls; script_runner.cpp
// registers them in its own order.
extern const luaL_Reg kDeviceFunctions[];     // cartridge memory, through the device slots
extern const luaL_Reg kHostFileFunctions[];   // host files and folders
extern const luaL_Reg kNesHeaderFunctions[];  // the 16-byte header of an image file
extern const luaL_Reg kConsoleFunctions[];    // printing and the version text
extern const luaL_Reg kSystemFunctions[];     // the program's folder, the clock and pausing
extern const luaL_Reg kBitFunctions[];        // 32-bit bit operations

// What require "caldrin" gives the program's own scripts.
extern const luaL_Reg kDeviceLibrary[];
extern const luaL_Reg kHostFileLibrary[];
extern const luaL_Reg kConsoleLibrary[];
extern const luaL_Reg kDatabaseLibrary[];  // the dump databases' index
extern const luaL_Reg kAnswerLibrary[];    // the line reader behind the scripts' questions
extern const luaL_Reg kInterruptLibrary[];  // script/script_interrupt.cpp
