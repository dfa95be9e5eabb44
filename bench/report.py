#!/usr/bin/env python3
"""Tabulates the driver's raw figures: each figure beside its floor, the ratio, and the spread
over the rounds. Prints the tables, writes them as Markdown with the date and the machine, and
draws the latency distributions with gnuplot. Judges nothing.

  report.py --out DIR [--basename NAME] [--quick 0|1] [--seconds N]
            --run ARCH EXE EMPTY-PROGRAM RAW.tsv [--run ...]
"""

import argparse
import datetime
import os
import platform
import statistics
import subprocess
import sys
from collections import defaultdict

KINDS = [
    ("ignored", "a kind it does not take (EVENT_OBJECT_NAMECHANGE)"),
    ("background", "accepted, about a background window"),
    ("placed", "accepted, about the placed foreground window"),
    ("move-cycle", "accepted, with a move: per cycle of a background event and the move's"),
]
PROCESSES = [(0, "program"), (1, "wineserver"), (2, "taskbar")]
# Below this a floor is noise, and a ratio to it means nothing.
FLOOR_NOISE_US = 1.0


def parse_args():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--basename", default="benchmarks")
    parser.add_argument("--quick", type=int, default=0)
    parser.add_argument("--seconds", type=int, default=0)
    parser.add_argument("--run", nargs=4, action="append", required=True,
                        metavar=("ARCH", "EXE", "EMPTY", "RAW"))
    return parser.parse_args()


class Raw:
    """One driver run's lines, by figure."""

    def __init__(self, path):
        # cpu[(subject, kind)][round] = (count, program ns, wineserver ns, taskbar ns)
        self.cpu = defaultdict(dict)
        self.latency = defaultdict(lambda: defaultdict(list))  # [subject][round] = [ms]
        self.wakeups = defaultdict(dict)  # [subject][round] = (seconds, count)
        self.memory = defaultdict(dict)  # [subject][passes] = (rss KB, handles)
        self.start = defaultdict(lambda: defaultdict(list))  # [subject][round] = [ms]
        with open(path, encoding="utf-8") as raw:
            for line in raw:
                fields = line.rstrip("\r\n").split("\t")
                kind = fields[0]
                if kind == "cpu":
                    _, rnd, subject, event_kind, count, program, server, taskbar = fields
                    self.cpu[(subject, event_kind)][int(rnd)] = (
                        int(count), int(program), int(server), int(taskbar))
                elif kind == "latency":
                    self.latency[fields[2]][int(fields[1])].append(float(fields[3]))
                elif kind == "wakeups":
                    self.wakeups[fields[2]][int(fields[1])] = (int(fields[3]), int(fields[4]))
                elif kind == "memory":
                    self.memory[fields[1]][int(fields[2])] = (int(fields[3]), int(fields[4]))
                elif kind == "start":
                    self.start[fields[2]][int(fields[1])].append(float(fields[3]))

    def per_event_us(self, subject, kind):
        """{round: (program, wineserver, taskbar) µs per event, or per cycle}."""
        return {rnd: tuple(n / count / 1000 for n in ns)
                for rnd, (count, *ns) in self.cpu.get((subject, kind), {}).items()}


