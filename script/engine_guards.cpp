// The engine's matcher recurses once per quantified item and per capture
// mark, and its unpack pushes every value of the range it is given: both can
// run past the stack and take the whole program down, beyond the reach of
// pcall. The guards stop such calls with a script error first and leave
// every other call to the engine's own functions.

#include "script/engine_guards.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// The depth later engine versions allow their matcher.
constexpr int kMaximumMatchDepth = 200;

int bounded_unpack(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    // Converted to int as the engine's own unpack converts them.
    const int first = static_cast<int>(luaL_optinteger(L, 2, 1));
    const int last = lua_isnoneornil(L, 3) ? static_cast<int>(lua_objlen(L, 1))
                                           : static_cast<int>(luaL_checkinteger(L, 3));
    if (first > last) return 0;
    const int64_t count = static_cast<int64_t>(last) - first + 1;
    if (count >= INT_MAX || !lua_checkstack(L, static_cast<int>(count)))
        return luaL_error(L, "too many results to unpack");
    for (int i = first;; ++i) {
        lua_rawgeti(L, 1, i);
        if (i == last) break;
    }
    return static_cast<int>(count);
}

// Skips one single-character class of a pattern (a character, %x, a set or
// "."), as the matcher reads it; returns the position after it.
size_t skip_class(const char* p, size_t i, size_t n) {
    if (p[i] == '%') return i + 2 <= n ? i + 2 : n;
    if (p[i] != '[') return i + 1;
    ++i;
    if (i < n && p[i] == '^') ++i;
    // A ']' right after the opening (or its '^') belongs to the set.
    do {
        if (i >= n) return n;
        if (p[i] == '%') ++i;
        ++i;
    } while (i >= n || p[i] != ']');
    return i + 1;
}

// How deep the matcher can recurse on this pattern: one level per item
// followed by ?, *, + or -, and per capture mark. Counted without matching,
// so a pattern too deep is refused before the matcher starts.
int match_depth(const char* p, size_t n) {
    int depth = 0;
    size_t i = (n > 0 && p[0] == '^') ? 1 : 0;
    while (i < n) {
        const char c = p[i];
        if (c == '(' || c == ')') {
            ++depth;
            ++i;
        } else if (c == '%' && i + 1 < n && p[i + 1] == 'b') {
            i += 4;
        } else if (c == '%' && i + 1 < n && p[i + 1] == 'f') {
            i = skip_class(p, i + 2, n);
        } else {
            i = skip_class(p, i, n);
            if (i < n && std::strchr("?*+-", p[i]) != nullptr && p[i] != '\0') {
                ++depth;
                ++i;
            }
        }
    }
    return depth;
}

enum class MatchFunction { find, match, gmatch, gsub };

// Refuses a pattern that is too deep, then calls the engine's function (the
// closure's first upvalue) with the same arguments. The arguments are
// checked here first, as the engine's function checks them, so that an
// argument error names the function as the script called it.
int guarded_match(lua_State* L) {
    const auto function = static_cast<MatchFunction>(lua_tointeger(L, lua_upvalueindex(2)));
    luaL_checklstring(L, 1, nullptr);
    size_t length = 0;
    const char* pattern = luaL_checklstring(L, 2, &length);
    if (function == MatchFunction::find || function == MatchFunction::match) luaL_optinteger(L, 3, 1);
    if (function == MatchFunction::gsub) {
        const int replacement = lua_type(L, 3);
        luaL_argcheck(L, replacement == LUA_TNUMBER || replacement == LUA_TSTRING ||
                             replacement == LUA_TFUNCTION || replacement == LUA_TTABLE,
                      3, "string/function/table expected");
        luaL_optinteger(L, 4, 0);
    }
    const bool plain_find = function == MatchFunction::find && lua_toboolean(L, 4);
    if (!plain_find && match_depth(pattern, length) > kMaximumMatchDepth)
        return luaL_error(L, "pattern too complex");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

void guard_string_function(lua_State* L, const char* name, MatchFunction function) {
    lua_getfield(L, -1, name);
    lua_pushinteger(L, static_cast<lua_Integer>(function));
    lua_pushcclosure(L, guarded_match, 2);
    lua_setfield(L, -2, name);
}

}  // namespace

void install_engine_guards(lua_State* L) {
    lua_pushcclosure(L, bounded_unpack, 0);
    lua_setfield(L, LUA_GLOBALSINDEX, "unpack");
    // String methods are looked up in this same table, so s:find is
    // guarded too.
    lua_getfield(L, LUA_GLOBALSINDEX, "string");
    guard_string_function(L, "find", MatchFunction::find);
    guard_string_function(L, "match", MatchFunction::match);
    guard_string_function(L, "gmatch", MatchFunction::gmatch);
    guard_string_function(L, "gsub", MatchFunction::gsub);
    lua_settop(L, -2);
}
