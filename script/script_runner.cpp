#include "script/script_runner.h"

#include <lua.hpp>

#include <cstdio>
#include <cstring>

#include "script/engine_guards.h"
#include "script/input_flush.h"
#include "script/module_search.h"
#include "script/script_file_loader.h"
#include "script/script_functions.h"
#include "script/script_interrupt.h"
#include "script/script_search.h"
#include "script/script_texts.h"

namespace {

// The engine state of the script that is running; null between runs. Only
// the runner's steps use it: the script functions get their state from the
// engine with every call.
lua_State* script_state = nullptr;

// The 28 fd_ globals in the order they are registered; the rows binding
// each name to its operation are in the *_functions.cpp files.
constexpr const char* kScriptFunctionNames[] = {
    "fd_CheckVROM",     "fd_CheckSRAM",     "fd_CheckMirror",   "fd_Sleep",
    "fd_SetCpuMode",    "fd_PpuReadInt",    "fd_PpuReadAscii",  "fd_PpuWriteInt",
    "fd_PpuWriteAscii", "fd_CpuReadInt",    "fd_CpuReadAscii",  "fd_CpuWriteInt",
    "fd_CpuWriteAscii", "fd_WriteFile",     "fd_ReadFile",      "fd_WriteDir",
    "fd_DelFile",       "fd_GetNesHead",    "fd_ExistFile",     "fd_CmdPrintf",
    "fd_GetPath",       "fd_GetTime",       "fd_VerInfo",       "fd_ROL",
    "fd_ROR",           "fd_OR",            "fd_XOR",           "fd_AND",
};
static_assert(sizeof kScriptFunctionNames / sizeof kScriptFunctionNames[0] == 28, "28 fd_ globals");

const luaL_Reg* const kScriptFunctionRows[] = {
    kDeviceFunctions, kHostFileFunctions, kNesHeaderFunctions, kConsoleFunctions, kSystemFunctions, kBitFunctions,
};

// The operation a name is bound to; nullptr when no file has its row.
lua_CFunction operation_named(const char* name) {
    for (const luaL_Reg* rows : kScriptFunctionRows)
        for (const luaL_Reg* row = rows; row->name != nullptr; ++row)
            if (std::strcmp(row->name, name) == 0) return row->func;
    return nullptr;
}

// What the program's own scripts need beyond the fd_ set and Lua 5.1 cannot
// do itself. A module rather than globals, so a script sees exactly the fd_
// functions it was written for: require "caldrin".
int open_host_library(lua_State* L) {
    lua_newtable(L);
    luaL_register(L, nullptr, kHostFileLibrary);
    luaL_register(L, nullptr, kDeviceLibrary);
    luaL_register(L, nullptr, kConsoleLibrary);
    luaL_register(L, nullptr, kDatabaseLibrary);
    luaL_register(L, nullptr, kAnswerLibrary);
    luaL_register(L, nullptr, kInterruptLibrary);
    return 1;
}

// Each name becomes a global of its own, in list order.
void register_script_functions() {
    for (const char* name : kScriptFunctionNames) {
        lua_pushcclosure(script_state, operation_named(name), 0);
        lua_setfield(script_state, LUA_GLOBALSINDEX, name);
    }
    lua_getfield(script_state, LUA_GLOBALSINDEX, "package");
    lua_getfield(script_state, -1, "preload");
    lua_pushcfunction(script_state, open_host_library);
    lua_setfield(script_state, -2, "caldrin");
    lua_pop(script_state, 2);
}

// Loads and runs the file as a chunk. A load or run failure prints the
// script error message with the engine's error text. Returns 0 when the
// chunk ran to its end, 1 otherwise.
int execute_script_file(const char* file_name) {
    lua_State* L = script_state;
    int status = load_script_file(L, file_name);
    // No message handler: the error value is reported as the script made it,
    // without a stack trace.
    if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
    if (status == 0) return 0;
    // A table or other value without text still gets the message.
    const char* text = lua_tolstring(L, -1, nullptr);
    std::printf(console_form(script_error_format), text != nullptr ? text : "(null)");
    lua_settop(L, -2);
    return 1;
}

}  // namespace

int run_script(const char* file_name) {
    script_state = luaL_newstate();
    if (script_state == nullptr) return 1;
    luaL_openlibs(script_state);
    install_engine_guards(script_state);
    set_module_search(script_state);
    flush_output_before_reads(script_state);
    register_script_functions();
    int result;
    {
        ScriptInterruptWatch watch(script_state);
        result = execute_script_file(find_script_file(file_name).c_str());
    }
    // Closing releases all the script held: its open files, its modules and
    // its globals, none of which the next run may see.
    lua_close(script_state);
    script_state = nullptr;
    return result;
}