def percentile(values, fraction):
    ordered = sorted(values)
    rank = max(1, -(-len(ordered) * fraction // 1))  # nearest rank
    return ordered[int(rank) - 1]


class Figure:
    """One figure over the rounds: its median and spread."""

    def __init__(self, values):
        self.values = [v for v in values if v is not None]

    @property
    def median(self):
        return statistics.median(self.values)

    def show(self, digits=1):
        if not self.values:
            return "—"
        text = f"{self.median:.{digits}f}"
        if len(self.values) > 1:
            text += f" ({min(self.values):.{digits}f}–{max(self.values):.{digits}f})"
        return text


def ratio(numerators, denominators, noise=0.0):
    """The per-round ratios of two {round: value} maps, where the floor is above its noise."""
    values = [numerators[r] / denominators[r] for r in numerators
              if r in denominators and denominators[r] > noise]
    return Figure(values)


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return "\n".join(lines)


def cpu_table(raw):
    rows = []
    for kind, description in KINDS:
        program = raw.per_event_us("brenvolt", kind)
        floor = raw.per_event_us("floor", kind)
        empty = raw.per_event_us("empty-hook", kind)
        for index, process in PROCESSES:
            pick = lambda values: {r: v[index] for r, v in values.items()}  # noqa: E731
            p, f, e = pick(program), pick(floor), pick(empty)
            rows.append([
                description if index == 0 else "", process,
                Figure(p.values()).show(), Figure(f.values()).show(),
                ratio(p, f, FLOOR_NOISE_US).show(2),
                Figure(e.values()).show() if e else "—",
                ratio(p, e, FLOOR_NOISE_US).show(2) if e else "—",
            ])
    return table(["event", "CPU of", "brenvolt µs", "floor program µs", "ratio",
                  "empty hook µs", "ratio"], rows)


def latency_stats(samples):
    return {"p50": percentile(samples, 0.5), "p90": percentile(samples, 0.9),
            "p99": percentile(samples, 0.99), "max": max(samples)}


def latency_table(raw):
    stats = {subject: {rnd: latency_stats(samples) for rnd, samples in rounds.items() if samples}
             for subject, rounds in raw.latency.items()}
    columns = ["p50", "p90", "p99", "max"]
    rows = []
    names = {"brenvolt": "brenvolt", "floor": "floor program", "poller": "100 ms poller"}
    for subject in ("brenvolt", "floor", "poller"):
        per_round = stats.get(subject, {})
        moves = sum(len(s) for s in raw.latency.get(subject, {}).values())
        rows.append([f"{names[subject]} ({moves} moves)"] +
                    [Figure(s[c] for s in per_round.values()).show(2) for c in columns])

    def ratio_row(label, top, bottom):
        a, b = stats.get(top, {}), stats.get(bottom, {})
        return [label] + [ratio({r: s[c] for r, s in a.items()},
                                {r: s[c] for r, s in b.items()}).show(2) for c in columns]

    rows.append(ratio_row("brenvolt / floor program", "brenvolt", "floor"))
    rows.append(ratio_row("poller / brenvolt", "poller", "brenvolt"))
    return table(["event to move, ms"] + columns, rows)


def wakeup_table(raw):
    rows = []
    for subject, name in (("brenvolt", "brenvolt"), ("poller", "100 ms poller"),
                          ("empty-hook", "empty hook")):
        rounds = raw.wakeups.get(subject, {})
        seconds = next(iter(rounds.values()))[0] if rounds else 0
        rows.append([name, Figure(c for _, c in rounds.values()).show(0), f"{seconds} s"])
    return table(["wake-ups at rest", "context switches", "over"], rows)


def memory_table(raw):
    rows = []
    for subject, name in (("brenvolt", "brenvolt"), ("empty-hook", "empty hook"),
                          ("floor", "floor program")):
        points = sorted(raw.memory.get(subject, {}).items())
        if len(points) < 2:
            continue
        (_, (rss_small, handles_small)), (_, (rss_large, handles_large)) = points[0], points[-1]
        rows.append([name, f"{rss_small} KB, {handles_small}", f"{rss_large} KB, {handles_large}",
                     f"{rss_large - rss_small:+d} KB, {handles_large - handles_small:+d}"])
    passes = sorted(raw.memory.get("brenvolt", {}))
    header = ["resident memory, handles"]
    header += [f"after {p:,} passes" for p in passes[:1] + passes[-1:]]
    return table(header + ["change"], rows)


def start_table(raw):
    program = {r: statistics.median(v) for r, v in raw.start.get("brenvolt", {}).items()}
    empty = {r: statistics.median(v) for r, v in raw.start.get("empty-program", {}).items()}
    return table(["start to resident window, ms", "brenvolt", "empty program", "ratio"],
                 [["median of the starts in a round", Figure(program.values()).show(),
                   Figure(empty.values()).show(), ratio(program, empty).show(2)]])


def size_table(exe, empty):
    size, floor = os.path.getsize(exe), os.path.getsize(empty)
    return table(["executable", "brenvolt.exe", "empty program", "ratio"],
                 [["bytes", f"{size:,}", f"{floor:,}", f"{size / floor:.2f}"]])


def machine():
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as info:
            for line in info:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    try:
        wine = subprocess.run(["wine", "--version"], capture_output=True, text=True,
                              check=False).stdout.strip()
    except OSError:
        wine = "wine ?"
    try:
        with open("/etc/debian_version", encoding="utf-8") as version:
            debian = "Debian " + version.read().strip()
    except OSError:
        debian = platform.system()
    return f"{model}, {os.cpu_count()} CPUs, {debian}, Linux {platform.release()}, {wine}"


def plot(runs, out, basename):
    """CDFs of event-to-move latency on a log scale; returns the image's file name."""
    data_files = []
    for arch, _, _, raw in runs:
        for subject in ("brenvolt", "floor", "poller"):
            samples = sorted(v for r in raw.latency.get(subject, {}).values() for v in r)
            if not samples:
                continue
            path = os.path.join(out, f".{basename}-{arch}-{subject}.dat")
            with open(path, "w", encoding="utf-8") as data:
                for i, value in enumerate(samples, 1):
                    data.write(f"{max(value, 0.01):.4f} {i / len(samples):.5f}\n")
            data_files.append((arch, subject, path))
    image = f"{basename}-latency.png"
    names = {"brenvolt": "brenvolt", "floor": "floor program", "poller": "100 ms poller"}
    colours = {"brenvolt": "#1f77b4", "floor": "#2ca02c", "poller": "#d62728"}
    curves = ", ".join(
        f"'{path}' using 1:2 with lines lw 2 dt {1 if arch == 'x64' else 2} "
        f"lc rgb '{colours[subject]}' title '{names[subject]} ({arch})'"
        for arch, subject, path in data_files)
    script = f"""
set terminal pngcairo size 900,520 font 'DejaVu Sans,10'
set output '{os.path.join(out, image)}'
set title 'Event to move under Wine: share of moves done within a time'
set logscale x
set xrange [0.5:200]
set xlabel 'ms from the event (for the poller: from the window going under the bar)'
set ylabel 'share of moves'
set yrange [0:1]
set grid
set key right bottom
plot {curves}
"""
    try:
        subprocess.run(["gnuplot"], input=script, text=True, check=True)
    finally:
        for _, _, path in data_files:
            os.remove(path)
    return image


def main():
    args = parse_args()
    os.makedirs(args.out, exist_ok=True)
    runs = [(arch, exe, empty, Raw(path)) for arch, exe, empty, path in args.run]
    now = datetime.datetime.now().astimezone()
    sections = []
    for arch, exe, empty, raw in runs:
        sections.append("\n\n".join([
            f"## {arch}: `{os.path.relpath(exe)}`",
            "### CPU per event, by kind\n\n" + cpu_table(raw),
            "### Event to move\n\n" + latency_table(raw),
            "### At rest\n\n" + wakeup_table(raw),
            "### Memory and handles\n\n" + memory_table(raw),
            "### Start-up\n\n" + start_table(raw),
            "### Size\n\n" + size_table(exe, empty),
        ]))
    image = plot(runs, args.out, args.basename)
    mode = "--quick (one round, few events: for checking that it works, not for reading)" \
        if args.quick else "full (3 rounds)"
    body = "\n\n".join([
        "# Benchmarks",
        f"Measured {now:%Y-%m-%d %H:%M %Z} on {machine()}; {mode}; the run took "
        f"{args.seconds // 60} min {args.seconds % 60} s. Rerun with `scripts/bench` "
        "(see the method below).",
        "Each figure is the median of the rounds, with the lowest and highest in brackets; a "
        "ratio is taken round by round against the floor measured in the same run. A ratio to "
        f"a floor below {FLOOR_NOISE_US:g} µs is left out (—): such a floor is noise.",
        *sections,
        "## Event-to-move distributions\n\n"
        f"![Event-to-move latency of brenvolt, the floor program and the poller]({image})",
        METHOD,
    ])
    with open(os.path.join(args.out, args.basename + ".md"), "w", encoding="utf-8") as doc:
        doc.write(body + "\n")
    print(body)
    return 0


METHOD = """## Method

`scripts/bench` builds the mingw presets' programs, makes a fresh Wine prefix on an Xvfb display,
and runs `bench_driver.exe` once per brenvolt.exe (x64, then x86), one after the other. The driver
starts the end-to-end suite's stand-in taskbar docked at the top (40 pixels) and opens three
windows of its own, in a 64-bit process: one that it puts 30 pixels under the bar, one in the
background, and one already below the bar that nothing ever moves. It raises every event itself
with `NotifyWinEvent`, as Wine raises none of the three that brenvolt takes.

- **CPU per event**: events of one kind, then a wait until the program has handled them all (a
  `WM_NULL` sent to its window returns after the events queued before it) and its threads are at
  rest. Accepted events are raised one at a time, each handled (the same `WM_NULL`) before the
  next: in a burst, queued events run nested inside a pass's taskbar queries, as deep as timing
  lets them, and the figure then varied fourfold between rounds. Ignored events come as a burst.
  CPU time is read from `/proc/<pid>/task/*/schedstat` of the program,
  wineserver and the taskbar process, and divided by the events. wineserver's figure includes
  the driver's own `NotifyWinEvent`, the same for every column. A move is measured in cycles: the
  driver puts the window under the bar, raises an event about the background window (brenvolt
  does not move the window it moved last a third time in a row, and this ends such a run) and
  waits for it to be handled, then raises the event about the window and waits for the move; the
  table gives the whole cycle, beside the floor program's same cycle.
- **Floors**: the *floor program* hooks the same three events with the same flags and makes, on
  each, exactly the requests of one placement pass in the same order, with nothing around them;
  it moves with `SetWindowPos(..., SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS)`. The
  *empty hook* hooks the same events and does nothing. Both, the poller and the empty program carry
  brenvolt's manifest and version resource, so that their processes are set up as brenvolt's is.
- **Event to move**: from `NotifyWinEvent` to the window's `WM_WINDOWPOSCHANGED` at the bar's
  bottom edge, on the driver's window thread, for every move cycle above. The *100 ms poller*
  (what a user would script instead) checks the foreground window on a timer and moves it the
  same way; its figure runs from the moment the window goes under the bar, at a random point of
  its period.
- **At rest**: brenvolt, the poller and the empty hook run side by side, untouched; the change in
  the voluntary and involuntary context switches of all their threads.
- **Memory and handles**: brenvolt after that many passes about the placed window (a whole pass
  but the move), beside the empty hook, which gets the same events and does nothing: `Rss` of
  `/proc/<pid>/smaps_rollup`, and the process's entries in the system handle table
  (`NtQuerySystemInformation`), since `GetProcessHandleCount` on another process gives 0 under
  Wine. This leg runs once per program: 10^5 passes take minutes, bound by the two taskbar
  queries of each.
- **Start-up**: from `CreateProcess` to the program's window existing, brenvolt's resident window
  beside the empty program's window.
- **Size**: the files as built, beside the empty program (a window and a message loop with the
  same manifest and version resource, built with `-fno-exceptions -fno-rtti`, section garbage
  collection and stripping).

The machine is shared with other work, so figures move from run to run; the spread shows how
much. No test asserts any of them."""


if __name__ == "__main__":
    sys.exit(main())
