#pragma once
// Ctrl-C while a script runs: the first press ends the script with an error
// ("interrupted!", as the standalone Lua interpreter raises), which the
// script may catch and clean up after; a second press before the script
// ends ends the program.

#include <lua.hpp>

class ScriptInterruptWatch {
public:
    explicit ScriptInterruptWatch(lua_State* L);
    ~ScriptInterruptWatch();
    ScriptInterruptWatch(const ScriptInterruptWatch&) = delete;
    ScriptInterruptWatch& operator=(const ScriptInterruptWatch&) = delete;
};
