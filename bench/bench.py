#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Measures datacard's start-up cost and the time and peak memory of the inputs
that stress its two reads, beside the reference figures they are judged by,
and says for each goal whether it is met.

Goals: start-up instructions at most 1.16 times an empty main's; the program
of the Linux archive, static on musl, starting in at most a tenth of the
instructions of the dynamic build; each large shape at most 1.5 times the
time the C library's scanf(" ") takes to skip the same number of blanks; each
shape's peak memory within 1 MiB of a two-line run.

It builds the bench preset and the program of the package-linux-x86_64 preset
first, needs valgrind, and writes its inputs, about three times SIZE in all,
to a temporary folder that it removes at the end.
Exit status: 0 when every goal is met, 1 when one is not, 2 on a usage error.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench")
DATACARD = os.path.join(BUILD, "datacard")
EMPTY_MAIN = os.path.join(BUILD, "bench", "bench_empty_main")
SCANF_SKIP = os.path.join(BUILD, "bench", "bench_scanf_skip")
PEAK_RSS = os.path.join(BUILD, "bench", "bench_peak_rss")
STATIC = "package-linux-x86_64"
STATIC_DATACARD = os.path.join(ROOT, "build", STATIC, "datacard")
RUNS = 5
CHUNK = 1 << 20

# Times an empty main's instructions. Ignoring the file-size signal, so that
# a limit is a write error, costs some hundreds of them through the
# dynamic loader's first binding of the call.
STARTUP_GOAL = 1.16
STATIC_GOAL = 0.10   # times the dynamic build's start-up instructions
TIME_GOAL = 1.50     # times the reference's time
MEMORY_GOAL = 1.00   # MiB above a two-line run's peak


def progress(text):
    print(f"... {text}", file=sys.stderr, flush=True)


def parse_arguments():
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("size", nargs="?", type=int, default=256, metavar="SIZE",
                        help="size of each large input in MiB (default 256)")
    args = parser.parse_args()
    if args.size < 1:
        parser.error("SIZE must be a whole number of MiB, 1 or more")
    return args


def build():
    progress(f"building the bench preset and the program of the {STATIC} preset")
    for cmd in (["cmake", "--preset", "bench"], ["cmake", "--build", "--preset", "bench"],
                ["cmake", "--preset", STATIC],
                ["cmake", "--build", "--preset", STATIC, "--target", "datacard"]):
        subprocess.run(cmd, cwd=ROOT, check=True, stdout=subprocess.DEVNULL)


def write_input(path, head, fill, count, tail):
    with open(path, "wb") as f:
        f.write(head)
        block = fill * CHUNK
        for start in range(0, count, CHUNK):
            f.write(block[:count - start])
        f.write(tail)


