#include "script/script_interrupt.h"

#include <csignal>
#include <cstdio>
#include <memory>

#include "platform/platform.h"
#include "script/script_functions.h"

namespace {

lua_State* volatile watched_state = nullptr;
volatile std::sig_atomic_t was_pressed = 0;
std::unique_ptr<platform::CtrlCWatch> watch;

// The engine cannot be stopped from a signal handler; a hook called at the
// next instruction can, and removes itself first so the script's own error
// handling runs freely.
void stop_script(lua_State* L, lua_Debug*) {
    lua_sethook(L, nullptr, 0, 0);
    luaL_error(L, "interrupted!");
}

void first_press() {
    was_pressed = 1;
    lua_State* L = watched_state;
    if (L != nullptr) lua_sethook(L, stop_script, LUA_MASKCALL | LUA_MASKRET | LUA_MASKCOUNT, 1);
}

}  // namespace

ScriptInterruptWatch::ScriptInterruptWatch(lua_State* L) {
    was_pressed = 0;
    watched_state = L;
    watch = std::make_unique<platform::CtrlCWatch>(first_press);
}

ScriptInterruptWatch::~ScriptInterruptWatch() {
    watch.reset();
    watched_state = nullptr;
    // A read of standard input that the press cut short leaves its error
    // mark, which the console would take for the end of its input.
    std::clearerr(stdin);
}

namespace {

// require "caldrin".interrupted(): whether Ctrl-C was pressed during this
// run, so a script tells the interruption from its own errors.
int interrupted(lua_State* L) {
    lua_pushboolean(L, was_pressed != 0);
    return 1;
}

}  // namespace

const luaL_Reg kInterruptLibrary[] = {
    {"interrupted", interrupted},
    {nullptr, nullptr},
};
