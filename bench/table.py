#!/usr/bin/env python3
"""Prints the benchmark table of scripts/bench from bench/goals.tsv and Google Benchmark JSON.

Each row of the goals compares one figure of a carcrash benchmark with the same figure of the
benchmark measured beside it (a ratio), or with a fixed limit, or only reports it. A full run has
repetitions, and the medians are compared; a smoke run has one short run of each benchmark.

A reference written PEER:NAME is the figure NAME measured on a peer engine (scripts/bench
--peer PEER writes it in the same JSON form, under that name); when that peer's results are not
given, its rows say so instead of a figure. Every row of the goals is printed, and a list after
the table names the goals missed and the rows not measured.

The exit status is 1 when the goals file is malformed or when a benchmark that it names is
missing or failed, and 0 otherwise: whether a goal is met never changes it, since the figures
of shared machines are noisy.
"""

import argparse
import json
import os
import platform
import sys
import time
from dataclasses import dataclass

UNITS = ("s", "B", "1")
# How far a ratio may be from the goal written =N: both sides count the same events of the same
# work, but their detections may differ at the exact edge of a contact.
EQUAL_TOLERANCE = 0.05
TIME_FIGURES = ("cpu_time", "real_time")
SECONDS_PER = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


class InputError(Exception):
    """A fault of the goals file or of a results file, with where it is."""


@dataclass
class Goal:
    where: str
    workload: str
    benchmark: str
    figure: str
    unit: str
    reference: str  # a benchmark name, PEER:NAME, or "-" for a fixed limit
    goal: float | None  # None: the figure is only reported
    at_least: bool  # the goal is the smallest value allowed, not the largest
    equal: bool = False  # the ratio is to be the goal, within EQUAL_TOLERANCE

    @property
    def is_limit(self):
        return self.reference == "-"

    @property
    def peer(self):
        """The peer engine of the reference, or None. A benchmark's name may hold a colon too
        (iterations:10), so a peer is a plain lower-case word before it."""
        name = self.reference.split(":", 1)[0]
        return name if ":" in self.reference and name.isalpha() and name.islower() else None


def read_goals(path):
    goals = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            where = f"{path}:{number}"
            fields = [field.strip() for field in line.split("\t")]
            if len(fields) != 6:
                raise InputError(
                    f"{where}: expected 6 tab-separated fields (workload, benchmark, figure, "
                    f"unit, reference, goal), found {len(fields)}"
                )
            workload, benchmark, figure, unit, reference, goal = fields
            if not all((workload, benchmark, figure, reference)):
                raise InputError(f"{where}: a field is empty")
            if unit not in UNITS:
                raise InputError(f"{where}: unit '{unit}' is not one of {', '.join(UNITS)}")
            if figure in TIME_FIGURES and unit != "s":
                raise InputError(f"{where}: figure '{figure}' is a time: its unit is s")
            at_least = goal.startswith(">=")
            equal = goal.startswith("=")
            if goal == "-":
                value = None
            else:
                try:
                    value = float(goal.removeprefix(">=").removeprefix("="))
                except ValueError:
                    raise InputError(
                        f"{where}: goal '{goal}' is not a number, >=number, =number or -"
                    ) from None
                if not value >= 0:
                    raise InputError(f"{where}: goal '{goal}' is negative")
            if value is None and not reference == "-":
                raise InputError(f"{where}: a reported figure (goal -) has no reference")
            if equal and reference == "-":
                raise InputError(f"{where}: a goal =number compares with a reference")
            goals.append(
                Goal(where, workload, benchmark, figure, unit, reference, value, at_least, equal)
            )
    if not goals:
        raise InputError(f"{path}: no goals")
    return goals


def read_results(paths):
    """The runs by name (the median of repetitions when there are some) and the contexts."""
    runs, sources, contexts = {}, {}, []
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
            entries = data["benchmarks"]
            contexts.append(data.get("context", {}))
        except (OSError, ValueError, KeyError, TypeError) as e:
            raise InputError(f"{path}: not a Google Benchmark JSON file ({e})") from None
        for entry in entries:
            name = entry.get("run_name", entry.get("name"))
            if name in sources and sources[name] != path:
                raise InputError(f"{path}: benchmark '{name}' also comes from {sources[name]}")
            sources[name] = path
            is_median = entry.get("aggregate_name") == "median"
            if entry.get("run_type") == "aggregate" and not is_median:
                continue
            if is_median or name not in runs or entry.get("error_occurred"):
                runs[name] = entry
    return runs, contexts


def figure_of(runs, name, figure):
    """The figure of a run, in seconds for times; raises InputError when it cannot be read."""
    entry = runs.get(name)
    if entry is None:
        raise InputError(f"benchmark '{name}' did not run")
    if entry.get("error_occurred"):
        raise InputError(f"benchmark '{name}' failed: {entry.get('error_message', '?')}")
    if figure in TIME_FIGURES:
        return entry[figure] * SECONDS_PER[entry.get("time_unit", "ns")]
    if figure not in entry:
        raise InputError(f"benchmark '{name}' has no figure '{figure}'")
    return float(entry[figure])


def show(value, unit):
    if unit == "s":
        for scale, suffix in ((1e-9, "ns"), (1e-6, "µs"), (1e-3, "ms")):
            if abs(value) < scale * 1000:
                return f"{value / scale:.3g} {suffix}"
        return f"{value:.3g} s"
    if unit == "B":
        for scale, suffix in ((2**20, "MiB"), (2**10, "KiB")):
            if abs(value) >= 10 * 2**10 and abs(value) >= scale:
                return f"{value / scale:.1f} {suffix}"
        return f"{value:.0f} B"
    return f"{value:,.0f}" if abs(value) >= 1000 else f"{value:.3g}"


