#!/usr/bin/env python3
"""kelora-report's --reference against a computation of its own here: the
percentile ranks (mid-rank rule, half up to one decimal) and z-scores
(sample SD, two decimals) worked out with exact fractions and decimals from
the reference's summary table, its first completed examinations chosen
here from that table.

The reference is made with kelora-sim: 200 participants of ages 20 to 80
with a groups table (group kontroll or beteg, age); ten of them answer
alike (ties on every measure), one answers all correctly (the minimum), one
has an examination ended early before its completed one, one a second
completed examination begun later. The study's participants:
- S01 answers all correctly: equal to the reference's minimum;
- S02 errs far more than any of the reference: its ALER above the
  maximum;
- S03 is 45: its window holds reference participants of exactly 40 and
  50, the bounds, and none beyond;
- S04 is 84: fewer than 10 within 5 years, so its fields are empty and one
  warning names it and the count;
- S05 answers as the ten alike: equal to a tie;
- S06 has no age: its fields are empty, with a warning.
Then the same with a window of 0 years (every one under 10), with
--reference-group kontroll, without an age column in the study (everyone
against all 200, one line saying so), and with the reference as a dataset
written by --share (the tables byte for byte the same)."""

import argparse
import csv
import os
import random
import shutil
import subprocess
import sys
from decimal import Decimal, ROUND_HALF_UP, getcontext
from fractions import Fraction

getcontext().prec = 60
MEASURES = ["nat", "aler", "rer", "ger"]


ALIKE_SEED = 1234  # the same answers give the same measures on one seed


def simulate(sim, folder, name, rng, answers, date, stop_after=None,
             seed=None):
    if seed is None:
        seed = rng.randrange(65536)
    command = [sim, "--seed", str(seed), "--answers", answers,
               "--participant", name, "--experimenter", "R", "--date", date,
               "--rt", str(rng.randrange(400, 1200)),
               "--out", os.path.join(folder, "Kelora_" + name)]
    if stop_after is not None:
        command += ["--stop-after", str(stop_after)]
    subprocess.run(command, check=True)


def pattern(rng, wrong):
    return "".join("w" if rng.random() < wrong else "c" for _ in range(400))


def write_groups(path, header, rows):
    with open(path, "w", newline="", encoding="utf-8") as f:
        writer = csv.writer(f, lineterminator="\r\n")
        writer.writerow(header)
        writer.writerows(rows)


def make_reference(sim, folder, rng):
    os.makedirs(folder)
    alike = pattern(rng, 0.15)
    rows = []
    for i in range(200):
        name = "R%03d" % (i + 1)
        age = 20 + (i * 60) // 199
        group = "beteg" if i % 10 == 7 else "kontroll"
        rows.append((name, group, str(age)))
        day = "2024-%02d-%02d" % (1 + i % 12, 1 + i % 28)
        if i == 0:
            answers = "c" * 400
        elif 10 <= i < 20:
            answers = alike
        else:
            answers = pattern(rng, rng.uniform(0.02, 0.3))
        if i == 20:  # ended early first: the completed one counts
            simulate(sim, folder, name, rng, pattern(rng, 0.5),
                     day + "T08:00:00", stop_after=30)
        simulate(sim, folder, name, rng, answers, day + "T10:00:00",
                 seed=ALIKE_SEED if 10 <= i < 20 else None)
        if i == 21:  # a second completed one, begun later: not counted
            simulate(sim, folder, name, rng, "w" * 60, day + "T11:00:00")
    write_groups(os.path.join(folder, "groups.csv"),
                 ["participant", "group", "age"], rows)
    return alike


def make_study(sim, folder, rng, alike, with_age=True):
    os.makedirs(folder)
    people = [("S01", "c" * 400, "20"),
              ("S02", "w" * 150, "50"),
              ("S03", pattern(rng, 0.1), "45"),
              ("S04", pattern(rng, 0.1), "84"),
              ("S05", alike, "30"),
              ("S06", pattern(rng, 0.2), "")]
    for k, (name, answers, _) in enumerate(people):
        simulate(sim, folder, name, rng, answers,
                 "2025-02-%02dT09:00:00" % (k + 1),
                 seed=ALIKE_SEED if name == "S05" else None)
    if with_age:
        write_groups(os.path.join(folder, "groups.csv"),
                     ["participant", "csoport", "kor"],
                     [(n, "beteg", a) for n, _, a in people])
    else:
        write_groups(os.path.join(folder, "groups.csv"),
                     ["participant", "csoport"],
                     [(n, "beteg") for n, _, _ in people])


