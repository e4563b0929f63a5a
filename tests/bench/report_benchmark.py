"""report_benchmark.py - how long kelora-report takes over many result files.

Makes N result files (2000 by default) with kelora-sim: every seed its own
answer pattern with some 10 % wrong answers, one in ten ended early, one in
ten with a second examination after the first; and K times as many (K 3 by
default: 6000) in a second folder, the first N of them the same. Then it
times, over each folder of files:

- cat of every file to /dev/null: the cost of reading the bytes at all, the
  limit that no reader can beat;
- kelora-report writing the summary and the trials tables;
- the same with an SVG learning curve per examination (--plots);
- every output with a groups table of three groups (WORK/groups-N.csv):
  the summary, trials, phases, participants, group summary and tests
  tables, the learning curves, the group plots and the overview page, as a
  drop with a groups table writes them.

Each command runs R times (5 by default), kelora-report each time into an
emptied folder, as a drop writes into a new one; the tables show the
fastest and the median wall time and the ratio of the median to cat's.
Then the ratios of the medians: with plots, and with every output, against
the tables alone, for each folder; and the K-times folder against the
first, for each command (K for a program whose time grows in proportion to
the files). It measures, it does not pass or fail on figures. The files are made once and
kept in WORK/files-N (made again when the simulator changes).

Run: scripts/report-benchmark [--files N] [--scale K] [--repeat R]
     python3 tests/bench/report_benchmark.py --sim PATH --report PATH
             --work DIR [--files N] [--scale K] [--repeat R]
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


def fresh(folder):
    """Empties folder, so that a run writes new files, as a drop does into
    a folder of its own: written over, thousands of files cost the file
    system far more (ext4 writes a file's old data out before it is cut to
    be written anew)."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)


def timed(command, repeat, out=None):
    """Wall times of repeat runs of command, output discarded; each into an
    empty folder out (not timed) when one is given."""
    times = []
    for _ in range(repeat):
        if out is not None:
            fresh(out)
        start = time.perf_counter()
        subprocess.run(command, check=False, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return times


RUNS = ("cat (the limit)", "kelora-report, tables",
        "kelora-report, tables and plots", "kelora-report, every output")


def write_groups(path, count):
    """A groups table of the participants B0001 ... in three groups, one
    in twenty without a group, with an age column."""
    names = ("control", "patient", "sibling")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("participant,group,age\r\n")
        for k in range(1, count + 1):
            group = "" if k % 20 == 7 else names[k % 3]
            f.write(f"B{k:04d},{group},{20 + k % 50}\r\n")


def measure(options, count):
    """Times the commands over count files; prints their table and
    returns their median times in the order of RUNS."""
    folder = os.path.join(options.work, f"files-{count}")
    out = os.path.join(options.work, "out")
    make_files(options.sim, folder, count)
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
    groups = os.path.join(options.work, f"groups-{count}.csv")
    write_groups(groups, count)
    everything = plots[:-1] + [
        "--phases", os.path.join(out, "phases.csv"),
        "--groups", groups, "--group-by", "group",
        "--participants", os.path.join(out, "participants.csv"),
        "--group-summary", os.path.join(out, "groups_summary.csv"),
        "--tests", os.path.join(out, "tests.csv"),
        "--group-plots", os.path.join(out, "group-plots"),
        "--html", os.path.join(out, "overview.html"), folder]
    for command in (plots, everything):
        status = subprocess.run(command, stderr=subprocess.PIPE, text=True)
        if status.returncode != 0:
            sys.exit(f"kelora-report failed ({status.returncode}):\n"
                     f"{status.stderr[:2000]}")
    rows = sum(1 for _ in open(os.path.join(out, "summary.csv"))) - 1
    trials = sum(1 for _ in open(os.path.join(out, "trials.csv"))) - 1

    print(f"{len(paths)} result files, {size / 1e6:.1f} MB, {rows} "
          f"examinations, {trials} trials; {options.repeat} runs each")
    print(f"{'':34} {'fastest':>9} {'median':>9} {'x cat':>7}")
    medians = []
    for name, command in zip(RUNS,
                             (["cat"] + paths, tables, plots, everything)):
        times = timed(command, options.repeat,
                      None if command[0] == "cat" else out)
        medians.append(statistics.median(times))
        print(f"{name:34} {min(times):8.3f}s {medians[-1]:8.3f}s "
              f"{medians[-1] / medians[0]:7.1f}")
    print()
    return medians


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sim", required=True)
    parser.add_argument("--report", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--files", type=int, default=2000)
    parser.add_argument("--scale", type=int, default=3)
    parser.add_argument("--repeat", type=int, default=5)
    options = parser.parse_args()

    counts = (options.files, options.files * options.scale)
    medians = [measure(options, count) for count in counts]
    print("with plots, and with every output, / tables alone (medians):")
    print(f"  {'':12} {'plots':>8} {'every':>8}")
    for count, (_, tables, plots, everything) in zip(counts, medians):
        print(f"  {count:6} files {plots / tables:8.2f} "
              f"{everything / tables:8.2f}")
    print(f"{counts[1]} files / {counts[0]} files (medians):")
    for k, name in enumerate(RUNS):
        print(f"  {name:32} {medians[1][k] / medians[0][k]:8.2f}")


if __name__ == "__main__":
    main()
