#!/usr/bin/env python3
"""CPU per level frame of the game against a bare love scene, as whole processes.

Runs, alternately, the game headless on level 1 (a fresh data folder, so a first start)
and love on bench/love_frame, each for FRAMES frames and for one frame; the cost of a
frame is the difference over FRAMES - 1. Prints every pair, the medians and their ratio.
Skips the comparison when love is not installed.

  bench/love_frame/compare.py [--kelvra BIN] [--frames N] [--pairs N]
                              [--journal-against OLD_BIN]

With --journal-against it also plays the recorded solutions with a fixed seed and clock
under both binaries and checks that the SDK journals are byte-identical.
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIXED = ["--seed", "7", "--clock", "2026-01-01T00:00:00Z", "--log-level", "error"]


def cpu_seconds(cmd):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(cmd, cwd=ROOT, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def game(binary, frames):
    data = tempfile.mkdtemp(prefix="kelvra-frame-")
    try:
        return cpu_seconds([binary, "--headless", "--frames", str(frames), "--data-dir", data] + FIXED)
    finally:
        shutil.rmtree(data, ignore_errors=True)


def love(frames):
    return cpu_seconds(["love", os.path.join("bench", "love_frame"), str(frames)])


def journal(binary):
    data = tempfile.mkdtemp(prefix="kelvra-journal-")
    try:
        subprocess.run([binary, "--headless", "--frames", "12000", "--ads", "fill", "--sdk-journal", "--solutions",
                        os.path.join("tests", "e2e", "solutions"), "--data-dir", data] + FIXED,
                       cwd=ROOT, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(os.path.join(data, "sdk-journal.jsonl"), "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kelvra", default=os.path.join(ROOT, "build", "dev", "app", "kelvra"))
    parser.add_argument("--frames", type=int, default=6000)
    parser.add_argument("--pairs", type=int, default=5)
    parser.add_argument("--journal-against")
    args = parser.parse_args()

    status = 0
    if args.journal_against:
        same = journal(args.kelvra) == journal(args.journal_against)
        print("play-through journal:", "identical" if same else "DIFFERENT")
        status = 0 if same else 1

    if shutil.which("love") is None:
        print("love is not installed: comparison skipped")
        return status
    ours, theirs = [], []
    per_frame = lambda run: (run(args.frames) - run(1)) / (args.frames - 1) * 1e6
    for _ in range(args.pairs):
        ours.append(per_frame(lambda n: game(args.kelvra, n)))
        theirs.append(per_frame(love))
    print("kelvra us/frame:", " ".join("%.1f" % x for x in ours), " median %.1f" % statistics.median(ours))
    print("love   us/frame:", " ".join("%.1f" % x for x in theirs), " median %.1f" % statistics.median(theirs))
    print("ratio %.2f" % (statistics.median(ours) / statistics.median(theirs)))
    return status


if __name__ == "__main__":
    sys.exit(main())
