// The dump databases' reading for scripts: Lua 5.1 cannot read a large
// database fast enough for a dump to wait on it, so the file is read and
// indexed here and only the index goes back; its text is let go at once.

#include <cstdio>
#include <string>

#include "script/database_index.h"
#include "script/script_functions.h"

namespace {

// key -> name: the first entry of a key stands.
void push_first_of_each(lua_State* L, const std::vector<std::pair<std::string, std::string>>& entries) {
    lua_createtable(L, 0, static_cast<int>(entries.size()));
    for (const auto& [key, value] : entries) {
        lua_pushlstring(L, key.data(), key.size());
        lua_rawget(L, -2);
        const bool taken = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (taken) continue;
        lua_pushlstring(L, key.data(), key.size());
        lua_pushlstring(L, value.data(), value.size());
        lua_rawset(L, -3);
    }
}

// key -> the value, or a list of the values when a key repeats.
void push_all_of_each(lua_State* L, const std::vector<std::pair<std::string, std::string>>& entries) {
    lua_createtable(L, 0, static_cast<int>(entries.size()));
    for (const auto& [key, value] : entries) {
        lua_pushlstring(L, key.data(), key.size());
        lua_rawget(L, -2);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            lua_pushlstring(L, key.data(), key.size());
            lua_pushlstring(L, value.data(), value.size());
            lua_rawset(L, -3);
            continue;
        }
        if (lua_isstring(L, -1)) {
            lua_createtable(L, 2, 0);
            lua_insert(L, -2);
            lua_rawseti(L, -2, 1);
            lua_pushlstring(L, key.data(), key.size());
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        }
        lua_pushlstring(L, value.data(), value.size());
        lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
        lua_pop(L, 1);
    }
}

// The whole file, or false when it cannot be read.
bool read_whole_file(const char* path, std::string& text) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    char chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

// index_database(path, limit): { form = "dumps", pieces = n, roms = {} }
// or { form = "header", pieces = n, by_prg = {}, by_rom = {}, fields = {
// "prgrom.size", ... } }; nil and why the file cannot be used. The caller
// has seen to the file's size.
int index_lua(lua_State* L) {
    const char* path = luaL_checklstring(L, 1, nullptr);
    const lua_Integer limit = luaL_checkinteger(L, 2);
    DatabaseIndex index;
    std::string why;
    bool ok = false;
    {
        std::string text;
        if (!read_whole_file(path, text))
            why = "cannot be read";
        else
            ok = ::index_database(text, limit > 0 ? static_cast<size_t>(limit) : 0, index, why);
    }
    if (!ok) {
        lua_pushnil(L);
        lua_pushlstring(L, why.data(), why.size());
        return 2;
    }
    lua_createtable(L, 0, 5);
    lua_pushstring(L, index.form.c_str());
    lua_setfield(L, -2, "form");
    lua_pushnumber(L, static_cast<lua_Number>(index.pieces));
    lua_setfield(L, -2, "pieces");
    if (index.form == "dumps") {
        push_first_of_each(L, index.roms);
        lua_setfield(L, -2, "roms");
        return 1;
    }
    push_all_of_each(L, index.by_prg);
    lua_setfield(L, -2, "by_prg");
    push_all_of_each(L, index.by_rom);
    lua_setfield(L, -2, "by_rom");
    const auto& fields = header_entry_fields();
    lua_createtable(L, static_cast<int>(fields.size()), 0);
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string name = fields[i].first + "." + fields[i].second;
        lua_pushlstring(L, name.data(), name.size());
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    lua_setfield(L, -2, "fields");
    return 1;
}

}  // namespace

const luaL_Reg kDatabaseLibrary[] = {
    {"index_database", index_lua},
    {nullptr, nullptr},
};
