#!/usr/bin/env python3
"""A frame-against-step benchmark's instruction counts, taken by callgrind where no processor counter is.

Runs BENCH (objects_bench, world_bench) under valgrind --tool=callgrind on its FrameAgainstBareStep
benchmark (ARGS go to the benchmark after that filter) and prints what the benchmark prints itself
where the processor counts instructions: the instructions a frame of the world's frame
(bench::measuredFrame, the world's own Step and contact call-backs included) and of the bare Step
(bench::measuredStep), and instruction_ratio = frame / step, the figure judged. Instructions are
the same on any machine, busy or not: pin and nice the run only to keep it from slowing others.

Usage: instruction_counts.py BENCH [ARGS...]
       instruction_counts.py --from CALLGRIND_OUT   (a callgrind output file taken before)
"""

import os
import re
import subprocess
import sys
import tempfile

SIDES = {"frame": "bench::measuredFrame(", "step": "bench::measuredStep("}
FILTER = "--benchmark_filter=FrameAgainstBareStep"
# A name line: "(7) name" defines the number 7 for that name, "(7)" alone refers to it again.
COMPRESSED = re.compile(r"^\((\d+)\)(?: (.*))?$")


class Calls:
    """How often a function was called and the instructions of those calls, callees included."""

    def __init__(self):
        self.count = 0
        self.instructions = 0


def read_calls(lines, prefixes):
    """The calls of the functions whose names start with one of `prefixes` (a dict key -> prefix),
    summed over every caller, from the lines of a callgrind output file."""
    names = {}
    events = ["Ir"]
    positions = 1
    called = None
    pending = None
    found = {key: Calls() for key in prefixes}
    for line in lines:
        line = line.rstrip("\n")
        if pending is not None:
            # The line after "calls=" holds the call's position and its inclusive cost.
            costs = line.split()[positions:]
            index = events.index("Ir")
            pending.instructions += int(costs[index]) if index < len(costs) else 0
            pending = None
        elif line.startswith("events:"):
            events = line.split()[1:]
        elif line.startswith("positions:"):
            positions = len(line.split()) - 1
        elif line.startswith(("fn=", "cfn=")):
            field, value = line.split("=", 1)
            match = COMPRESSED.match(value)
            if match:
                number, name = match.groups()
                if name is not None:
                    names[number] = name
                value = names.get(number, "")
            if field == "cfn":
                called = value
        elif line.startswith("calls="):
            key = next((k for k, prefix in prefixes.items() if called and called.startswith(prefix)), None)
            if key is not None:
                pending = found[key]
                pending.count += int(line[len("calls="):].split()[0])
    return found


def report(found):
    """The counters' lines, or raises ValueError when a side was never called."""
    for key, prefix in SIDES.items():
        if found[key].count == 0:
            raise ValueError(f"no call of {prefix.rstrip('(')} in the callgrind output (not a frame-against-step "
                             "benchmark, or one stripped of its symbols)")
    frame, step = found["frame"], found["step"]
    return [
        f"frames {frame.count}",
        f"frame_instructions {frame.instructions / frame.count:.0f}",
        f"step_instructions {step.instructions / step.count:.0f}",
        f"instruction_ratio {frame.instructions / step.instructions:.4f}",
    ]


def callgrind_run(bench, args, scratch):
    """Runs `bench` under callgrind; gives the path of its output file."""
    out = os.path.join(scratch, "callgrind.out")
    log = os.path.join(scratch, "valgrind.log")
    command = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", f"--log-file={log}", bench, FILTER]
    try:
        status = subprocess.call(command + args)
    except FileNotFoundError:
        sys.exit("valgrind is not installed: no instruction count taken")
    if status != 0 or not os.path.exists(out):
        with open(log, errors="replace") as valgrind_log:
            sys.stderr.write(valgrind_log.read()[-4000:])
        sys.exit(f"{bench} under callgrind failed (status {status}): no instruction count taken")
    return out


def main(argv):
    if len(argv) < 1 or argv[0] in ("-h", "--help") or (argv[0] == "--from" and len(argv) != 2):
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory(prefix="wumpo-instructions-") as scratch:
        out = argv[1] if argv[0] == "--from" else callgrind_run(argv[0], argv[1:], scratch)
        with open(out, errors="replace") as lines:
            found = read_calls(lines, SIDES)
    try:
        print("\n".join(report(found)))
    except ValueError as error:
        sys.exit(f"{error}: no instruction count taken")


if __name__ == "__main__":
    main(sys.argv[1:])
