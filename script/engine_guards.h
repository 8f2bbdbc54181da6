#pragma once
#include <lua.hpp>

// Replaces the few standard functions whose arguments can crash the engine
// (unpack with a huge range, a pattern deep enough to exhaust the stack)
// with versions that raise an ordinary script error instead, with the texts
// later engine versions use. Called once the standard libraries are open.
void install_engine_guards(lua_State* L);
