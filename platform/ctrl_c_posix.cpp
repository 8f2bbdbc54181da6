// Ctrl-C for a script: the first press is the script's to handle.

#include <signal.h>

#include "platform/platform.h"

namespace platform {
namespace {

void (*volatile on_first_press)() = nullptr;
volatile sig_atomic_t pressed = 0;
struct sigaction previous;
bool installed = false;

extern "C" void ctrl_c_pressed(int signal_number) {
    if (pressed || on_first_press == nullptr) {
        ::signal(signal_number, SIG_DFL);
        ::raise(signal_number);
        return;
    }
    pressed = 1;
    on_first_press();
}

}  // namespace

CtrlCWatch::CtrlCWatch(void (*first_press)()) {
    pressed = 0;
    on_first_press = first_press;
    struct sigaction action{};
    action.sa_handler = ctrl_c_pressed;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a script waiting for a line gets its read back, so the
    // press is seen at once rather than after the next Enter.
    action.sa_flags = 0;
    installed = ::sigaction(SIGINT, nullptr, &previous) == 0 && previous.sa_handler == SIG_DFL &&
                ::sigaction(SIGINT, &action, nullptr) == 0;
}

CtrlCWatch::~CtrlCWatch() {
    if (installed) ::sigaction(SIGINT, &previous, nullptr);
    installed = false;
    on_first_press = nullptr;
}

}  // namespace platform
