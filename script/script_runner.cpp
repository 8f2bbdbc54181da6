#include "script_runner.h"

#include <lua.hpp>

#include <cstdio>

#include "engine_guards.h"
#include "input_flush.h"
#include "module_search.h"
#include "script_file_loader.h"
#include "script_functions.h"
#include "script_interrupt.h"
#include "script_search.h"
#include "script_texts.h"

namespace {

// The engine state of the script that is running; null between runs. Only
// the runner's steps use it: the script functions get their state from the
// engine with every call.
lua_State* script_state = nullptr;

// The Ppu and Cpu names of a pair share one operation: no memory-space
// switch is involved, the slots alone decide what a call reaches.
constexpr luaL_Reg kScriptFunctions[] = {
    {"fd_CheckVROM", fd::check_video_rom},
    {"fd_CheckSRAM", fd::check_ram},
    {"fd_CheckMirror", fd::check_mirroring},
    {"fd_Sleep", fd::sleep},
    {"fd_SetCpuMode", fd::set_cpu_mode},
    {"fd_PpuReadInt", fd::read_byte},
    {"fd_PpuReadAscii", fd::read_block},
    {"fd_PpuWriteInt", fd::write_byte},
    {"fd_PpuWriteAscii", fd::write_block},
    {"fd_CpuReadInt", fd::read_byte},
    {"fd_CpuReadAscii", fd::read_block},
    {"fd_CpuWriteInt", fd::write_byte},
    {"fd_CpuWriteAscii", fd::write_block},
    {"fd_WriteFile", fd::write_file},
    {"fd_ReadFile", fd::read_file},
    {"fd_WriteDir", fd::make_folder},
    {"fd_DelFile", fd::delete_file},
    {"fd_GetNesHead", fd::nes_header},
    {"fd_ExistFile", fd::file_exists},
    {"fd_CmdPrintf", fd::console_print},
    {"fd_GetPath", fd::program_folder},
    {"fd_GetTime", fd::clock_milliseconds},
    {"fd_VerInfo", fd::version_info},
    {"fd_ROL", fd::shift_left},
    {"fd_ROR", fd::shift_right},
    {"fd_OR", fd::bit_or},
    {"fd_XOR", fd::bit_xor},
    {"fd_AND", fd::bit_and},
    {nullptr, nullptr},
};

static_assert(sizeof kScriptFunctions / sizeof kScriptFunctions[0] == 28 + 1,
              "every fd_ global has its row");

// What the program's own scripts need beyond the fd_ set and Lua 5.1 cannot
// do itself. A module rather than globals, so a script sees exactly the fd_
// functions it was written for: require "caldrin".
constexpr luaL_Reg kHostLibrary[] = {
    {"list_folder", fd::list_folder},
    {"file_kind", fd::file_kind},
    {"last_write_arrived", fd::last_write_arrived},
    {"interrupted", fd::interrupted},
    {nullptr, nullptr},
};

int open_host_library(lua_State* L) {
    lua_newtable(L);
    luaL_register(L, nullptr, kHostLibrary);
    return 1;
}

// Each row becomes a global of its own, in table order.
void register_script_functions() {
    for (const luaL_Reg* row = kScriptFunctions; row->name != nullptr; ++row) {
        lua_pushcclosure(script_state, row->func, 0);
        lua_setfield(script_state, LUA_GLOBALSINDEX, row->name);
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
