// Host files and folders for scripts. Names go to the platform unchanged;
// failures are results, never script errors.

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "script/hex_codec.h"
#include "script/script_buffers.h"
#include "script/script_functions.h"
#include "script/script_integer.h"

namespace {

int write_file(lua_State* L) {
    const char* name = luaL_checklstring(L, 1, nullptr);
    const char* data = luaL_checklstring(L, 2, nullptr);
    const int32_t hex = check_script_integer(L, 3);
    const void* bytes = data;
    uint32_t count = static_cast<uint32_t>(std::strlen(data));
    if (hex != 0) {
        count = kScriptDataBufferSize;
        hex_decode(data, ScriptDataBuffer, &count);
        bytes = ScriptDataBuffer;
    }
    push_script_integer(L, platform::append_host_file(name, bytes, count));
    return 1;
}

int read_file(lua_State* L) {
    const char* name = luaL_checklstring(L, 1, nullptr);
    const int32_t offset = check_script_integer(L, 2);
    const int32_t length = check_script_integer(L, 3);
    luaL_argcheck(L, length >= 0 && static_cast<uint32_t>(length) <= kScriptDataBufferSize, 3,
                  "length out of range");
    int32_t count = platform::read_host_file(name, ScriptDataBuffer, static_cast<uint32_t>(length),
                                             offset, platform::Sharing::exclusive);
    // A script learns of a failed read by the zero bytes it got.
    if (count == platform::kReadFailed) count = 0;
    if (count < 0) {
        push_script_integer(L, -1);
        lua_pushlstring(L, "", 0);
        return 2;
    }
    if (count > length) count = 0;
    const uint32_t text_length = encode_script_text(ScriptDataBuffer, static_cast<uint32_t>(count));
    push_script_integer(L, static_cast<int32_t>(text_length));
    lua_pushlstring(L, ScriptTextBuffer, text_length);
    return 2;
}

int make_folder(lua_State* L) {
    const char* name = luaL_checklstring(L, 1, nullptr);
    push_script_integer(L, platform::make_directory(name) ? 1 : 0);
    return 1;
}

// Lua's own libraries cannot look into a folder; scripts that pick up files
// by their ending (the dump databases) need the names.
int list_folder(lua_State* L) {
    const char* name = luaL_checklstring(L, 1, nullptr);
    const std::vector<std::string> names = platform::files_in_folder(name);
    lua_createtable(L, static_cast<int>(names.size()), 0);
    for (size_t i = 0; i < names.size(); ++i) {
        lua_pushlstring(L, names[i].data(), names[i].size());
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// What name stands for once links are followed: "file", "folder", "other"
// (a device or a pipe), or nil when nothing is there (Lua 5.1 opens a folder
// as if it were a file); and the name of what the links lead to, which a new
// file takes so that a link stays a link.
int file_kind(lua_State* L) {
    const char* name = luaL_checklstring(L, 1, nullptr);
    std::string final_name;
    const platform::PathKind kind = platform::path_kind(name, final_name);
    static const char* const kNames[] = {nullptr, "file", "folder", "other"};
    if (kind == platform::PathKind::none)
        lua_pushnil(L);
    else
        lua_pushstring(L, kNames[static_cast<int>(kind)]);
    lua_pushlstring(L, final_name.data(), final_name.size());
    return 2;
}

// Lua 5.1's os.rename goes through the C library, whose rename on Windows
// refuses to replace a file: removing the older one first would leave a
// moment with neither. Returns true, or nil and why not.
int move_into_place(lua_State* L) {
    const char* temporary = luaL_checklstring(L, 1, nullptr);
    const char* target = luaL_checklstring(L, 2, nullptr);
    if (platform::move_into_place(temporary, target)) {
        lua_pushboolean(L, 1);
        return 1;
    }
    lua_pushnil(L);
    lua_pushstring(L, "the system refused the new name");
    return 2;
}

int delete_file(lua_State* L) {
    const char* name = luaL_checklstring(L, 1, nullptr);
    push_script_integer(L, platform::delete_file(name) ? 1 : 0);
    return 1;
}

int file_exists(lua_State* L) {
    // Without a name there is nothing to test, and no answer.
    if (!lua_isstring(L, 1)) return 0;
    push_script_integer(L, platform::path_exists(lua_tostring(L, 1)) ? 1 : 0);
    return 1;
}

}  // namespace

const luaL_Reg kHostFileFunctions[] = {
    {"fd_WriteFile", write_file},
    {"fd_ReadFile", read_file},
    {"fd_WriteDir", make_folder},
    {"fd_DelFile", delete_file},
    {"fd_ExistFile", file_exists},
    {nullptr, nullptr},
};

const luaL_Reg kHostFileLibrary[] = {
    {"list_folder", list_folder},
    {"file_kind", file_kind},
    {"move_into_place", move_into_place},
    {nullptr, nullptr},
};