def goal_text(g):
    if g.goal is None:
        return "reported"
    if g.equal:
        return f"= {g.goal:g}× (±{EQUAL_TOLERANCE:.0%})"
    sign = "≥" if g.at_least else "≤"
    return f"{sign} {show(g.goal, g.unit)}" if g.is_limit else f"{sign} {g.goal:g}×"


def table(goals, runs, peers=()):
    """The table's lines, the summary's lines and the problems found. Rows of peers not in
    `peers` are shown as not run, without a problem."""
    lines = [
        "| Workload | carcrash | limit or peer | ratio | goal | met |",
        "|---|---|---|---|---|---|",
    ]
    problems, missed, unmeasured, unrun = [], [], [], []
    judged = 0
    for g in goals:
        if g.peer is not None and g.peer not in peers:
            unrun.append(g)
            lines.append(
                f"| {g.workload} | — | — | — | {goal_text(g)} "
                f"| not run (needs `scripts/bench --peer {g.peer}`) |"
            )
            continue
        try:
            value = figure_of(runs, g.benchmark, g.figure)
            if g.goal is None:
                lines.append(f"| {g.workload} | {show(value, g.unit)} | — | — | reported | — |")
                continue
            limit = g.goal if g.is_limit else figure_of(runs, g.reference, g.figure)
        except InputError as e:
            problems.append(f"{g.where}: {e}")
            unmeasured.append((g, str(e)))
            lines.append(f"| {g.workload} | — | — | — | {goal_text(g)} | not measured |")
            continue
        ratio = value / limit if limit > 0 else None
        if g.is_limit:
            met = value >= g.goal if g.at_least else value <= g.goal
        elif g.equal:
            met = ratio is not None and abs(ratio - g.goal) <= EQUAL_TOLERANCE * g.goal
        else:
            met = ratio is not None and (ratio >= g.goal if g.at_least else ratio <= g.goal)
        ratio_text = "—" if ratio is None else f"{ratio:.2f}×" if ratio >= 0.1 else f"{ratio:.2g}×"
        shown = ratio_text if not g.is_limit else show(value, g.unit)
        judged += 1
        if not met:
            missed.append((g, shown))
        lines.append(
            f"| {g.workload} | {show(value, g.unit)} | {show(limit, g.unit)} | {ratio_text} "
            f"| {goal_text(g)} | {'yes' if met else '**no**'} |"
        )
    return lines, summary(goals, judged, missed, unmeasured, unrun), problems


def summary(goals, judged, missed, unmeasured, unrun):
    """Plain words after the table: how many goals were met, and which were not."""
    total = sum(1 for g in goals if g.goal is not None)
    lines = [f"Goals met: {judged - len(missed)} of the {judged} measured ({total} goals in all)."]
    if missed:
        lines.append("")
        lines.append("Goals missed:")
        lines += [f"- {g.workload}: {shown}, goal {goal_text(g)}" for g, shown in missed]
    if unmeasured:
        lines.append("")
        lines.append("Not measured (the run is incomplete):")
        lines += [f"- {g.workload}: {why}" for g, why in unmeasured]
    if unrun:
        lines.append("")
        peers = sorted({g.peer for g in unrun})
        lines.append(
            f"Not run: {len(unrun)} rows of the peer engines ({', '.join(peers)}); "
            f"`scripts/bench --peer {peers[0]}` runs them."
        )
    return lines


def machine(contexts):
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    memory = "unknown memory"
    try:
        with open("/proc/meminfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("MemTotal:"):
                    memory = f"{int(line.split()[1]) / 2**20:.1f} GiB memory"
                    break
    except OSError:
        pass
    lines = [
        f"- Machine: {len(os.sched_getaffinity(0))} cores (nproc), {model}, {memory}, "
        f"{platform.system()} {platform.release()}"
    ]
    context = contexts[0] if contexts else {}
    caches = ", ".join(
        f"L{c['level']} {c['type'].lower()} {c['size'] // 1024} KiB"
        + (f" (shared by {c['num_sharing']} cores)" if c.get("num_sharing", 0) > 1 else "")
        for c in context.get("caches", [])
    )
    if caches:
        lines.append(f"- Caches: {caches}")
    loads = context.get("load_avg")
    if loads:
        lines.append(f"- Load average when the run began: {', '.join(f'{x:.2f}' for x in loads)}")
    build = context.get("library_build_type")
    if build:
        lines.append(f"- Google Benchmark library build: {build}")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("goals", help="the goals file (bench/goals.tsv)")
    parser.add_argument("results", nargs="+", help="Google Benchmark JSON files")
    parser.add_argument("--run", default="", help="a line that describes the run")
    parser.add_argument(
        "--peer", action="append", default=[], help="a peer engine whose results are given"
    )
    args = parser.parse_args()
    try:
        goals = read_goals(args.goals)
        runs, contexts = read_results(args.results)
    except (InputError, OSError) as e:
        print(f"bench: {e}", file=sys.stderr)
        return 1
    lines, words, problems = table(goals, runs, args.peer)
    print("# carcrash benchmarks\n")
    print(f"- Date: {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}")
    if args.run:
        print(f"- Run: {args.run}")
    print("\n".join(machine(contexts)))
    print()
    print("\n".join(lines))
    print()
    print("\n".join(words))
    for problem in problems:
        print(f"bench: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
