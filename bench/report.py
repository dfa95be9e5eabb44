#!/usr/bin/env python3
"""Tabulates the driver's raw figures: each figure beside its floor, the ratio, and the spread
over the rounds. Prints the tables, writes them as Markdown with the date and the machine, and
draws the latency distributions with gnuplot. Judges nothing.

  report.py --out DIR [--basename NAME] [--quick 0|1] [--seconds N] [--load-before LOAD]
            --run ARCH EXE EMPTY-PROGRAM RAW.tsv [--run ...] [--secondary-run ARCH RAW.tsv ...]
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
    ("round-trip", "the driver's WM_NULL round trip alone, per trip (taken out of every row)"),
    ("background", "accepted, about a background window"),
    ("placed", "accepted, about the placed foreground window"),
    ("move-cycle", "accepted, with a move: per cycle of a background event and the move's"),
]
PROCESSES = [(0, "program"), (1, "wineserver"), (2, "taskbar")]
LOADS = [
    ("caret", 10, "the caret, slow typing"),
    ("caret", 300, "the caret, fast typing"),
    ("pointer", 125, "the pointer, office mouse"),
    ("pointer", 1000, "the pointer, gaming mouse"),
]
NAMES = {"brenvolt": "brenvolt", "floor": "floor program", "empty-hook": "empty hook",
         "whole-range-hook": "whole-range hook", "poller": "100 ms poller"}
# Below this a floor is noise, and a ratio to it means nothing.
FLOOR_NOISE_US = 1.0


def parse_args():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--basename", default="benchmarks")
    parser.add_argument("--quick", type=int, default=0)
    parser.add_argument("--seconds", type=int, default=0)
    parser.add_argument("--load-before", default="?")
    parser.add_argument("--run", nargs=4, action="append", required=True,
                        metavar=("ARCH", "EXE", "EMPTY", "RAW"))
    parser.add_argument("--secondary-run", nargs=2, action="append", default=[],
                        metavar=("ARCH", "RAW"))
    return parser.parse_args()


class Raw:
    """One driver run's lines, by figure."""

    def __init__(self, path):
        self.options = {}
        # cpu[(subject, kind)][round] = (count, round trips, program ns, wineserver ns, taskbar ns)
        self.cpu = defaultdict(dict)
        # load[(subject, name, rate)][round] = (events, load ms, taken ms, at rest ms, round trips,
        #                                       program ns, wineserver ns, taskbar ns)
        self.load = defaultdict(dict)
        self.latency = defaultdict(lambda: defaultdict(list))  # [subject][round] = [ms]
        self.wakeups = defaultdict(dict)  # [subject][round] = (seconds, count)
        self.memory = defaultdict(dict)  # [subject][passes] = (rss KB, handles)
        self.start = defaultdict(lambda: defaultdict(list))  # [subject][round] = [ms]
        with open(path, encoding="utf-8") as raw:
            for line in raw:
                fields = line.rstrip("\r\n").split("\t")
                kind = fields[0]
                if kind == "option":
                    self.options[fields[1]] = fields[2]
                elif kind == "cpu":
                    _, rnd, subject, event_kind, *numbers = fields
                    self.cpu[(subject, event_kind)][int(rnd)] = tuple(int(n) for n in numbers)
                elif kind == "load":
                    _, rnd, subject, name, rate, events, *numbers = fields
                    self.load[(subject, name, int(rate))][int(rnd)] = (
                        int(events), *(float(n) for n in numbers[:3]),
                        *(int(n) for n in numbers[3:]))
                elif kind == "latency":
                    self.latency[fields[2]][int(fields[1])].append(float(fields[3]))
                elif kind == "wakeups":
                    self.wakeups[fields[2]][int(fields[1])] = (int(fields[3]), int(fields[4]))
                elif kind == "memory":
                    self.memory[fields[1]][int(fields[2])] = (int(fields[3]), int(fields[4]))
                elif kind == "start":
                    self.start[fields[2]][int(fields[1])].append(float(fields[3]))

    def round_trip_ns(self, subject, rnd):
        """The subject's (program, wineserver, taskbar) ns of one WM_NULL round trip that round."""
        count, trips, *ns = self.cpu[(subject, "round-trip")][rnd]
        return tuple(n / trips for n in ns)

    def without_round_trips(self, subject, rnd, trips, ns):
        return tuple(n - trips * t for n, t in zip(ns, self.round_trip_ns(subject, rnd)))

    def per_event_us(self, subject, kind):
        """{round: (program, wineserver, taskbar) µs per event, or per cycle, or per round trip},
        with the leg's round trips taken out."""
        if kind == "round-trip":
            return {rnd: tuple(n / 1000 for n in self.round_trip_ns(subject, rnd))
                    for rnd in self.cpu.get((subject, kind), {})}
        return {rnd: tuple(n / count / 1000
                           for n in self.without_round_trips(subject, rnd, trips, ns))
                for rnd, (count, trips, *ns) in self.cpu.get((subject, kind), {}).items()}

    def load_figures(self, subject, name, rate):
        """{round: (program, wineserver, taskbar) CPU ms per second of load, raised per second,
        kept up with per second, drain seconds}, with the leg's round trips taken out."""
        figures = {}
        for rnd, (events, load_ms, _, rest_ms, trips, *ns) in \
                self.load.get((subject, name, rate), {}).items():
            cpu = self.without_round_trips(subject, rnd, trips, ns)
            # From the first event to one interval after the last.
            seconds = load_ms / 1000 + 1 / rate
            figures[rnd] = (tuple(n / 1e6 / seconds for n in cpu), events / seconds,
                            events / (seconds + rest_ms / 1000), rest_ms / 1000)
        return figures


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


