#!/usr/bin/env python3
"""kelora-report's --tests against R's wilcox.test, kruskal.test and
p.adjust("holm"), and its --participants against a choice of each
participant's first completed examination made here with pandas from
--summary.

Each study is made with kelora-sim: result files of participants in two or
three groups, some with an examination ended early, a second completed
one (begun earlier or later, in the same file or another), or none
completed; a groups table. The studies hold:
- two groups under 50, with ties (the ratios) and without (the times);
- two groups over 50 (the normal approximation without ties);
- three groups, one of them of a single participant;
- three groups, over 50 and under;
- two groups, and three, whose every participant answered alike: every
  ratio tied, where R's p (and H) is NaN.
R reads kelora-report's participants table (as a user would) and computes
every row; each figure must equal R's to 5 significant digits (the table
writes 6), the medians the group summary's exactly and R's type 7 within
the rounding of the table's values.

Exit status 77 (skipped) when Rscript is not installed; pandas is the
system's (python3-pandas), as in groups_numbers.py."""

import argparse
import csv
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

SYSTEM_PYTHON = "/usr/bin/python3"

try:
    import pandas
except ImportError:
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) \
            and os.path.exists(SYSTEM_PYTHON):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, "-B", *sys.argv])
    print("pandas is not installed: skipped")
    sys.exit(77)

MEASURES = ["nat", "aler", "rer", "ger", "acq_rt_mean", "ret_rt_mean",
            "gen_rt_mean"]
DECIMALS = {"nat": 2, "aler": 4, "rer": 4, "ger": 4, "acq_rt_mean": 1,
            "ret_rt_mean": 1, "gen_rt_mean": 1}

# R computes each row from the participants table as the tests' columns.
R_CODE = r'''
args <- commandArgs(TRUE)
p <- read.csv(args[1], check.names = FALSE, stringsAsFactors = FALSE,
              colClasses = c(participant = "character", group = "character"))
g <- read.csv(args[2], check.names = FALSE, stringsAsFactors = FALSE,
              colClasses = "character")
levels <- unique(g$group[g$group != ""])
measures <- c("nat", "aler", "rer", "ger", "acq_rt_mean", "ret_rt_mean",
              "gen_rt_mean")
out <- data.frame()
row <- function(measure, comparison, test, n1, n2, statistic, df, p,
                effect, effect_name, median1, median2)
  data.frame(measure = measure, comparison = comparison, test = test,
             n1 = n1, n2 = n2, statistic = statistic, df = df, p = p,
             p_holm = NA_real_, effect = effect, effect_name = effect_name,
             median1 = median1, median2 = median2, stringsAsFactors = FALSE)
pair <- function(m, x, y, a, b) {
  exact <- length(x) < 50 && length(y) < 50 &&
    length(unique(c(x, y))) == length(c(x, y))
  r <- suppressWarnings(wilcox.test(x, y))
  w <- unname(r$statistic)
  row(m, paste(a, "vs", b),
      paste("Wilcoxon rank-sum", if (exact) "exact" else "normal"),
      length(x), length(y), w, NA, r$p.value,
      1 - 2 * w / (length(x) * length(y)), "rank-biserial r",
      median(x), median(y))
}
overall <- c()
for (m in measures) {
  v <- lapply(levels, function(l) { x <- p[[m]][p$group == l]; x[!is.na(x)] })
  overall <- c(overall, nrow(out) + 1)
  if (length(levels) == 2) {
    out <- rbind(out, pair(m, v[[1]], v[[2]], levels[1], levels[2]))
    next
  }
  r <- suppressWarnings(kruskal.test(v))
  n <- sum(lengths(v))
  h <- unname(r$statistic)
  out <- rbind(out, row(m, "all", "Kruskal-Wallis", n, NA, h,
                        length(levels) - 1, r$p.value, h / (n - 1),
                        "epsilon squared", NA, NA))
  first <- nrow(out) + 1
  for (a in 1:(length(levels) - 1)) for (b in (a + 1):length(levels))
    out <- rbind(out, pair(m, v[[a]], v[[b]], levels[a], levels[b]))
  k <- first:nrow(out)
  out$p_holm[k] <- p.adjust(out$p[k], "holm")
}
out$p_holm[overall[1:4]] <- p.adjust(out$p[overall[1:4]], "holm")
out$p_holm[overall[5:7]] <- p.adjust(out$p[overall[5:7]], "holm")
write.csv(out, args[3], row.names = FALSE, na = "")
'''


