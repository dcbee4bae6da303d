#!/usr/bin/env python3
"""Whole-process figures, each from alternating runs (the medians and their ratios hold on a loaded machine):

  first export  bench_print_export busy_100x150.qbl --repeat 1 as a fresh process, from its start to its file
                written (and to its end), against the warm median of the same export repeated in one process
                (PNG and PDF), and the floor under it: the same process started and ended without exporting,
                and the least ratio a first export could reach on this machine (ready to export, then warm)
  print job     peak memory and time of a 999-copy job of the 40 x 30 mm label in a fresh process
  pictures      the PNG export of the label of two 7900 x 7900 pictures and of the one of eight (each kept at the
                size drawn, read two at a time) in a fresh process: its time, processor time, peak memory and page
                faults
  start-up      the program to its first painted frame against a bare Qt Widgets window (a program linking
                Qt Widgets only), under Xvfb

  bench/whole_process.py [--build build] [--before other/build] [--rounds 7] [--only export,job,pictures,startup]

With --before, every figure is taken from both builds in the same run, runs of the two alternating.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUSY = os.path.join(HERE, "print", "labels", "busy_100x150.qbl")


def environment(build, extra=None):
    env = dict(os.environ, QEMBRA_ASSETS=os.path.join(build, "assets"), QT_QPA_PLATFORM="offscreen")
    env.setdefault("XDG_RUNTIME_DIR", tempfile.gettempdir())
    env.update(extra or {})
    return env


def timed(command, env):
    """The process's time from start to end, its output, and the monotonic time (ms) it started at."""
    started = time.monotonic() * 1000
    result = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    elapsed = time.monotonic() * 1000 - started
    if result.returncode != 0:
        sys.exit(f"failed ({result.returncode}): {' '.join(command)}\n{result.stderr[-2000:]}")
    return elapsed, result.stdout, started


def measured(command, env, cwd=None):
    """The process's time from start to end (ms), its processor time (ms, all threads), its peak memory (MiB) and
    its page faults."""
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               text=True)
    error = process.stderr.read()
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = (time.monotonic() - started) * 1000
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"failed ({process.returncode}): {' '.join(command)}\n{error[-2000:]}")
    return elapsed, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss / 1024, usage.ru_minflt + usage.ru_majflt


def median(values):
    return statistics.median(values) if values else float("nan")


def alternating(builds, rounds):
    """(name, build) for every round, the builds' order reversed every other round, so that whatever a run
    leaves behind for the next one does not always favour the same build."""
    for turn in range(rounds):
        order = list(builds.items())
        yield from order if turn % 2 == 0 else reversed(order)


def export_figures(builds, rounds, folder):
    # The floor depends on the machine and Qt, not on the build: the newest build's tool measures it.
    build = list(builds.values())[-1]
    tool = os.path.join(build, "bench", "print", "bench_print_export")
    floors, readies = [], []
    for _ in range(rounds):
        elapsed, output, started = timed([tool, "--bare"], environment(build))
        floors.append(elapsed)
        ready = re.search(r"ready to export at (\d+) ms", output)
        readies.append(float(ready.group(1)) - started if ready else float("nan"))
    floor, ready = median(floors), median(readies)
    print(f"export process started and ended without exporting {floor:6.1f} ms (ready to export {ready:6.1f} ms)")
    for suffix in ("png", "pdf"):
        to_file = {name: [] for name in builds}
        whole = {name: [] for name in builds}
        warm = {name: [] for name in builds}
        for name, build in alternating(builds, rounds):
            tool = os.path.join(build, "bench", "print", "bench_print_export")
            out = os.path.join(folder, f"{name}.{suffix}")
            elapsed, output, started = timed([tool, BUSY, "--out", out, "--repeat", "1"], environment(build))
            whole[name].append(elapsed)
            written = re.search(r"first file written at (\d+) ms", output)
            # A build from before the tool reported it gives its whole process only.
            to_file[name].append(float(written.group(1)) - started if written else float("nan"))
            output = timed([tool, BUSY, "--out", out, "--repeat", "5"], environment(build))[1]
            warm[name].append(float(re.search(r"([\d.]+) ms per export", output).group(1)))
        for name in builds:
            first, steady, ended = median(to_file[name]), median(warm[name]), median(whole[name])
            # No first export can beat a process that is ready to export and then exports as fast as a warm one.
            print(f"{name:7} {suffix.upper()} first export, start to file {first:7.1f} ms (to the process's end"
                  f" {ended:7.1f} ms), warm {steady:6.1f} ms, ratio {first / steady:4.2f} ({ended / steady:4.2f}),"
                  f" least reachable here {(ready + steady) / steady:4.2f}")


