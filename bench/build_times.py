#!/usr/bin/env python3
"""Build figures:

  log     a build from nothing: its processor time by kind of step and its wall time, from the build folder's
          .ninja_log (the sum of the steps' times is the processor time where no more steps ran than the machine
          had cores)
  sample  every Nth source of the program and of the tests compiled alone, one at a time, without ccache: the
          processor time of each against a yardstick, a unit of QtTest, QtWidgets, QtNetwork and nlohmann/json
          compiled with a test source's flags and no precompiled header

  bench/build_times.py log [--build build]
  bench/build_times.py sample [--build build] [--before other/build] [--every 30]

With --before, the sample is compiled by both builds, the two alternating source by source, and the ratios of each
are given against both yardsticks. Run it on an otherwise quiet machine: the figures are processor times.
"""

import argparse
import json
import os
import shlex
import sys
import tempfile
from collections import defaultdict

from whole_process import measured

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
YARDSTICK = """#include <QtTest>
#include <QtWidgets>
#include <QtNetwork>
#include <nlohmann/json.hpp>
int main() { return 0; }
"""


def log_entries(build):
    """The latest run of each step in .ninja_log (all of one build where the folder was built from nothing):
    (start, end, output) in milliseconds, one per step (a step may write several files)."""
    with open(os.path.join(build, ".ninja_log")) as log:
        lines = [line.rstrip("\n").split("\t") for line in log if not line.startswith("#")]
    steps = {}
    for start, end, _mtime, output, command_hash in lines:
        steps[output] = (int(start), int(end), command_hash)
    seen = set()
    entries = []
    for output, (start, end, command_hash) in sorted(steps.items()):
        if (start, end, command_hash) in seen:
            continue
        seen.add((start, end, command_hash))
        entries.append((start, end, output))
    return entries


def kind(output):
    if output.endswith(".pch") or output.endswith("precompiled.cpp.o"):
        return "precompiled headers"
    if output.endswith("mocs_compilation.cpp.o"):
        return "moc's units"
    if "_autogen" in output:
        return "moc and the other autogen steps"
    if output.endswith(".o"):
        folder = output.split("/", 1)[0]
        return {"src": "program sources", "tests": "test sources", "bench": "benchmark sources"}.get(folder, "other")
    if output.endswith(".a") or output.endswith(".so") or "." not in os.path.basename(output):
        return "links"
    return "other"


def log_figures(build):
    entries = log_entries(build)
    if not entries:
        sys.exit(f"{build}/.ninja_log holds no step")
    by_kind = defaultdict(lambda: [0, 0])
    for start, end, output in entries:
        figure = by_kind[kind(output)]
        figure[0] += end - start
        figure[1] += 1
    wall = max(end for _, end, _ in entries) - min(start for start, _, _ in entries)
    total = sum(ms for ms, _ in by_kind.values())
    print(f"{build}: {len(entries)} steps, processor {total / 60000:.1f} min, wall {wall / 60000:.1f} min")
    for name, (ms, count) in sorted(by_kind.items(), key=lambda item: -item[1][0]):
        print(f"  {name:34} {ms / 60000:7.1f} min  {count:5} steps  mean {ms / count / 1000:6.2f} s")


def compile_commands(build):
    with open(os.path.join(build, "compile_commands.json")) as file:
        entries = json.load(file)
    commands = {}
    for entry in entries:
        source = os.path.relpath(entry["file"], ROOT)
        if source.startswith(("src/", "tests/")) and "_autogen" not in source:
            commands[source] = (entry["directory"], shlex.split(entry["command"]))
    return commands


def without_precompiled_header(arguments):
    kept, index = [], 0
    while index < len(arguments):
        if arguments[index] == "-Xclang" and arguments[index + 1:index + 2] in (["-include-pch"], ["-include"]):
            index += 4  # -Xclang -include-pch -Xclang <file>
            continue
        if arguments[index] != "-Winvalid-pch":
            kept.append(arguments[index])
        index += 1
    return kept


def processor_seconds(directory, arguments, source, scratch):
    """Compiles source alone with the build's own flags into scratch; the compiler's user and system time."""
    command, index = [], 0
    while index < len(arguments):
        if arguments[index] in ("-o", "-MF", "-MT", "-c"):
            index += 2
            continue
        if arguments[index] not in ("-MD", "-MMD"):
            command.append(arguments[index])
        index += 1
    command += ["-c", source, "-o", os.path.join(scratch, "unit.o")]
    return measured(command, dict(os.environ, CCACHE_DISABLE="1"), cwd=directory)[1] / 1000


def yardstick_seconds(commands, scratch):
    directory, arguments = next(commands[source] for source in sorted(commands) if source.startswith("tests/"))
    path = os.path.join(scratch, "yardstick.cpp")
    with open(path, "w") as file:
        file.write(YARDSTICK)
    return processor_seconds(directory, without_precompiled_header(arguments), path, scratch)


def sample_figures(builds, every):
    builds_commands = [(build, compile_commands(build)) for build in builds]
    common = set.intersection(*(set(commands) for _, commands in builds_commands))
    sample = [source for index, source in enumerate(sorted(common)) if index % every == 0]
    times = {build: {} for build in builds}
    yardsticks = {}
    with tempfile.TemporaryDirectory() as scratch:
        for build, commands in builds_commands:
            yardsticks[build] = yardstick_seconds(commands, scratch)
        for source in sample:
            for build, commands in builds_commands:
                directory, arguments = commands[source]
                times[build][source] = processor_seconds(directory, arguments, os.path.join(ROOT, source), scratch)
            print(f"{source:70}" + "".join(f" {times[build][source]:7.2f} s" for build in builds), flush=True)
    for build in builds:
        print(f"{build}: yardstick {yardsticks[build]:.2f} s")
        for group in ("src/", "tests/"):
            chosen = [times[build][source] for source in sample if source.startswith(group)]
            mean = sum(chosen) / len(chosen)
            ratios = ", ".join(f"{mean / yardsticks[other]:.2f} of {other}'s yardstick" for other in builds)
            print(f"  {len(chosen):3} {group:7} sources: mean {mean:6.2f} s, {ratios}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("what", choices=("log", "sample"))
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--before")
    parser.add_argument("--every", type=int, default=30)
    options = parser.parse_args()
    if options.what == "log":
        log_figures(options.build)
    else:
        sample_figures([options.before, options.build] if options.before else [options.build], options.every)


if __name__ == "__main__":
    main()
