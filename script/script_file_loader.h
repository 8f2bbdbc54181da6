#pragma once
#include <lua.hpp>

// Loads a script file as the engine's own file loader does (a first line
// starting with "#" skipped, precompiled chunks read in binary), but opens it
// by its host path, so that "sub\s.lua" and "e:\s.lua" reach the files the
// script file functions reach. The chunk, and a "cannot open" message, keep
// the name as it was given. Returns the engine's load status, the chunk or
// the error text on the stack.
int load_script_file(lua_State* L, const char* name);