def instructions(program, input_path):
    with open(input_path, "rb") as stdin:
        done = subprocess.run(
            ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", program],
            stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
    found = re.search(rb"Collected\s*:\s*(\d+)", done.stderr)
    if not found:
        sys.exit("callgrind printed no instruction count:\n" + done.stderr.decode())
    return int(found.group(1))


def measure(program, input_path):
    """Best wall time and largest peak resident set (KiB) over RUNS runs."""
    best, peak = float("inf"), 0
    for _ in range(RUNS):
        with open(input_path, "rb") as stdin:
            # The program's output goes to /dev/null; the launcher's figures
            # come back on its standard error, which the program does not use.
            done = subprocess.run([PEAK_RSS, program], stdin=stdin, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE)
        if done.returncode != 0:
            sys.exit(f"{program} exited with {done.returncode}: {done.stderr.decode()}")
        seconds, kib = done.stderr.split()
        best = min(best, float(seconds))
        peak = max(peak, int(kib))
    return best, peak


def main():
    args = parse_arguments()
    mib = args.size
    size = mib << 20
    if shutil.which("valgrind") is None:
        sys.exit("bench.py needs valgrind (Debian: valgrind) for the start-up count")
    build()

    # Three inputs of SIZE each, plus a few bytes.
    need = 3 * size + (1 << 20)
    tmp_root = tempfile.gettempdir()
    free = shutil.disk_usage(tmp_root).free
    progress(f"the inputs need {need / (1 << 20):,.0f} MiB in {tmp_root} "
             f"({free / (1 << 20):,.0f} MiB free); removed at the end")
    if free < need:
        sys.exit(f"not enough free space in {tmp_root}: choose a smaller SIZE or set TMPDIR")

    goals = []  # (what, figure, met)
    with tempfile.TemporaryDirectory(prefix="datacard-bench-") as tmp:
        typical = os.path.join(tmp, "typical")
        write_input(typical, b"7\nAnn\n", b"", 0, b"")

        progress("counting start-up instructions under callgrind")
        base_ins = instructions(EMPTY_MAIN, typical)
        card_ins = instructions(DATACARD, typical)
        static_ins = instructions(STATIC_DATACARD, typical)
        ratio = card_ins / base_ins
        static_ratio = static_ins / card_ins
        print("start-up, instructions for a two-line run (callgrind):")
        print(f"  empty main              {base_ins:>12,}")
        print(f"  datacard, dynamic       {card_ins:>12,}   ratio {ratio:.3f}"
              f"   (goal <= {STARTUP_GOAL:.2f})")
        print(f"  datacard, the archive's {static_ins:>12,}   ratio {static_ratio:.3f}"
              f" of the dynamic build   (goal <= {STATIC_GOAL:.2f})")
        goals.append((f"start-up instructions <= {STARTUP_GOAL:.2f} x an empty main's",
                      f"{ratio:.3f}", ratio <= STARTUP_GOAL))
        goals.append((f"archive's start-up <= {STATIC_GOAL:.2f} x the dynamic build's instructions",
                      f"{static_ratio:.3f}", static_ratio <= STATIC_GOAL))

        shapes = [
            (f"{mib} MiB of blanks before the number", "blanks", b"", b" ", size, b"7 Ann\n"),
            (f"{mib} MiB of digits at the number prompt", "digits", b"", b"9", size, b"\n"),
            (f"one {mib} MiB word as the name", "word", b"7\n", b"w", size, b"\n"),
        ]
        for label, file, head, fill, count, tail in shapes:
            progress(f"writing {label}")
            write_input(os.path.join(tmp, file), head, fill, count, tail)

        progress(f"timing the reference and a two-line run, best of {RUNS}")
        ref_time, ref_peak = measure(SCANF_SKIP, os.path.join(tmp, "blanks"))
        base_time, base_peak = measure(DATACARD, typical)
        print()
        print(f"reference: scanf(\" \") skipping {mib} MiB of blanks: "
              f"{ref_time:.3f} s, peak {ref_peak / 1024:.2f} MiB")
        print(f"datacard, two-line input: {base_time:.4f} s, peak {base_peak / 1024:.2f} MiB")

        rows = []
        for label, file, *_ in shapes:
            progress(f"timing {label}, best of {RUNS}")
            t, peak = measure(DATACARD, os.path.join(tmp, file))
            extra = (peak - base_peak) / 1024
            rows.append((label, t, peak, extra))
            goals.append((f"{label}: time <= {TIME_GOAL:.2f} x ref", f"{t / ref_time:.2f}",
                          t / ref_time <= TIME_GOAL))
            goals.append((f"{label}: peak <= +{MEMORY_GOAL:.2f} MiB", f"{extra:+.2f}",
                          extra <= MEMORY_GOAL))
        print()
        print(f"{'shape':<42}{'time':>9}{'x ref':>8}{'peak MiB':>10}{'+ MiB':>8}")
        for label, t, peak, extra in rows:
            print(f"{label:<42}{t:>8.3f}s{t / ref_time:>8.2f}{peak / 1024:>10.2f}{extra:>8.2f}")

    print()
    print("goals:")
    for what, figure, met in goals:
        print(f"  {'met' if met else 'not met':<8} {figure:>7}  {what}")
    return 0 if all(met for *_, met in goals) else 1


if __name__ == "__main__":
    sys.exit(main())
