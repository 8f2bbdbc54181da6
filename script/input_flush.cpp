#include "script/input_flush.h"

#include <cstdio>

namespace {

// Flushes, then calls the function in upvalue 1 with every argument and
// returns all of its results.
int flush_then_call(lua_State* L) {
    std::fflush(stdout);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// "lines" returns an iterator that reads on every call: it flushes too.
int flush_then_lines(lua_State* L) {
    const int results = flush_then_call(L);
    if (results > 0 && lua_isfunction(L, 1)) {
        lua_pushvalue(L, 1);
        lua_pushcclosure(L, flush_then_call, 1);
        lua_replace(L, 1);
    }
    return results;
}

void wrap_field(lua_State* L, int table, const char* name, lua_CFunction wrapper) {
    lua_getfield(L, table, name);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushcclosure(L, wrapper, 1);
    lua_setfield(L, table, name);
}

void wrap_reads(lua_State* L, int table) {
    wrap_field(L, table, "read", flush_then_call);
    wrap_field(L, table, "lines", flush_then_lines);
}

}  // namespace

void flush_output_before_reads(lua_State* L) {
    lua_getglobal(L, "io");
    if (lua_istable(L, -1)) wrap_reads(L, lua_gettop(L));
    lua_pop(L, 1);
    // The methods every open file shares.
    luaL_getmetatable(L, LUA_FILEHANDLE);
    if (lua_istable(L, -1)) wrap_reads(L, lua_gettop(L));
    lua_pop(L, 1);
}
