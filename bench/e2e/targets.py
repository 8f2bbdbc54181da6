"""The targets a dump's traffic is held to, against the least traffic.

A dump may read the image once or twice (every bank twice, to compare). One
that read less than twice the image cannot have read every bank twice, so
it is held to the one-pass targets. A cartridge whose least needs no command (a HuCard that
fills the space) may still take one: the dumper cannot know the card has no
bank register without a probe.
"""

COMMANDS_TARGET = 1.5
PROBE_COMMANDS = 1
ONE_PASS_TARGET = 1.1
TWO_PASS_TARGET = 2.1


def verdicts(dump, planned, image_size):
    """(target, value, met) for each target."""
    passes = 1 if dump["bytes-read"] < 2 * image_size else 2
    bytes_target = ONE_PASS_TARGET if passes == 1 else TWO_PASS_TARGET
    rows = []
    if planned["commands"]:
        ratio = dump["commands"] / planned["commands"]
        rows.append(("commands <= %.1fx least" % COMMANDS_TARGET, "%.2fx" % ratio, ratio <= COMMANDS_TARGET))
    else:
        rows.append(("commands <= %d (a probe)" % PROBE_COMMANDS, "%d" % dump["commands"],
                     dump["commands"] <= PROBE_COMMANDS))
    ratio = dump["reads"] / (passes * planned["reads"])
    rows.append(("reads <= %.1fx least, %s" % (ONE_PASS_TARGET, "one pass" if passes == 1 else "read twice"),
                 "%.2fx" % ratio, ratio <= ONE_PASS_TARGET))
    ratio = dump["bytes-read"] / image_size
    rows.append(("bytes <= %.1fx image, %s" % (bytes_target, "one pass" if passes == 1 else "read twice"),
                 "%.2fx" % ratio, ratio <= bytes_target))
    return rows
