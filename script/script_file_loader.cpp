/*
 * Loads a Lua chunk from a file reached through the platform's host path and feeds it to the
 * engine through read_chunk. A first line starting with "#" is skipped, but one newline is fed in
 * its place so later line numbers still match the file. A file whose next character is the
 * signature's first byte is reopened in binary. On return one value is left on the stack: the
 * chunk or an error message.
 */
#include "script/script_file_loader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

struct ChunkReader {
    std::FILE* file;
    bool blank_first_line;  // the skipped "#" line still counts as a line
    char buffer[BUFSIZ];
};

// Gives the engine the pending newline once, then blocks of up to BUFSIZ bytes. Returning nullptr
// ends the chunk, both at end of file and when fread returns nothing after a read error.
const char* read_chunk(lua_State*, void* data, size_t* size) {
    auto* reader = static_cast<ChunkReader*>(data);
    if (reader->blank_first_line) {
        reader->blank_first_line = false;
        *size = 1;
        return "\n";
    }
    if (std::feof(reader->file)) return nullptr;
    *size = std::fread(reader->buffer, 1, sizeof reader->buffer, reader->file);
    return *size > 0 ? reader->buffer : nullptr;
}

int file_error(lua_State* L, const char* what, const char* name, int error) {
    lua_pushfstring(L, "cannot %s %s: %s", what, name, std::strerror(error));
    return LUA_ERRFILE;
}

}  // namespace

int load_script_file(lua_State* L, const char* name) {
    // Static: an engine error unwinds without running destructors.
    static std::string path;
    static ChunkReader reader;
    if (!platform::host_file_path(name, path)) return file_error(L, "open", name, ENOENT);
    reader.blank_first_line = false;
    reader.file = std::fopen(path.c_str(), "r");
    if (reader.file == nullptr) return file_error(L, "open", name, errno);
    int c = std::getc(reader.file);
    if (c == '#') {
        reader.blank_first_line = true;
        while ((c = std::getc(reader.file)) != EOF && c != '\n') {
        }
        if (c == '\n') c = std::getc(reader.file);
    }
    // For a precompiled chunk the file is reopened in binary and read from its first signature
    // byte on, so the skipped line's newline is no longer fed.
    if (c == LUA_SIGNATURE[0]) {
        reader.file = std::freopen(path.c_str(), "rb", reader.file);
        if (reader.file == nullptr) return file_error(L, "reopen", name, errno);
        while ((c = std::getc(reader.file)) != EOF && c != LUA_SIGNATURE[0]) {
        }
        reader.blank_first_line = false;
    }
    // Puts back the character taken while looking; ungetc of EOF does nothing, so an empty file
    // stays empty.
    std::ungetc(c, reader.file);
    lua_pushfstring(L, "@%s", name);
    const int status = lua_load(L, read_chunk, &reader, lua_tostring(L, -1));
    // Checked before fclose, which drops the stream's error mark.
    const int read_error = std::ferror(reader.file) ? errno : 0;
    std::fclose(reader.file);
    lua_remove(L, -2);  // the chunk name
    // A read error replaces whatever lua_load left, chunk or message, with a "cannot read" message
    // returned as LUA_ERRFILE.
    if (read_error != 0) {
        lua_pop(L, 1);
        return file_error(L, "read", name, read_error);
    }
    return status;
}
