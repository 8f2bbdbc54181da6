/*
 * Opens any missing standard streams, calls select_device(0), then returns what console_loop
 * returns.
 */
#include "console/console_loop.h"
#include "device/device_link.h"
#include "platform/platform.h"

int main() {
    platform::open_missing_standard_streams();
    select_device(0);
    return console_loop();
}
