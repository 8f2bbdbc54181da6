#pragma once
#include <lua.hpp>

// Makes the io library's reads (io.read, io.lines and the read and lines of
// its files) flush standard output first, so that a question a script
// printed without a line end is on the screen while it waits for the answer.
void flush_output_before_reads(lua_State* L);
