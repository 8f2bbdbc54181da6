// The line reader behind the dump scripts' questions. The engine's own one
// stops at a zero byte and joins the rest of the line to the next one, so an
// answer "a<NUL>q" and the next command "q" would come back as one answer;
// this one hands over every byte, and the script refuses such an answer.

#include <cstdio>

#include "platform/platform.h"
#include "script/script_functions.h"

namespace {

int read_answer_line(lua_State* L) {
    std::fflush(stdout);
    int c = platform::read_input_char();
    if (c == EOF) {
        lua_pushnil(L);
        return 1;
    }
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    while (c != EOF && c != '\n') {
        luaL_addchar(&line, static_cast<char>(c));
        c = platform::read_input_char();
    }
    luaL_pushresult(&line);
    return 1;
}

}  // namespace

const luaL_Reg kAnswerLibrary[] = {
    {"read_line", read_answer_line},
    {nullptr, nullptr},
};