def beside_floors(program, floors, index, noise, digits=1):
    """A figure of brenvolt's, then for each floor its figure and brenvolt's ratio to it; "—"
    where the floor was not measured."""
    pick = lambda values: {r: v[index] for r, v in values.items()}  # noqa: E731
    p = pick(program)
    cells = [Figure(p.values()).show(digits)]
    for floor in floors:
        f = pick(floor)
        cells += [Figure(f.values()).show(digits), ratio(p, f, noise).show(2)] if f else ["—", "—"]
    return cells


def cpu_table(raw):
    rows = []
    for kind, description in KINDS:
        floors = [raw.per_event_us(s, kind) for s in ("floor", "empty-hook", "whole-range-hook")]
        for index, process in PROCESSES:
            rows.append([description if index == 0 else "", process] +
                        beside_floors(raw.per_event_us("brenvolt", kind), floors, index,
                                      FLOOR_NOISE_US))
    return table(["event", "CPU of", "brenvolt µs", "floor program µs", "ratio",
                  "empty hook µs", "ratio", "whole-range hook µs", "ratio"], rows)


def secondary_table(raw):
    rows = []
    floors = [raw.per_event_us("floor", "secondary-move-cycle")]
    for index, process in PROCESSES:
        rows.append([SECONDARY if index == 0 else "", process] +
                    beside_floors(raw.per_event_us("brenvolt", "secondary-move-cycle"), floors,
                                  index, FLOOR_NOISE_US))
    return table(["event", "CPU of", "brenvolt µs", "floor program µs", "ratio"], rows)


SECONDARY = ("accepted, with a move, for a window on the second monitor under the bar that the "
             "shell shows there: per cycle of a background event and the move's")


def load_table(raw):
    rows = []
    for name, rate, description in LOADS:
        figures = {s: raw.load_figures(s, name, rate) for s in ("brenvolt", "floor", "empty-hook")}
        cpu = {s: {r: v[0] for r, v in f.items()} for s, f in figures.items()}
        for index, process in PROCESSES:
            rows.append([f"{description}, {rate}/s" if index == 0 else "", process] +
                        beside_floors(cpu["brenvolt"], [cpu["floor"], cpu["empty-hook"]], index,
                                      FLOOR_NOISE_US / 1000 * rate, digits=2))
    return table(["load", "CPU of", "brenvolt ms/s", "floor program ms/s", "ratio",
                  "empty hook ms/s", "ratio"], rows)


