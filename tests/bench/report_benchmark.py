"""report_benchmark.py - how long kelora-report takes over many result files.

Makes N result files (2000 by default) with kelora-sim: every seed its own
answer pattern with some 10 % wrong answers, one in ten ended early, one in
ten with a second examination after the first. Then it times, over the same
folder of files:

- cat of every file to /dev/null: the cost of reading the bytes at all, the
  limit that no reader can beat;
- kelora-report writing the summary and the trials tables;
- the same with an SVG learning curve per examination (--plots).

Each command runs R times (5 by default); the table shows the fastest and
the median wall time and the ratio of the median to cat's. It measures, it
does not pass or fail on figures. The files are made once and kept in
WORK/files (made again when their number or the simulator changes).

Run: scripts/report-benchmark [--files N] [--repeat R]
     python3 tests/bench/report_benchmark.py --sim PATH --report PATH
             --work DIR [--files N] [--repeat R]
Python 3 standard library.
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import time


def make_files(sim, folder, count):
    """Writes count result files named Kelora_B0001 ... into folder."""
    stamp = os.path.join(folder, ".made-by")
    want = f"{count} {os.path.getmtime(sim)}\n"
    if os.path.exists(stamp) and open(stamp).read() == want:
        return
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    rng = random.Random(15)
    for k in range(1, count + 1):
        path = os.path.join(folder, f"Kelora_B{k:04d}")
        examinations = 2 if k % 10 == 0 else 1
        for e in range(examinations):
            answers = "".join("w" if rng.random() < 0.1 else "c"
                              for _ in range(160))
            args = [sim, "--seed", str(rng.randrange(65536)),
                    "--answers", answers,
                    "--participant", f"B{k:04d}", "--experimenter", "Bench",
                    "--date", f"2024-06-{1 + k % 28:02d}T{9 + e:02d}:00:00",
                    "--rt", str(rng.randrange(300, 1500)), "--out", path]
            if k % 10 == 5 and e == 0:
                args += ["--stop-after", str(rng.randrange(1, 100))]
            subprocess.run(args, check=True)
    with open(stamp, "w") as f:
        f.write(want)


def timed(command, repeat):
    """Wall times of repeat runs of command, output discarded."""
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        subprocess.run(command, check=False, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sim", required=True)
    parser.add_argument("--report", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--files", type=int, default=2000)
    parser.add_argument("--repeat", type=int, default=5)
    options = parser.parse_args()

    folder = os.path.join(options.work, "files")
    out = os.path.join(options.work, "out")
    make_files(options.sim, folder, options.files)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    paths = sorted(os.path.join(folder, name) for name in os.listdir(folder)
                   if name.startswith("Kelora_"))
    size = sum(os.path.getsize(p) for p in paths)

    # Every command once before timing, so that all start from a warm cache;
    # the report's exit status says whether it read every file.
    tables = [options.report, "--summary", os.path.join(out, "summary.csv"),
              "--trials", os.path.join(out, "trials.csv"), folder]
    plots = tables[:-1] + ["--plots", os.path.join(out, "plots"), folder]
    status = subprocess.run(plots, stderr=subprocess.PIPE, text=True)
    if status.returncode != 0:
        sys.exit(f"kelora-report failed ({status.returncode}):\n"
                 f"{status.stderr[:2000]}")
    rows = sum(1 for _ in open(os.path.join(out, "summary.csv"))) - 1
    trials = sum(1 for _ in open(os.path.join(out, "trials.csv"))) - 1

    runs = [("cat (the limit)", ["cat"] + paths),
            ("kelora-report, tables", tables),
            ("kelora-report, tables and plots", plots)]
    print(f"{len(paths)} result files, {size / 1e6:.1f} MB, {rows} "
          f"examinations, {trials} trials; {options.repeat} runs each")
    print(f"{'':34} {'fastest':>9} {'median':>9} {'x cat':>7}")
    limit = None
    for name, command in runs:
        times = timed(command, options.repeat)
        median = statistics.median(times)
        limit = limit or median
        print(f"{name:34} {min(times):8.3f}s {median:8.3f}s "
              f"{median / limit:7.1f}")


if __name__ == "__main__":
    main()
