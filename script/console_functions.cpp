// Printing for scripts. Everything goes through C stdio on standard output,
// the stream the console and the engine's print use, so text comes out in
// call order.

#include <cstdio>
#include <cstring>

#include "common/build_info.h"
#include "platform/platform.h"
#include "script/script_functions.h"
#include "script/script_texts.h"

namespace {

int console_print(lua_State* L) {
    const char* text = luaL_checklstring(L, 1, nullptr);
    // The text is printed as a format with no values: "%%" gives one "%".
    // Any other directive would want a value that is not there, so it is
    // printed as it stands.
    const char* run = text;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            std::fwrite(run, 1, static_cast<size_t>(p + 1 - run), stdout);
            ++p;
            run = p + 1;
        }
    }
    std::fwrite(run, 1, std::strlen(run), stdout);
    // Progress text without a line end shows at once, not when the work is
    // done.
    std::fflush(stdout);
    return 0;
}

int output_is_terminal(lua_State* L) {
    lua_pushboolean(L, platform::output_is_terminal());
    return 1;
}

int version_info(lua_State*) {
    std::printf(console_form(version_text_format), build_timestamp());
    return 0;
}

}  // namespace

const luaL_Reg kConsoleFunctions[] = {
    {"fd_CmdPrintf", console_print},
    {"fd_VerInfo", version_info},
    {nullptr, nullptr},
};

// Whether standard output is a console (true) or a file or a pipe (false):
// the dump scripts' progress line is for a console only.
const luaL_Reg kConsoleLibrary[] = {
    {"output_is_terminal", output_is_terminal},
    {nullptr, nullptr},
};