def keep_up_table(raw):
    rows = []
    for name, rate, description in LOADS:
        for subject in ("brenvolt", "floor", "empty-hook"):
            figures = raw.load_figures(subject, name, rate).values()
            rows.append([f"{description}, {rate}/s" if subject == "brenvolt" else "",
                         NAMES[subject], Figure(f[1] for f in figures).show(0),
                         Figure(f[2] for f in figures).show(0),
                         Figure(f[3] for f in figures).show(2)])
    return table(["load", "program", "raised per s", "kept up with, per s",
                  "backlog drained in s"], rows)


def latency_stats(samples):
    return {"p50": percentile(samples, 0.5), "p90": percentile(samples, 0.9),
            "p99": percentile(samples, 0.99), "max": max(samples)}


def latency_table(raw):
    stats = {subject: {rnd: latency_stats(samples) for rnd, samples in rounds.items() if samples}
             for subject, rounds in raw.latency.items()}
    columns = ["p50", "p90", "p99", "max"]
    rows = []
    for subject in ("brenvolt", "floor", "poller"):
        per_round = stats.get(subject, {})
        moves = sum(len(s) for s in raw.latency.get(subject, {}).values())
        rows.append([f"{NAMES[subject]} ({moves} moves)"] +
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
    for subject in ("brenvolt", "poller", "empty-hook"):
        name = NAMES[subject]
        rounds = raw.wakeups.get(subject, {})
        seconds = next(iter(rounds.values()))[0] if rounds else 0
        rows.append([name, Figure(c for _, c in rounds.values()).show(0), f"{seconds} s"])
    return table(["wake-ups at rest", "context switches", "over"], rows)


def memory_table(raw):
    rows = []
    for subject in ("brenvolt", "empty-hook"):
        name = NAMES[subject]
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


def sizes(raw):
    """The figure options of a driver run, as integers where they are whole."""
    return {k: int(float(v)) if float(v).is_integer() else float(v)
            for k, v in raw.options.items()}


def main():
    args = parse_args()
    os.makedirs(args.out, exist_ok=True)
    runs = [(arch, exe, empty, Raw(path)) for arch, exe, empty, path in args.run]
    secondary = {arch: Raw(path) for arch, path in args.secondary_run}
    now = datetime.datetime.now().astimezone()
    sections = []
    for arch, exe, empty, raw in runs:
        sections.append("\n\n".join([
            f"## {arch}: `{os.path.relpath(exe)}`",
            "### CPU per event, by kind\n\n" + cpu_table(raw),
            "### Loads that Windows raises and Wine does not: CPU per second of load\n\n" +
            load_table(raw),
            "### Loads: keeping up\n\n" + keep_up_table(raw),
            "### Event to move\n\n" + latency_table(raw),
            "### At rest\n\n" + wakeup_table(raw),
            "### Memory and handles\n\n" + memory_table(raw),
            "### Start-up\n\n" + start_table(raw),
            "### Size\n\n" + size_table(exe, empty),
        ] + ([f"### Two monitors: under a further monitor's taskbar ({arch})\n\n" +
               secondary_table(secondary[arch])] if arch in secondary else [])))
    image = plot(runs, args.out, args.basename)
    size = sizes(runs[0][3])
    mode = f"{size['rounds']} rounds"
    if args.quick:
        mode = "--quick (one round, few events, short loads: for checking that it works, not " \
            "for reading)"
    body = "\n\n".join([
        "# Benchmarks",
        f"Measured {now:%Y-%m-%d %H:%M %Z} on {machine()}; {mode}; the run took "
        f"{args.seconds // 60} min {args.seconds % 60} s. The machine was shared with other "
        f"work: its load average (1 min) was {args.load_before} at the start and "
        f"{os.getloadavg()[0]:.2f} at the end. Rerun with `scripts/bench` (see the method below).",
        "Each figure is the median of the rounds, with the lowest and highest in brackets; a "
        "ratio is taken round by round against the floor measured in the same run. A ratio to "
        f"a floor below {FLOOR_NOISE_US:g} µs (per event) is left out (—): such a floor is "
        "noise. The driver's `WM_NULL` round trips are measured alone and subtracted from every "
        "CPU figure (see the method).",
        BEFORE,
        *sections,
        "## Event-to-move distributions\n\n"
        f"![Event-to-move latency of brenvolt, the floor program and the poller]({image})",
        method(size),
    ])
    with open(os.path.join(args.out, args.basename + ".md"), "w", encoding="utf-8") as doc:
        doc.write(body + "\n")
    print(body)
    return 0


BEFORE = """[benchmarks-before.md](benchmarks-before.md) measured the program before its hook was
narrowed, its move made asynchronous and its executable made small, with an earlier form of this
benchmark: accepted events in bursts rather than one at a time, the `WM_NULL` round trips left
in, no whole-range hook and no loads, and its memory leg beside the floor program. Its figures
are not made the same way as these and do not compare row for row; each one's ratio to a floor
of its own run is the nearest comparison, and a loose one."""


def method(size):
    return f"""## Method

`scripts/bench` builds the mingw presets' programs, makes a fresh Wine prefix on an Xvfb display,
and runs `bench_driver.exe` once per brenvolt.exe (x64, then x86), one after the other. The driver
starts the end-to-end suite's stand-in taskbar docked at the top (40 pixels) and opens three
windows of its own, in a 64-bit process: one that it puts 30 pixels under the bar, one in the
background, and one already below the bar that nothing ever moves. It raises every event itself
with `NotifyWinEvent`, as Wine raises none of the three that brenvolt takes.

Sizes as run: {size['rounds']} rounds. In each round, for brenvolt and each floor:
{size['events']} `WM_NULL` round trips alone, {size['ignored-events']} events of a kind it does not
take, {size['events']} of each accepted kind, each load for {size['load-seconds']} s, and (brenvolt
and the floor program) {size['moves']} move cycles; then {size['poller-moves']} moves by the poller,
{size['idle-seconds']} s at rest and {size['starts']} starts of each program. The memory leg runs
once, after the rounds, to {size['small-passes']:,} and {size['large-passes']:,} passes.

- **CPU per event**: events of one kind, then a wait until the program has handled them all (a
  `WM_NULL` sent to its window returns after the events queued before it) and its threads are at
  rest. Accepted events are raised one at a time, each handled (the same `WM_NULL`) before the
  next: in a burst, queued events run nested inside those of a pass's requests that wait for
  another thread (under Wine not the taskbar queries, which take no events while they wait, but
  requests that Wine makes as messages), and the figure then varied fourfold between rounds. Ignored events come as a burst.
  CPU time is read from `/proc/<pid>/task/*/schedstat` of the program, wineserver and the
  taskbar process, and divided by the events. wineserver's figure includes the driver's own
  `NotifyWinEvent`, the same for every column.
- **The `WM_NULL` round trip, measured alone and subtracted**: the first leg of each program in a
  round sends it {size['events']} `WM_NULL`s and nothing else. What one round trip cost there (in
  the program, wineserver and the taskbar) is multiplied by the round trips that each other leg
  of that program in that round made (one after each paced event, one for each wait for rest)
  and taken out of that leg's CPU before it is divided. The row "the driver's `WM_NULL` round
  trip alone" gives what was taken out per trip.
- **A kind it does not take, and its positive control**: brenvolt hooks only its three events
  (why: [design.md](design.md)), so the system never sends it an `EVENT_OBJECT_NAMECHANGE`, and its
  program row can only read 0.
  The *whole-range hook* is the hook that the program had before:
  `SetWinEventHook(EVENT_MIN, EVENT_MAX, ...)` out of context, skipping its own process, whose
  callback makes the same three comparisons (`IsAcceptedEvent`) and drops the event. It gets the
  same burst in the same round; brenvolt's ratio to it is what the narrow hook saves. What is
  left in wineserver is the driver's own `NotifyWinEvent`, which no hook changes.
- **Move cycles**: the driver puts the window under the bar, raises an event about the
  background window (brenvolt does not move the window it moved last a third time in a row, and
  this ends such a run) and waits for it to be handled, then raises the event about the window
  and waits for the move; the table gives the whole cycle, beside the floor program's same cycle.
- **Two monitors**: after the runs above, the prefix's processes start afresh on a nested Xephyr
  display of two monitors, as the end-to-end suite's (1280 x 800 and 1024 x 768 beside it); the
  stand-in shows a 40-pixel `Shell_SecondaryTrayWnd` bar along the second monitor's top, and the
  same move cycles are made with the window on the second monitor, for brenvolt and the floor
  program, which there also looks the monitor, the further bars and the auto-hide state up.
- **Floors**: the *floor program* hooks the same three events with the same flags and makes, on
  each, exactly the requests of one placement pass in the same order, with nothing around them
  but the core's own rules for the taskbar's edge, the further bars and full screen, which decide
  the requests that follow; it moves with `SetWindowPos(..., SWP_NOZORDER | SWP_NOACTIVATE |
  SWP_ASYNCWINDOWPOS)`. The *empty hook* hooks the same events and does nothing. These, the
  whole-range hook, the poller and the empty program carry brenvolt's resources (manifest, icon
  and version details), so that their processes are set up as brenvolt's is and its size floor
  holds what brenvolt's file holds.
- **Loads that Windows raises and Wine does not**: on Windows every pointer move raises an
  `EVENT_OBJECT_LOCATIONCHANGE` with no window (`OBJID_CURSOR`), and typing raises one for the
  caret (`OBJID_CARET`) about the focused window. The caret's are raised as such, about the placed
  window, which is in front, at 10 and 300 a second: each is a whole pass up to the test whether
  the window is under the bar, and the floor program makes the same requests up to that test.
  `NotifyWinEvent` with no window fails under Wine, so the pointer's are raised about the
  background window (with `OBJID_CURSOR`), at 125 and 1000 a second: such an event takes the same
  path through a pass as a windowless one, up to the foreground test (two taskbar queries and the
  foreground window). Each load runs for {size['load-seconds']} s on a fixed schedule, each event
  raised when it is due whether or not the program keeps up, with nothing read from `/proc`
  meanwhile; then the driver waits until the program has taken every event (`WM_NULL`) and its
  CPU time stands still. *CPU per second of load* is the CPU of the load and of its drain, round
  trips taken out, over the seconds the load ran. *Backlog drained in* runs from the last event
  to the moment the program's CPU time was last seen moving (polled every 20 ms); *kept up with*
  is the events over the load's seconds and that drain. The system queues these events and
  delivers them all, so a program that cannot keep up falls behind rather than losing any.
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
  Wine. This leg runs once per program, as its passes are bound by the two taskbar queries of
  each.
- **Start-up**: from `CreateProcess` to the program's window existing, brenvolt's resident window
  beside the empty program's window.
- **Size**: the files as built, beside the empty program (a window and a message loop with the
  same resources, built with `-fno-exceptions -fno-rtti`, section garbage collection and
  stripping).

The machine is shared with other work, so figures move from run to run; the spread shows how
much. No test asserts any of them but the executable's size, which `scripts/check-executable`
holds to its budget of 32 KB."""


if __name__ == "__main__":
    sys.exit(main())