def job_figures(builds, rounds):
    peaks = {name: [] for name in builds}
    times = {name: [] for name in builds}
    for name, build in alternating(builds, rounds):
        tool = os.path.join(build, "bench", "print", "bench_print_job")
        output = timed([tool, "--job", "--copies", "999"], environment(build))[1]
        match = re.search(r"job: ([\d.]+) ms, \d+ bytes, peak ([\d.]+) MiB", output)
        times[name].append(float(match.group(1)))
        peaks[name].append(float(match.group(2)))
    for name in builds:
        print(f"{name:7} print job of 999 copies: peak {median(peaks[name]):5.1f} MiB, {median(times[name]):6.1f} ms")


def picture_figures(builds, rounds, folder):
    # The labels are written by the newest build's tool: the same pictures, byte for byte, for every build.
    maker = os.path.join(list(builds.values())[-1], "bench", "app", "bench_open_label")
    labels = {"two pictures": os.path.join(folder, "two.qbl"), "eight pictures": os.path.join(folder, "eight.qbl")}
    for option, label in (("--make-two-pictures", labels["two pictures"]), ("--make-pictures", labels["eight pictures"])):
        subprocess.run([maker, option, label], env=environment(list(builds.values())[-1]), check=True,
                       stdout=subprocess.DEVNULL)
    for title, label in labels.items():
        figures = {name: [] for name in builds}
        for name, build in alternating(builds, rounds):
            tool = os.path.join(build, "bench", "print", "bench_print_export")
            out = os.path.join(folder, f"{name}.png")
            figures[name].append(measured([tool, label, "--out", out, "--repeat", "1"], environment(build)))
        for name in builds:
            ms, processor, peak, faults = (median([run[i] for run in figures[name]]) for i in range(4))
            print(f"{name:7} {title} PNG export in a fresh process {ms:7.1f} ms (processor {processor:7.1f} ms),"
                  f" peak {peak:6.1f} MiB, {faults:8.0f} page faults")


def startup_figures(builds, rounds):
    # A desktop session has its own message bus; without one every D-Bus client of the start (Qt's
    # accessibility bridge, the token store) would launch a bus of its own first.
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS") and shutil.which("dbus-run-session"):
        session = ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), "--rounds", str(rounds),
                   "--only", "startup"]
        if "before" in builds:
            session += ["--before", builds["before"], "--build", builds["after"]]
        else:
            session += ["--build", builds["build"]]
        subprocess.run(session, check=True)
        return
    # The server picks a free display and writes its number once it accepts clients: a display already in
    # use (another server, in whatever state) is never measured by mistake, and no run starts too early.
    # Without -noreset the server resets itself whenever its last client leaves, that is after every run
    # here, and each next start waits for that; a desktop's server always has clients and never does.
    ready_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", "1920x1080x24",
                               "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              pass_fds=(write_end,))
    os.close(write_end)
    try:
        with os.fdopen(ready_end) as ready:
            number = ready.readline().strip()
        if not number:
            sys.exit("Xvfb did not start")
        x11 = {"DISPLAY": ":" + number, "QT_QPA_PLATFORM": "xcb"}
        # The bare window links Qt Widgets only, so the newest build's one serves as every build's floor.
        bare_window = os.path.join(list(builds.values())[-1], "bench", "app", "bench_app_bare_window")
        bare, program = {name: [] for name in builds}, {name: [] for name in builds}
        for name, build in alternating(builds, rounds):
            bare[name].append(timed([bare_window], environment(build, x11))[0])
            program[name].append(
                timed([os.path.join(build, "bench", "app", "bench_app_first_frame")], environment(build, x11))[0])
        for name in builds:
            own, floor = median(program[name]), median(bare[name])
            print(f"{name:7} start-up to first frame {own:6.1f} ms, bare Qt window {floor:6.1f} ms, ratio {own / floor:4.2f}")
    finally:
        server.terminate()
        server.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--before")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--only", default="export,job,pictures,startup")
    args = parser.parse_args()
    builds = {"after": os.path.abspath(args.build)} if args.before else {"build": os.path.abspath(args.build)}
    if args.before:
        builds = {"before": os.path.abspath(args.before), **builds}
    only = args.only.split(",")
    folder = tempfile.mkdtemp()
    try:
        if "export" in only:
            export_figures(builds, args.rounds, folder)
        if "job" in only:
            job_figures(builds, args.rounds)
        if "pictures" in only:
            picture_figures(builds, args.rounds, folder)
        if "startup" in only:
            startup_figures(builds, args.rounds)
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()
