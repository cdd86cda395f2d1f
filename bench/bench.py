#!/usr/bin/env python3
"""Prints datacard's start-up cost and the time and peak memory of the inputs
that stress its two reads, beside the reference figures they are judged by.

    python3 bench/bench.py [MiB]     (default 256)

Goals: start-up instructions at most 1.15 times an empty main's; each large
shape at most 1.5 times the time the C library's scanf(" ") takes to skip the
same number of blanks; each shape's peak memory within 1 MiB of a two-line run.
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench")
DATACARD = os.path.join(BUILD, "datacard")
EMPTY_MAIN = os.path.join(BUILD, "bench", "bench_empty_main")
SCANF_SKIP = os.path.join(BUILD, "bench", "bench_scanf_skip")
PEAK_RSS = os.path.join(BUILD, "bench", "bench_peak_rss")
RUNS = 5
CHUNK = 1 << 20


def build():
    for cmd in (["cmake", "--preset", "bench"], ["cmake", "--build", "--preset", "bench"]):
        subprocess.run(cmd, cwd=ROOT, check=True, stdout=subprocess.DEVNULL)


def write_input(path, head, fill, count, tail):
    with open(path, "wb") as f:
        f.write(head)
        block = fill * CHUNK
        left = count
        while left:
            n = min(left, CHUNK)
            f.write(block[:n])
            left -= n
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
    mib = int(sys.argv[1]) if len(sys.argv) > 1 else 256
    size = mib << 20
    build()

    with tempfile.TemporaryDirectory(prefix="datacard-bench-") as tmp:
        typical = os.path.join(tmp, "typical")
        write_input(typical, b"7\nAnn\n", b"", 0, b"")

        base_ins = instructions(EMPTY_MAIN, typical)
        card_ins = instructions(DATACARD, typical)
        print("start-up, instructions for a two-line run (callgrind):")
        print(f"  empty main              {base_ins:>12,}")
        print(f"  datacard                {card_ins:>12,}   ratio {card_ins / base_ins:.3f}"
              "   (goal <= 1.15)")

        shapes = [
            (f"{mib} MiB of blanks before the number", "blanks", b"", b" ", size, b"7 Ann\n"),
            (f"{mib} MiB of digits at the number prompt", "digits", b"", b"9", size, b"\n"),
            (f"one {mib} MiB word as the name", "word", b"7\n", b"w", size, b"\n"),
        ]
        for _, file, head, fill, count, tail in shapes:
            write_input(os.path.join(tmp, file), head, fill, count, tail)

        ref_time, ref_peak = measure(SCANF_SKIP, os.path.join(tmp, "blanks"))
        base_time, base_peak = measure(DATACARD, typical)
        print()
        print(f"reference: scanf(\" \") skipping {mib} MiB of blanks: "
              f"{ref_time:.3f} s, peak {ref_peak / 1024:.2f} MiB")
        print(f"datacard, two-line input: {base_time:.4f} s, peak {base_peak / 1024:.2f} MiB")
        print()
        print(f"{'shape':<42}{'time':>9}{'x ref':>8}{'peak MiB':>10}{'+ MiB':>8}")
        for label, file, *_ in shapes:
            t, peak = measure(DATACARD, os.path.join(tmp, file))
            print(f"{label:<42}{t:>8.3f}s{t / ref_time:>8.2f}{peak / 1024:>10.2f}"
                  f"{(peak - base_peak) / 1024:>8.2f}")
        print("goals: x ref <= 1.50, + MiB <= 1.00")


if __name__ == "__main__":
    main()
