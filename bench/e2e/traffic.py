"""The emulator's traffic counters (caldrin-devsim --stats) and what the
timing model makes of them."""

COUNTERS = ("reads", "bytes-read", "commands", "sectors")

# caldrin-devsim --usb: milliseconds a read, kilobytes (1000 bytes) a
# second, milliseconds a command run.
USB = {"read_ms": 1.0, "kbps": 1000.0, "command_ms": 8.0}


def parse_stats(text):
    values = {}
    for line in text.splitlines():
        name, value = line.split()
        values[name] = int(value)
    missing = [name for name in COUNTERS if name not in values]
    if missing:
        raise ValueError("the counters file lacks " + ", ".join(missing))
    return values


def read_stats(path):
    with open(path) as f:
        return parse_stats(f.read())


def difference(after, before):
    return {name: after[name] - before.get(name, 0) for name in after}


def model_seconds(traffic, timing=USB):
    """The device time of the traffic: each read its latency and its bytes
    over the bandwidth, each command run its latency."""
    ms = traffic["reads"] * timing["read_ms"] + traffic["commands"] * timing["command_ms"]
    if timing["kbps"] > 0:
        ms += traffic["bytes-read"] / timing["kbps"]
    return ms / 1000.0
