#!/usr/bin/env python3
"""Prints the benchmark table of scripts/bench from bench/goals.tsv and Google Benchmark JSON.

Each row of the goals compares one figure of a carcrash benchmark with the same figure of the
benchmark measured beside it (a ratio), or with a fixed limit, or only reports it. A full run has
repetitions, and the medians are compared; a smoke run has one short run of each benchmark.

The results are either the JSON files of one run, or one folder of JSON files for each of several
runs. With several runs, each row shows every run's ratio (or value), their median and their
spread (the largest less the smallest, over the median); a goal counts as met when the median of
the runs meets it, and the table says in how many of the runs it was met.

A reference written PEER:NAME is the figure NAME measured on a peer engine (scripts/bench
--peer PEER writes it in the same JSON form, under that name); when that peer's results are not
given, its rows say so instead of a figure. Every row of the goals is printed, and a list after
the table names the goals missed and the rows not measured.

The exit status is 1 when the goals file is malformed or when a benchmark that it names is
missing or failed, and 0 otherwise: whether a goal is met never changes it, since the figures
of shared machines are noisy.
"""

import argparse
import glob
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
        """The peer of the reference (or of the benchmark, for a figure that only a peer run
        measures, such as the web build's), or None. A benchmark's name may hold a colon too
        (iterations:10), so a peer is a plain lower-case word before it."""
        for text in (self.reference, self.benchmark):
            name = text.split(":", 1)[0]
            if ":" in text and name.isalpha() and name.islower():
                return name
        return None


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


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def meets(g, value, ratio):
    if g.is_limit:
        return value >= g.goal if g.at_least else value <= g.goal
    if ratio is None:
        return False
    if g.equal:
        return abs(ratio - g.goal) <= EQUAL_TOLERANCE * g.goal
    return ratio >= g.goal if g.at_least else ratio <= g.goal


def ratio_text(ratio):
    return "—" if ratio is None else f"{ratio:.2f}×" if ratio >= 0.1 else f"{ratio:.2g}×"


def spread_text(values):
    """The largest less the smallest, over the median."""
    middle = median(values)
    return f"{(max(values) - min(values)) / abs(middle):.0%}" if middle else "—"


def table(goals, runs_of_each, peers=()):
    """The table's lines, the summary's lines and the problems found, from the results of one
    run or more (one dictionary of runs by name each). Rows of peers not in `peers` are shown as
    not run, without a problem."""
    several = len(runs_of_each) > 1
    if several:
        numbers = " / ".join(str(i) for i in range(1, len(runs_of_each) + 1))
        lines = [
            "| Workload | carcrash | limit or peer | ratio or figure, runs "
            f"{numbers} | median | spread | goal | met |",
            "|---|---|---|---|---|---|---|---|",
        ]
        empty = "| — | — | — | — | — |"
    else:
        lines = [
            "| Workload | carcrash | limit or peer | ratio | goal | met |",
            "|---|---|---|---|---|---|",
        ]
        empty = "| — | — | — |"
    problems, missed, unmeasured, unrun, unsteady = [], [], [], [], []
    judged = 0
    for g in goals:
        if g.peer is not None and g.peer not in peers:
            unrun.append(g)
            lines.append(
                f"| {g.workload} {empty} {goal_text(g)} "
                f"| not run (needs `scripts/bench --peer {g.peer}`) |"
            )
            continue
        try:
            values = [figure_of(runs, g.benchmark, g.figure) for runs in runs_of_each]
            limits = (
                [g.goal] * len(values)
                if g.is_limit or g.goal is None
                else [figure_of(runs, g.reference, g.figure) for runs in runs_of_each]
            )
        except InputError as e:
            problems.append(f"{g.where}: {e}")
            unmeasured.append((g, str(e)))
            lines.append(f"| {g.workload} {empty} {goal_text(g)} | not measured |")
            continue
        value, limit = median(values), median(limits) if g.goal is not None else None
        if g.goal is None:
            if several:
                each = " / ".join(show(v, g.unit) for v in values)
                lines.append(
                    f"| {g.workload} | {show(value, g.unit)} | — | {each} "
                    f"| {show(value, g.unit)} | {spread_text(values)} | reported | — |"
                )
            else:
                lines.append(f"| {g.workload} | {show(value, g.unit)} | — | — | reported | — |")
            continue
        ratios = [v / l if l > 0 else None for v, l in zip(values, limits)]
        known = [r for r in ratios if r is not None]
        ratio = median(known) if len(known) == len(ratios) else None
        met = meets(g, value, ratio)
        met_in = sum(1 for v, r in zip(values, ratios) if meets(g, v, r))
        shown = ratio_text(ratio) if not g.is_limit else show(value, g.unit)
        judged += 1
        if not met:
            missed.append((g, shown))
        verdict = "yes" if met else "**no**"
        if several:
            if met and met_in < len(values):
                unsteady.append((g, met_in))
            verdict += f" ({met_in} of {len(values)} runs)"
            each = (
                " / ".join(show(v, g.unit) for v in values)
                if g.is_limit
                else " / ".join(ratio_text(r) for r in ratios)
            )
            judged_figures = values if g.is_limit else known
            lines.append(
                f"| {g.workload} | {show(value, g.unit)} | {show(limit, g.unit)} | {each} "
                f"| {shown} | {spread_text(judged_figures) if judged_figures else '—'} "
                f"| {goal_text(g)} | {verdict} |"
            )
        else:
            lines.append(
                f"| {g.workload} | {show(value, g.unit)} | {show(limit, g.unit)} "
                f"| {ratio_text(ratio)} | {goal_text(g)} | {verdict} |"
            )
    words = summary(goals, judged, missed, unmeasured, unrun, unsteady, len(runs_of_each))
    return lines, words, problems


