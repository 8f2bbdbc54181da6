/*
 * Lists the runners: the Linux program first in every case, then whatever add_windows_runners
 * appends, all started through the same launcher.
 */
#include "caldrin_runner.h"

std::vector<std::shared_ptr<CaldrinRunner>> available_runners(const Launcher& launcher) {
    std::vector<std::shared_ptr<CaldrinRunner>> runners;
    runners.push_back(make_linux_runner(CALDRIN_PROGRAM, launcher));
    add_windows_runners(runners, launcher);
    return runners;
}