def simulate(sim, folder, name, rng, wrong, rt, date, stop_after=None,
             answers=None):
    """Appends one examination of participant name to folder/Kelora_name."""
    if answers is None:
        answers = "".join("w" if rng.random() < wrong else "c"
                          for _ in range(200))
    command = [sim, "--seed", str(rng.randrange(65536)), "--answers", answers,
               "--participant", name, "--experimenter", "R",
               "--date", date, "--rt", str(rt),
               "--out", os.path.join(folder, "Kelora_" + name)]
    if stop_after is not None:
        command += ["--stop-after", str(stop_after)]
    subprocess.run(command, check=True)


def make_study(sim, folder, sizes, seed, alike=False):
    """Result files of participants in groups of the given sizes and the
    groups table; participant 4 of the first group has a second completed
    examination begun earlier but written later, participant 5 one
    begun later; participant 6 an examination ended early first; one more
    participant has none completed (in the table, counted in no test)."""
    rng = random.Random(seed)
    os.makedirs(folder)
    rows = []
    times = rng.sample(range(300, 3000), sum(sizes) + 5)
    number = 0
    for g, size in enumerate(sizes):
        group = "ABC"[g] + ("" if g else " control")
        for k in range(size):
            number += 1
            name = "S%03d" % number
            rows.append((name, group, str(20 + number % 40)))
            wrong = 0.05 + 0.08 * g + rng.random() * 0.1
            answers = "c" * 200 if alike else None
            rt = 800 if alike else times[number]
            day = 1 + number % 27
            if k == 6:
                simulate(sim, folder, name, rng, wrong, rt,
                         "2024-03-%02dT08:00:00" % day, stop_after=30,
                         answers=answers)
            simulate(sim, folder, name, rng, wrong, rt,
                     "2024-03-%02dT10:00:00" % day, answers=answers)
            if k == 4:  # begun earlier, read later: this one counts
                simulate(sim, folder, name, rng, wrong, rt + 1,
                         "2024-03-%02dT09:00:00" % day, answers=answers)
            if k == 5:  # begun later: the first one counts
                simulate(sim, folder, name + "b", rng, wrong, rt + 1,
                         "2024-03-%02dT11:00:00" % day, answers=answers)
                os.rename(os.path.join(folder, "Kelora_" + name + "b"),
                          os.path.join(folder, "Kelora_" + name + "_again"))
    # The participant whose later file named another: the same name.
    for path in os.listdir(folder):
        if path.endswith("_again"):
            with open(os.path.join(folder, path), "rb") as f:
                data = f.read()
            stem = path[len("Kelora_"):-len("_again")]
            with open(os.path.join(folder, path), "wb") as f:
                f.write(data.replace((stem + "b").encode(), stem.encode()))
    rows.append(("S999", "A control", "30"))
    simulate(sim, folder, "S999", rng, 0.1, 700, "2024-03-28T10:00:00",
             stop_after=40)
    groups = os.path.join(folder, "groups.csv")
    with open(groups, "w", newline="") as f:
        writer = csv.writer(f, lineterminator="\r\n")
        writer.writerow(["participant", "group", "age"])
        writer.writerows(rows)
    return groups


def read_rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def close(ours, theirs, relative):
    if theirs in ("", "NA", "NaN"):
        return ours == ""
    if ours == "":
        return False
    a, b = float(ours), float(theirs)
    return abs(a - b) <= relative * abs(b) + 1e-300


def check_participants(work, problems, label):
    """The participants table against the summary: the completed
    examination that began first (the one read first of two at once), the
    count of the participant's examinations, the groups table's fields."""
    summary = pandas.read_csv(os.path.join(work, "summary.csv"), dtype=str,
                              keep_default_na=False)
    ours = pandas.read_csv(os.path.join(work, "participants.csv"), dtype=str,
                           keep_default_na=False)
    summary["read"] = range(len(summary))
    done = summary[summary["completed"] == "1"]
    first = (done.sort_values(["date", "time", "read"], kind="stable")
                 .groupby("participant", sort=False).head(1)
                 .sort_values("read"))
    counts = summary.groupby("participant").size()
    columns = [c for c in summary.columns if c != "read"]
    expected = first[columns].copy()
    expected.insert(columns.index("age") - 1, "examinations",
                    [str(counts[p]) for p in expected["participant"]])
    expected = expected[list(ours.columns)]
    if list(ours.columns) != list(summary.columns[:-3]) + \
            ["examinations", "group", "age"]:
        problems.append("%s: participants columns %r" % (label,
                                                         list(ours.columns)))
        return
    if ours.values.tolist() != expected.values.tolist():
        problems.append("%s: participants table differs from the choice "
                        "made from the summary:\n%s\n%s" %
                        (label, ours.to_string(), expected.to_string()))


