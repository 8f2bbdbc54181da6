// Ctrl-C for a script: the first press is the script's to handle. The
// console control handler runs on a thread of its own.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/platform.h"

namespace platform {
namespace {

void (*volatile on_first_press)() = nullptr;
volatile LONG pressed = 0;
bool installed = false;

BOOL WINAPI ctrl_c_pressed(DWORD event) {
    if (event != CTRL_C_EVENT || on_first_press == nullptr) return FALSE;
    if (::InterlockedExchange(&pressed, 1) != 0) return FALSE;  // the second press ends the program
    on_first_press();
    return TRUE;
}

}  // namespace

CtrlCWatch::CtrlCWatch(void (*first_press)()) {
    pressed = 0;
    on_first_press = first_press;
    installed = ::SetConsoleCtrlHandler(ctrl_c_pressed, TRUE) != 0;
}

CtrlCWatch::~CtrlCWatch() {
    if (installed) ::SetConsoleCtrlHandler(ctrl_c_pressed, FALSE);
    installed = false;
    on_first_press = nullptr;
}

}  // namespace platform