def summary(goals, judged, missed, unmeasured, unrun, unsteady=(), run_count=1):
    """Plain words after the table: how many goals were met, and which were not."""
    total = sum(1 for g in goals if g.goal is not None)
    of_runs = f", by the median of {run_count} runs" if run_count > 1 else ""
    lines = [
        f"Goals met: {judged - len(missed)} of the {judged} measured ({total} goals in all)"
        f"{of_runs}."
    ]
    if unsteady:
        lines.append("")
        lines.append("Met by the median but not in every run:")
        lines += [f"- {g.workload}: met in {n} of {run_count} runs" for g, n in unsteady]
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
            f"Not run: {len(unrun)} rows of the peers ({', '.join(peers)}); "
            + " or ".join(f"`scripts/bench --peer {p}`" for p in peers)
            + " runs them."
        )
    return lines


def machine(contexts, loads_of_each=()):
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
    loads = [loads for loads in loads_of_each if loads]
    if len(loads) == 1:
        lines.append(f"- Load average when the run began: {', '.join(f'{x:.2f}' for x in loads[0])}")
    elif loads:
        each = "; ".join(
            f"run {i}: {', '.join(f'{x:.2f}' for x in run)}" for i, run in enumerate(loads, 1)
        )
        lines.append(f"- Load average when each run began: {each}")
    build = context.get("library_build_type")
    if build:
        lines.append(f"- Google Benchmark library build: {build}")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("goals", help="the goals file (bench/goals.tsv)")
    parser.add_argument(
        "results",
        nargs="+",
        help="the Google Benchmark JSON files of one run, or one folder of them for each run",
    )
    parser.add_argument("--run", default="", help="a line that describes the run")
    parser.add_argument(
        "--peer", action="append", default=[], help="a peer engine whose results are given"
    )
    args = parser.parse_args()
    try:
        goals = read_goals(args.goals)
        folders = [os.path.isdir(path) for path in args.results]
        if any(folders) and not all(folders):
            raise InputError("give the JSON files of one run, or one folder for each run")
        groups = (
            [sorted(glob.glob(os.path.join(path, "*.json"))) for path in args.results]
            if all(folders)
            else [args.results]
        )
        runs_of_each, contexts, loads_of_each = [], [], []
        for files in groups:
            if not files:
                raise InputError("a run's folder holds no JSON file")
            runs, context = read_results(files)
            runs_of_each.append(runs)
            contexts += context
            # The first benchmark program's start is the run's.
            loads_of_each.append(next((c["load_avg"] for c in context if "load_avg" in c), None))
    except (InputError, OSError) as e:
        print(f"bench: {e}", file=sys.stderr)
        return 1
    lines, words, problems = table(goals, runs_of_each, args.peer)
    print("# carcrash benchmarks\n")
    print(f"- Date: {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}")
    if args.run:
        print(f"- Run: {args.run}")
    print("\n".join(machine(contexts, loads_of_each)))
    print()
    print("\n".join(lines))
    print()
    print("\n".join(words))
    for problem in problems:
        print(f"bench: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
