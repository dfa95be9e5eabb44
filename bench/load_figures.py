#!/usr/bin/env python3
"""The figures for the loads' cost, in English and in Japanese, from the recorded
docs/benchmarks.md: each load's ratio to the floor program over both builds and every round, and
the absolute figures with the machine that the document names. Writes them between the markers
of docs/testing.md, which sits beside docs/benchmarks.md and links it, or checks that it holds
what it would write.

  load_figures.py --write | --check   [--doc docs/benchmarks.md] [--into docs/testing.md]
"""

import argparse
import re
import sys
import textwrap

LOADS = [  # the document's row, the English and the Japanese name
    ("the caret, slow typing, 10/s", "slow typing (10 caret moves a second)",
     "ゆっくりした入力（キャレットの移動が毎秒 10 回）"),
    ("the pointer, office mouse, 125/s", "an office mouse (125 moves a second)",
     "事務用のマウス（毎秒 125 回）"),
    ("the caret, fast typing, 300/s", "fast typing (300 a second)", "速い入力（毎秒 300 回）"),
    ("the pointer, gaming mouse, 1000/s", "a gaming mouse (1000 a second)",
     "ゲーミングマウス（毎秒 1000 回）"),
]
BUILDS = ["x64", "x86"]
LOADS_TABLE = "### Loads that Windows raises and Wine does not: CPU per second of load"
CELL = re.compile(r"^\s*([0-9.]+) \(([0-9.]+)–([0-9.]+)\)\s*$")
MARK = "<!-- {} figures: written by bench/load_figures.py from docs/benchmarks.md -->"
END = "<!-- /{} figures -->"


def cell(text):
    match = CELL.match(text)
    if not match:
        sys.exit(f"load_figures.py: not a figure with its range: {text!r}")
    return tuple(float(group) for group in match.groups())


def read_document(path):
    """The run's header figures and, per build and load, brenvolt's CPU of each process and the
    program's ratio to the floor, each as (median, lowest, highest)."""
    with open(path, encoding="utf-8") as doc:
        lines = doc.read().splitlines()
    header = next((line for line in lines if line.startswith("Measured ")), None)
    match = header and re.match(r"Measured (\S+) \S+ UTC on (.+?); (\d+) rounds;", header)
    if not match:
        sys.exit(f"load_figures.py: {path} does not say when and where it was measured")
    day, machine, rounds = match.groups()
    parts = [part.strip() for part in machine.split(", ")]
    # The processor, its count and Wine's version name the machine well enough.
    machine = ", ".join(parts[:2] + [part for part in parts if part.startswith("wine")])
    figures = {}
    build = None
    in_table = False
    load = None
    for line in lines:
        if line.startswith("## "):
            build = next((b for b in BUILDS if line.startswith(f"## {b}:")), None)
            in_table = False
        elif line.startswith("### "):
            in_table = build is not None and line == LOADS_TABLE
        elif in_table and line.startswith("|"):
            cells = [c.strip() for c in line.strip("|").split("|")]
            if cells[0]:
                load = cells[0]
            if load in [row for row, _, _ in LOADS] and cells[1] in ("program", "wineserver",
                                                                       "taskbar"):
                entry = figures.setdefault((build, load), {})
                entry[cells[1]] = cell(cells[2])
                if cells[1] == "program":
                    entry["ratio"] = cell(cells[4])
    for build_name in BUILDS:
        for row, _, _ in LOADS:
            if len(figures.get((build_name, row), {})) != 4:
                sys.exit(f"load_figures.py: {path} lacks the {build_name} row for {row}")
    return day, machine, rounds, figures


def percent(ms_per_second):
    share = ms_per_second / 10  # ms of CPU per s of load, as a share of one core
    return f"{share:.1f}%" if share < 10 else f"{share:.0f}%"


