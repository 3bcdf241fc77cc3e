#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Skyvarn beside its peers, measured in one run on the same generated files: OBJ loading against
tinyobjloader, fast_obj and rapidobj (on all cores, on two and on one), the peak memory per
triangle at one, four and ten million triangles, crease normals against assimp's smooth-normal
step, start-up against a trivial freeglut viewer, frame drawing against client vertex arrays, and
the model view's display list against immediate mode. Every pair is measured in
alternating rounds; the table gives the median, the spread (lowest to highest round) and the
ratio Skyvarn / peer of the medians, with the range of the per-round ratios. Run through
scripts/bench, which builds the probes and starts the X server."""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

CREASE_DEGREES = 25


class Pair:
    """One row: Skyvarn's and the peer's value per round, lower is better."""

    def __init__(self, measure, peer, unit, target=None):
        self.measure, self.peer, self.unit, self.target = measure, peer, unit, target
        self.ours, self.theirs = [], []

    def add(self, ours, theirs):
        self.ours.append(ours)
        self.theirs.append(theirs)

    def ratio(self):
        return statistics.median(self.ours) / statistics.median(self.theirs)

    def cells(self):
        ratios = [a / b for a, b in zip(self.ours, self.theirs)]
        ratio = self.ratio()
        verdict = getattr(self, "verdict", "")
        if self.target is not None:
            verdict = f"≤ {self.target:g}×: {'met' if ratio <= self.target else 'missed'}"
        return [f"{self.measure} — vs {self.peer}", spread(self.ours, self.unit),
                spread(self.theirs, self.unit),
                f"{ratio:.3f}× ({min(ratios):.3f}–{max(ratios):.3f})", verdict]


def show(value, unit):
    if unit == "s":
        if value >= 1:
            return f"{value:.2f} s"
        if value >= 1e-3:
            return f"{value * 1e3:.1f} ms"
        return f"{value * 1e6:.0f} µs"
    if unit == "ms":
        return f"{value:.2f} ms" if value < 10 else f"{value:.1f} ms"
    if unit == "B":
        return f"{value:.1f} B"
    return f"{value / 1024:.1f} MB"  # kibibytes in, megabytes of 1024 KiB out


def spread(values, unit):
    return (f"{show(statistics.median(values), unit)} "
            f"({show(min(values), unit)}–{show(max(values), unit)})")


def run_child(command, env=None, cwd=None, usage_out=None):
    """Runs a command to its end; returns its standard output and its peak resident KiB, and
    appends its whole resource usage to usage_out when given."""
    with tempfile.TemporaryFile() as out:
        child = subprocess.Popen(command, stdout=out, stderr=subprocess.PIPE, env=env, cwd=cwd)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        errors = child.stderr.read().decode(errors="replace")
        child.stderr.close()
        if child.returncode != 0:
            sys.exit(f"{' '.join(map(str, command))} failed ({child.returncode}): {errors}")
        if usage_out is not None:
            usage_out.append(usage)
        out.seek(0)
        return out.read().decode(), usage.ru_maxrss


# The loading peers: tinyobjloader (the first comparison), fast_obj (single-threaded, parse
# only) and rapidobj (multi-threaded, parse and triangulation). "peerProbe peers" names those
# built in.
LOAD_PEERS = {"tinyobj": "tinyobjloader", "fastobj": "fast_obj", "rapidobj": "rapidobj"}
TWO_CORES = ["taskset", "-c", "0,1"]
ONE_CORE = ["taskset", "-c", "0"]
# The model's memory per triangle, at one, four and ten million triangles.
BYTES_PER_TRIANGLE_TARGET = 80


def load_rounds(probe, path, loaders, rounds, prefix=()):
    """Per loader and round: (seconds, processor seconds, peak KiB, triangles); the loaders take
    turns in an order that rotates from round to round."""
    results = {loader: [] for loader in loaders}
    for r in range(rounds):
        order = loaders[r % len(loaders):] + loaders[:r % len(loaders)]
        for loader in order:
            out, peak = run_child(list(prefix) + [probe, "load", loader, path])
            seconds, processor, triangles = out.split()
            results[loader].append((float(seconds), float(processor), peak, int(triangles)))
    return results


def pair(measure, peer, unit, target, ours, theirs, k):
    row = Pair(measure, peer, unit, target)
    for a, b in zip(ours, theirs):
        row.add(a[k], b[k])
    return row


def measure_loading(probe, files, rounds, big_files):
    out, _ = run_child([probe, "peers"])
    peers = [p for p in out.split() if p in LOAD_PEERS]
    rows = []
    for path in files:
        label = path.name
        big = path in big_files
        results = load_rounds(probe, path, ["skyvarn"] + peers, rounds)
        ours = results["skyvarn"]
        for peer in peers:
            name = LOAD_PEERS[peer]
            target = {"tinyobj": 0.5, "rapidobj": 0.85 if big else None}.get(peer)
            rows.append(pair(f"Load {label}, wall time, all cores", name, "s", target, ours,
                             results[peer], 0))
        rows.append(pair(f"Load {label}, processor time, all threads", "tinyobjloader", "s", None,
                         ours, results["tinyobj"], 1))
        for peer in peers:
            rows.append(pair(f"Load {label}, peak memory", LOAD_PEERS[peer], "KiB",
                             1.0 if peer == "tinyobj" else None, ours, results[peer], 2))
        counts = {loader: results[loader][-1][3] for loader in results}
        if len(set(counts.values())) > 1:
            rows[-1].measure += f" [triangles: {counts}]"
        if big:
            few_peers = ["skyvarn"] + [p for p in peers if p != "tinyobj"]
            for cores, prefix, target in (("two cores", TWO_CORES, 1.0),
                                          ("one core", ONE_CORE, 1.4)):
                few = load_rounds(probe, path, few_peers, rounds, prefix)
                for peer in few:
                    if peer != "skyvarn":
                        rows.append(pair(f"Load {label}, wall time, {cores} "
                                         f"({' '.join(prefix)})", LOAD_PEERS[peer], "s",
                                         target if peer == "fastobj" else None,
                                         few["skyvarn"], few[peer], 0))
        print(f"  {label}: done", file=sys.stderr)
    return rows


def measure_memory(probe, files, rounds):
    """Peak memory of the loads of growing files, per triangle, beside fast_obj's: the model's
    lists grow linearly with the triangles, and the target is on the bytes per triangle."""
    out, _ = run_child([probe, "peers"])
    peer = "fastobj" if "fastobj" in out.split() else "tinyobj"
    rows = []
    loads = []
    for path in files:
        results = load_rounds(probe, path, ["skyvarn", peer], rounds)
        triangles = results["skyvarn"][0][3]
        loads.append((path, triangles, results))
        row = Pair(f"Peak memory per triangle, {path.name} ({triangles / 1e6:g}M triangles)",
                   LOAD_PEERS[peer], "B")
        for ours, theirs in zip(results["skyvarn"], results[peer]):
            row.add(ours[2] * 1024 / triangles, theirs[2] * 1024 / triangles)
        met = "met" if statistics.median(row.ours) <= BYTES_PER_TRIANGLE_TARGET else "missed"
        row.verdict = f"≤ {BYTES_PER_TRIANGLE_TARGET} B: {met}"
        rows.append(row)
    # What each further triangle costs, from the two largest files: the slope of the peaks,
    # without the few megabytes any process holds whatever it loads.
    if len(loads) >= 2:
        (small, small_count, a), (large, large_count, b) = loads[-2], loads[-1]
        row = Pair(f"Peak memory growth per triangle, {small.name} to {large.name}",
                   LOAD_PEERS[peer], "B")
        for k in range(min(len(a["skyvarn"]), len(b["skyvarn"]))):
            added = large_count - small_count
            row.add((b["skyvarn"][k][2] - a["skyvarn"][k][2]) * 1024 / added,
                    (b[peer][k][2] - a[peer][k][2]) * 1024 / added)
        rows.append(row)
    return rows


def measure_normals(probe, path, rounds):
    out, _ = run_child([probe, "normals", path, str(rounds)])
    times = {"plain": [], "weighted": [], "assimp": []}
    for line in out.splitlines():
        kind, seconds = line.split()
        times[kind].append(float(seconds))
    rows = []
    for kind in ("plain", "weighted"):
        row = Pair(f"Crease normals {CREASE_DEGREES}°, {kind}, {path.name}",
                   f"assimp smooth normals, {CREASE_DEGREES}°", "s", 0.05)
        for ours, theirs in zip(times[kind], times["assimp"]):
            row.add(ours, theirs)
        rows.append(row)
    return rows


def first_swap_ms(command, preload, cwd, stamp):
    """Milliseconds from starting the command to the return of its first buffer swap, and the
    processor milliseconds (user and system, all threads) the process used until it ended there."""
    env = dict(os.environ, LD_PRELOAD=str(preload), SKYVARN_FIRST_SWAP_FILE=str(stamp))
    stamp.unlink(missing_ok=True)
    usages = []
    start = time.monotonic_ns()
    run_child(command, env=env, cwd=cwd, usage_out=usages)
    processor = (usages[0].ru_utime + usages[0].ru_stime) * 1e3
    return (int(stamp.read_text()) - start) / 1e6, processor


def measure_startup(skyvarn, trivial, preload, assets, work, rounds):
    peer = "trivial freeglut viewer, same window and menus"
    row = Pair("Start-up to the first swapped frame, shipped scene", peer, "ms", 1.2)
    processor = Pair("Processor time until then, all threads", peer, "ms")
    stamp = work / "firstSwap"
    commands = {"skyvarn": [skyvarn], "trivial": [trivial]}
    for name in commands:  # warm the page cache and the X server
        first_swap_ms(commands[name], preload, assets, stamp)
    for r in range(rounds):
        result = {}
        for name in (["skyvarn", "trivial"] if r % 2 == 0 else ["trivial", "skyvarn"]):
            result[name] = first_swap_ms(commands[name], preload, assets, stamp)
        row.add(result["skyvarn"][0], result["trivial"][0])
        processor.add(result["skyvarn"][1], result["trivial"][1])
    return [row, processor]


def measure_frames(probe, assets, million, rounds, frames):
    out, _ = run_child([probe, assets, million, str(rounds), str(frames)])
    times = {}
    for line in out.splitlines():
        scene, way, ms = line.split()
        times.setdefault((scene, way), []).append(float(ms))
    rows = []
    for scene, label in (("scene", "shipped scene"),
                         ("million", "shipped scene, buildings.obj of 1M triangles")):
        row = Pair(f"Frame, {label}, immediate mode, 6 levels sent per draw",
                   "same triangles from vertex arrays, textures bound once", "ms")
        for ours, theirs in zip(times[(scene, "program")], times[(scene, "arrays")]):
            row.add(ours, theirs)
        rows.append(row)
    return rows


# The model view's rounds run on two cores of their own, apart from the loading rounds' 0 and 1.
MODEL_VIEW_CORES = ["taskset", "-c", "2,3"]
DRIVERS = (("llvmpipe", {}), ("GALLIUM_NOOP=1", {"GALLIUM_NOOP": "1"}))
# Mesa's no-op driver keeps the memory of every display list recorded until the program ends
# (about 1.3 GB for each recording of the million triangles), so it times fewer changes.
NOOP_CHANGES = 3


def measure_model_view(probe, assets, million, rounds, frames):
    """The model view with the 1M-triangle file: its display list against immediate mode, by
    wall clock on llvmpipe and by processor time with Mesa's no-op driver (the calls alone), and
    the first frame after a crease-angle change against 1.5 immediate frames plus the normals."""
    rows = []
    for driver, extra in DRIVERS:
        changes = rounds if not extra else min(rounds, NOOP_CHANGES)
        out, _ = run_child(MODEL_VIEW_CORES + [probe, assets, million, str(rounds), str(frames),
                                               str(changes)], env=dict(os.environ, **extra))
        times = {"list": [], "immediate": [], "change": []}
        for line in out.splitlines():
            way, *values = line.split()
            times[way].append([float(v) for v in values])
        if driver == "llvmpipe":
            row = Pair("Model view frame, 1M triangles, llvmpipe: display list", "immediate mode",
                       "ms", 0.8)
            column = 0
        else:
            row = Pair("Model view frame, 1M triangles, GALLIUM_NOOP=1, processor time: display "
                       "list (target ≤ 1 ms)", "immediate mode", "ms")
            column = 1
        for ours, theirs in zip(times["list"], times["immediate"]):
            row.add(ours[column], theirs[column])
        rows.append(row)
        change = Pair(f"Crease angle changed, normals and first frame, {driver}",
                      "normals and 1.5 immediate-mode frames", "ms", 1.0)
        recording = int(statistics.median(c[3] for c in times["change"]))
        rest = Pair(f"The {recording} frames after it that record the rest, {driver}",
                    f"{recording} immediate-mode frames", "ms")
        for normals, first, immediate, count, recording in times["change"]:
            change.add(normals + first, normals + 1.5 * immediate)
            rest.add(recording, count * immediate)
        rows += [change, rest]
    return rows


def print_table(rows):
    header = ["Measure", "Skyvarn", "Peer", "Ratio", "Target"]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in rows:
        print("| " + " | ".join(row.cells()) + " |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", type=Path, required=True, help="the bench build directory")
    parser.add_argument("--assets", type=Path, required=True)
    parser.add_argument("--samples", type=Path, help="folder of real-world OBJ files")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--frames", type=int, default=9, help="frames per drawing round")
    parser.add_argument("--loading-only", action="store_true",
                        help="measure the loading rows only")
    parser.add_argument("--model-view-only", action="store_true",
                        help="measure the model view's rows only")
    args = parser.parse_args()

    peers = args.build / "bench" / "peers"
    probe, frame_probe = peers / "peerProbe", peers / "frameProbe"
    model_view_probe = peers / "modelViewProbe"
    skyvarn = (args.build / "src" / "app" / "skyvarn").resolve()
    with tempfile.TemporaryDirectory(prefix="skyvarn-bench-") as work_name:
        work = Path(work_name)
        run_child([probe, "generate", work])
        million = work / "million.obj"
        if args.model_view_only:
            print("Model view ...", file=sys.stderr)
            print_summary(args, measure_model_view(model_view_probe, args.assets, million,
                                                   args.rounds, args.frames))
            return
        files = [million, work / "millionQuads.obj"]
        if args.samples and args.samples.is_dir():
            files += sorted(args.samples.glob("*.obj"))
        else:
            print(f"note: no sample folder {args.samples}; its rows are left out", file=sys.stderr)
        print("Loading ...", file=sys.stderr)
        rows = measure_loading(probe, files, args.rounds, files[:2])
        print("Memory at 1, 4 and 10 million triangles ...", file=sys.stderr)
        run_child([probe, "generate-large", work])
        rows += measure_memory(probe, [million, work / "million4.obj", work / "million10.obj"],
                               min(args.rounds, 3))
        if args.loading_only:
            print_summary(args, rows)
            return
        print("Crease normals ...", file=sys.stderr)
        rows += measure_normals(probe, million, args.rounds)
        print("Start-up ...", file=sys.stderr)
        # Start-ups are short and the most disturbed by other work: three times the rounds.
        rows += measure_startup(skyvarn, (peers / "trivialViewer").resolve(),
                                (peers / "libfirstSwap.so").resolve(), args.assets, work,
                                3 * args.rounds)
        print("Frame drawing ...", file=sys.stderr)
        rows += measure_frames(frame_probe, args.assets, million, args.rounds, args.frames)
        print("Model view ...", file=sys.stderr)
        rows += measure_model_view(model_view_probe, args.assets, million, args.rounds,
                                   args.frames)
    print_summary(args, rows)


def print_summary(args, rows):
    print()
    print(f"Medians of {args.rounds} alternating rounds ({3 * args.rounds} for start-up), "
          f"lowest–highest round in brackets; ratio = Skyvarn / peer.")
    print(f"Machine: {os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f} at the end.")
    print()
    print_table(rows)


if __name__ == "__main__":
    main()