def check_tests(work, groups, problems, label):
    r_out = os.path.join(work, "r.csv")
    script = os.path.join(work, "tests.R")
    with open(script, "w") as f:
        f.write(R_CODE)
    subprocess.run(["Rscript", script, os.path.join(work, "participants.csv"),
                    groups, r_out], check=True)
    ours = read_rows(os.path.join(work, "tests.csv"))
    theirs = read_rows(r_out)
    summary = {(r["group"], r["measure"]): r["median"]
               for r in read_rows(os.path.join(work, "group_summary.csv"))}
    if len(ours) != len(theirs):
        problems.append("%s: %d rows, R %d" % (label, len(ours), len(theirs)))
        return
    for o, t in zip(ours, theirs):
        where = "%s: %s %s" % (label, o["measure"], o["comparison"])
        for column in ("measure", "comparison", "effect_name", "n1", "n2",
                       "df"):
            if o[column] != t[column]:
                problems.append("%s: %s %r, R %r" % (where, column, o[column],
                                                     t[column]))
        # R's NaN p is no test of its kind: the name alone then.
        test = t["test"] if t["p"] not in ("", "NA", "NaN") or \
            t["test"] == "Kruskal-Wallis" else "Wilcoxon rank-sum"
        if o["test"] != test:
            problems.append("%s: test %r, R %r" % (where, o["test"], test))
        for column in ("statistic", "p", "p_holm", "effect"):
            if not close(o[column], t[column], 1e-5):
                problems.append("%s: %s %s, R %s" % (where, column, o[column],
                                                     t[column]))
        if o["comparison"] == "all":
            continue
        a, b = o["comparison"].split(" vs ")
        unit = 10.0 ** -DECIMALS[o["measure"]]
        for column, group in (("median1", a), ("median2", b)):
            if o[column] != summary[(group, o["measure"])]:
                problems.append("%s: %s %s, the group summary's %s" % (
                    where, column, o[column], summary[(group, o["measure"])]))
            if abs(float(o[column]) - float(t[column])) > unit * 1.01:
                problems.append("%s: %s %s, R's median %s" % (
                    where, column, o[column], t[column]))


STUDIES = [
    ("two groups under 50", [12, 15], 1, False),
    ("two groups over 50", [55, 60], 2, False),
    ("three groups, one of 1", [14, 1, 9], 3, False),
    ("three groups over and under 50", [52, 20, 51], 4, False),
    ("two groups all alike", [8, 9], 5, True),
    ("three groups all alike", [7, 4, 3], 6, True),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--report", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--show", help="print this study's --tests output")
    args = parser.parse_args()
    if shutil.which("Rscript") is None:
        print("Rscript is not installed (r-base-core): skipped")
        return 77
    shutil.rmtree(args.work, ignore_errors=True)
    problems = []
    for label, sizes, seed, alike in STUDIES:
        work = os.path.join(args.work, label.replace(" ", "_").replace(",", ""))
        groups = make_study(args.sim, os.path.join(work, "files"), sizes, seed,
                            alike)
        run = subprocess.run(
            [args.report, "--groups", groups, "--group-by", "group",
             "--summary", os.path.join(work, "summary.csv"),
             "--participants", os.path.join(work, "participants.csv"),
             "--group-summary", os.path.join(work, "group_summary.csv"),
             "--tests", os.path.join(work, "tests.csv"),
             os.path.join(work, "files")], capture_output=True, text=True)
        if run.returncode != 0:
            problems.append("%s: kelora-report exit %d: %s" %
                            (label, run.returncode, run.stderr))
            continue
        check_participants(work, problems, label)
        check_tests(work, groups, problems, label)
        if args.show == label:
            with open(os.path.join(work, "tests.csv")) as f:
                print(f.read())
    for problem in problems:
        print(problem)
    print("%d studies, %d problems" % (len(STUDIES), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