def blocks(doc_path):
    day, machine, rounds, figures = read_document(doc_path)
    entries = list(figures.values())
    medians = [entry["ratio"][0] for entry in entries]
    lowest = min(entry["ratio"][1] for entry in entries)
    highest = max(entry["ratio"][2] for entry in entries)
    answering = [(entry["wineserver"][0] + entry["taskbar"][0]) / entry["program"][0]
                 for entry in entries]
    shares = {row: {b: percent(figures[(b, row)]["program"][0]) for b in BUILDS}
              for row, _, _ in LOADS}

    english = "; ".join(
        f"{shares[row]['x64']} (x64) and {shares[row]['x86']} (x86) for {name}"
        for row, name, _ in LOADS)
    en = (
        f"Measured under Wine ([benchmarks.md](benchmarks.md), {rounds} rounds of "
        f"each build), that costs about as much as the floor program that makes only a pass's "
        f"requests: the program's CPU per second of load is {min(medians):.2f} to "
        f"{max(medians):.2f} times the floor's (the median of each load and build), and "
        f"{lowest:.2f} to {highest:.2f} times in single rounds. On the machine of that run "
        f"({machine}, {day}), the program's share of one core was {english}; wineserver and the "
        f"taskbar's process spent {min(answering):.1f} to {max(answering):.1f} times as much again "
        f"answering its requests. Another machine gives other absolute figures; the ratios to "
        f"the floor are what carry over.")
    japanese = "、".join(
        f"{ja}で {shares[row]['x64']}（x64）と {shares[row]['x86']}（x86）"
        for row, _, ja in LOADS)
    ja = (
        f"Windows では、マウスポインターやキャレットが動くたびに位置の変更が通知され、そのたびに"
        f"処理が 1 回走ります。Wine 上での測定（[benchmarks.md](benchmarks.md)、"
        f"各ビルド {rounds} 回）では、そのコストは処理に必要な要求だけを行う比較用プログラムと"
        f"ほぼ同じです。負荷 1 秒あたりの CPU 時間はその {min(medians):.2f}～{max(medians):.2f} "
        f"倍（負荷・ビルドごとの中央値）、1 回ごとでは {lowest:.2f}～{highest:.2f} 倍でした。"
        f"その測定のマシン（{machine}、{day}）では、CPU 1 コアに対して{japanese}でした。"
        f"wineserver とタスクバーのプロセスは、要求に答えるためにさらにその "
        f"{min(answering):.1f}～{max(answering):.1f} 倍を使いました。ほかのマシンでは絶対値は"
        f"変わり、比較用プログラムとの比が目安になります。")
    # Wrapped as the documents are: English at their width, Japanese a sentence a line.
    return {"loads": "\n".join(textwrap.wrap(en, width=99, break_on_hyphens=False)),
            "loads-ja": ja.replace("。", "。\n").rstrip("\n")}


def replaced(document, name, text):
    mark, end = MARK.format(name), END.format(name)
    pattern = re.compile(re.escape(mark) + r"\n(?:.*?\n)?" + re.escape(end), re.S)
    if len(pattern.findall(document)) != 1:
        sys.exit(f"load_figures.py: the document needs one pair of markers {mark} ... {end}")
    return pattern.sub(lambda _: f"{mark}\n{text}\n{end}", document)


def main():
    parser = argparse.ArgumentParser()
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--write", action="store_true")
    mode.add_argument("--check", action="store_true")
    parser.add_argument("--doc", default="docs/benchmarks.md")
    parser.add_argument("--into", default="docs/testing.md")
    args = parser.parse_args()
    with open(args.into, encoding="utf-8") as document_file:
        document = document_file.read()
    wanted = document
    for name, text in blocks(args.doc).items():
        wanted = replaced(wanted, name, text)
    if args.check:
        if wanted != document:
            sys.exit(f"{args.into}: the loads' figures are not those of {args.doc}; "
                     "run python3 bench/load_figures.py --write")
        return
    with open(args.into, "w", encoding="utf-8") as document_file:
        document_file.write(wanted)


if __name__ == "__main__":
    main()
