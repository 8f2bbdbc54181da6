"""The machine a benchmark ran on, in one line."""

import os
import platform


def machine_text():
    model = "unknown CPU"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as f:
        memory = int(f.readline().split()[1]) // 1024 // 1024
    with open("/proc/loadavg") as f:
        load = " ".join(f.read().split()[:3])
    return "%s, %d cores, %d GiB, Linux %s; load average at the start %s" % (
        model, os.cpu_count() or 0, memory, platform.release(), load)