def read_rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def run(report, args):
    done = subprocess.run([report] + args, capture_output=True, text=True)
    return done.returncode, done.stderr


def first_completed(summary):
    """Each participant's completed examination that began first (the one
    read first of two at once)."""
    chosen = {}
    for read, row in enumerate(summary):
        if row["completed"] != "1":
            continue
        key = (row["date"], row["time"], read)
        p = row["participant"]
        if p not in chosen or key < chosen[p][0]:
            chosen[p] = (key, row)
    return [row for _, row in chosen.values()]


def pct_text(values, x):
    below = sum(1 for v in values if v < x)
    equal = sum(1 for v in values if v == x)
    pct = Fraction(100) * (below + Fraction(equal, 2)) / len(values)
    tenths = (pct * 10 + Fraction(1, 2)).__floor__()
    return "%d.%d" % (tenths // 10, tenths % 10)


def z_text(values, x):
    n = len(values)
    mean = sum(values, Fraction(0)) / n
    var = sum(((v - mean) ** 2 for v in values), Fraction(0)) / (n - 1)
    if var == 0:
        return ""
    sd = (Decimal(var.numerator) / Decimal(var.denominator)).sqrt()
    z = (Decimal((x - mean).numerator) / Decimal((x - mean).denominator)) / sd
    text = str(z.quantize(Decimal("0.01"), rounding=ROUND_HALF_UP))
    return "0.00" if text == "-0.00" else text


def expected_row(row, age, reference, window, match):
    """ref_n and the eight figures, or None for ref_n when not compared."""
    if match and age is None:
        return [""] * 9
    compared = [r for r in reference
                if not match or (r["age"] is not None
                                 and abs(r["age"] - age) <= window)]
    cells = [str(len(compared))]
    for m in MEASURES:
        if len(compared) < 10 or row[m] == "":
            cells += ["", ""]
            continue
        x = Fraction(row[m])
        values = [Fraction(r[m]) for r in compared]
        cells += [pct_text(values, x), z_text(values, x)]
    return cells


def check(table, study_ages, reference, window, match, problems, label):
    columns = ["ref_n"] + [m + s for m in MEASURES for s in ("_pct", "_z")]
    for row in read_rows(table):
        age = study_ages.get(row["participant"])
        ours = [row[c] for c in columns]
        theirs = expected_row(row, age, reference, window, match)
        if ours != theirs:
            problems.append("%s: %s: %s, expected %s" %
                            (label, row["participant"], ours, theirs))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--report", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    work = args.work
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    rng = random.Random(31)
    ref = os.path.join(work, "controls")
    study = os.path.join(work, "patients")
    alike = make_reference(args.sim, ref, rng)
    make_study(args.sim, study, rng, alike)
    problems = []

    # The reference as this script reads it: its summary with the groups.
    status, err = run(args.report, ["--groups", os.path.join(ref, "groups.csv"),
                                    "--summary", os.path.join(work, "ref.csv"),
                                    ref])
    reference = []
    for row in first_completed(read_rows(os.path.join(work, "ref.csv"))):
        reference.append(dict(row, age=float(row["age"])))
    assert len(reference) == 200, len(reference)
    by_age = {}
    for r in reference:
        by_age.setdefault(r["age"], []).append(r)
    # The fixture holds what the cases need.
    assert 40.0 in by_age and 50.0 in by_age, "no reference at the bounds"
    low = min(reference, key=lambda r: Fraction(r["nat"]))
    assert all(Fraction(r[m]) >= Fraction(low[m]) for r in reference
               for m in MEASURES if low["participant"] == "R001")
    ages = {row[0]: (float(row[2]) if row[2] else None)
            for row in csv.reader(open(os.path.join(study, "groups.csv"),
                                       encoding="utf-8")) if row[0] != "participant"}

    def with_reference(name, reference_folder, extra):
        out = os.path.join(work, name)
        status, err = run(args.report,
                          ["--reference", reference_folder, "--groups",
                           os.path.join(study, "groups.csv"), "--summary",
                           out + "_summary.csv", "--participants",
                           out + "_participants.csv"] + extra + [study])
        return out, status, err

    # Within 5 years, the default.
    out, status, err = with_reference("window5", ref, [])
    if status != 0:
        problems.append("window 5: exit status %d\n%s" % (status, err))
    for table in ("_summary.csv", "_participants.csv"):
        check(out + table, ages, reference, 5, True, problems, "window 5")
    s = {r["participant"]: r for r in read_rows(out + "_participants.csv")}
    if s["S01"]["nat_pct"] == "" or float(s["S01"]["nat_pct"]) >= 50 or \
            s["S01"]["aler_pct"] != pct_text(
                [Fraction(r["aler"]) for r in reference
                 if abs(r["age"] - 20) <= 5], Fraction(0)):
        problems.append("S01 is not at the reference's minimum: %r" % s["S01"])
    within = [r for r in reference if abs(r["age"] - 50) <= 5]
    if not all(Fraction(s["S02"]["aler"]) > Fraction(r["aler"])
               for r in within) or s["S02"]["aler_pct"] != "100.0":
        problems.append("S02 is not above the reference's maximum: %r" %
                        s["S02"])
    if s["S03"]["ref_n"] != str(sum(len(by_age.get(a, [])) for a in
                                    [float(a) for a in range(40, 51)])):
        problems.append("S03: the window's bounds: ref_n %s" % s["S03"]["ref_n"])
    n84 = sum(1 for r in reference if abs(r["age"] - 84) <= 5)
    line = ("%s: warning: participant \"S04\" (age 84) has %d reference "
            "participants within 5 years, fewer than 10; no percentiles or "
            "z-scores" % (ref, n84))
    if err.count(line) != 1 or s["S04"]["ref_n"] != str(n84):
        problems.append("S04: no single warning %r in\n%s" % (line, err))
    if err.count("participant \"S06\" has no age") != 1:
        problems.append("S06: no warning of its missing age:\n" + err)
    tied = [r for r in reference if r["participant"] in
            ["R%03d" % k for k in range(11, 21)]]
    if len({tuple(r[m] for m in MEASURES) for r in tied}) != 1 or \
            tuple(s["S05"][m] for m in MEASURES) != \
            tuple(tied[0][m] for m in MEASURES):
        problems.append("S05 does not tie with the ten alike")
    if "compared by age, within 5 years" not in err:
        problems.append("window 5: no line naming the reference:\n" + err)

    # No window: every one has fewer than 10.
    out, status, err = with_reference("window0", ref,
                                      ["--reference-age-window", "0"])
    check(out + "_participants.csv", ages, reference, 0, True, problems,
          "window 0")
    if err.count("fewer than 10") != 5:
        problems.append("window 0: not one warning per participant:\n" + err)

    # The controls only, within 8.5 years.
    out, status, err = with_reference(
        "kontroll", ref,
        ["--reference-group", "kontroll", "--reference-age-window", "8.5"])
    controls = [r for r in reference if r["group"] == "kontroll"]
    check(out + "_participants.csv", ages, controls, 8.5, True, problems,
          "kontroll")

    # The reference as a dataset written by --share: the same tables.
    dataset = os.path.join(work, "dataset")
    status, err = run(args.report, ["--share", dataset, "--key",
                                    os.path.join(work, "key.csv"), "--groups",
                                    os.path.join(ref, "groups.csv"), ref])
    if status != 0:
        problems.append("--share: exit status %d\n%s" % (status, err))
    shared, status, err = with_reference("shared", dataset, [])
    for table in ("_summary.csv", "_participants.csv"):
        with open(shared + table, "rb") as a, \
                open(os.path.join(work, "window5" + table), "rb") as b:
            if a.read() != b.read():
                problems.append("the shared dataset's %s differs" % table)

    # No age column in the study: everyone against all 200.
    plain = os.path.join(work, "plain")
    make_study(args.sim, plain, random.Random(7), alike, with_age=False)
    out = os.path.join(work, "plain")
    status, err = run(args.report, ["--reference", ref, "--groups",
                                    os.path.join(plain, "groups.csv"),
                                    "--participants", out + ".csv",
                                    "--summary", out + "_summary.csv", plain])
    check(out + ".csv", {}, reference, 0, False, problems, "no age")
    if err.count("compared not by age") != 1:
        problems.append("no age: no single line saying so:\n" + err)

    for problem in problems:
        print(problem)
    print("%d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
