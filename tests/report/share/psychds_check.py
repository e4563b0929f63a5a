#!/usr/bin/env python3
"""The dataset of kelora-report --share against the Psych-DS rules, read
with Python's own json and csv modules as a researcher's script reads it:
dataset_description.json is JSON with the schema.org context, the type
Dataset, a name, a description and variableMeasured of PropertyValues;
every data file under data/ is named by keywords with the _data suffix, is
UTF-8 CSV with a header of distinct names, rows as long as the header, and
every column listed in variableMeasured."""

import argparse
import csv
import io
import json
import os
import re
import subprocess
import sys
import tempfile

DATA_FILE = re.compile(r"([a-z]+-[a-zA-Z0-9]+)(_[a-z]+-[a-zA-Z0-9]+)*_data\.(csv|tsv)")
KEYWORDS = {"study", "site", "subject", "session", "task", "condition",
            "trial", "stimulus", "description"}


def check(dataset):
    problems = []
    with open(os.path.join(dataset, "dataset_description.json"), "rb") as f:
        description = json.loads(f.read().decode("utf-8"))
    if description.get("@context") not in ("https://schema.org/", "https://schema.org"):
        problems.append("@context is not schema.org: %r" % description.get("@context"))
    if description.get("@type") != "Dataset":
        problems.append("@type is not Dataset")
    for field in ("name", "description", "variableMeasured", "dateCreated", "keywords"):
        if not description.get(field):
            problems.append("no " + field)
    measured = {}
    for variable in description.get("variableMeasured", []):
        if variable.get("@type") != "PropertyValue" or not variable.get("name") \
                or not variable.get("description"):
            problems.append("variableMeasured entry %r" % variable)
        measured[variable.get("name")] = variable
    data_files = []
    for folder, _, names in os.walk(os.path.join(dataset, "data")):
        data_files += [os.path.join(folder, name) for name in names]
    if len(data_files) != 3:
        problems.append("data/ holds %d files" % len(data_files))
    columns_seen = set()
    for path in data_files:
        name = os.path.basename(path)
        if not DATA_FILE.fullmatch(name):
            problems.append(name + ": not keyword-value pairs with _data.csv")
        keys = [pair.split("-")[0] for pair in name[: -len("_data.csv")].split("_")]
        if not set(keys) <= KEYWORDS:
            problems.append(name + ": keywords beyond the standard's: %r" % keys)
        with open(path, "rb") as f:
            text = f.read().decode("utf-8")  # raises if not UTF-8
        if text.startswith("\ufeff"):
            problems.append(name + ": a byte-order mark")
        rows = list(csv.reader(io.StringIO(text, newline="")))
        header = rows[0]
        if len(set(header)) != len(header):
            problems.append(name + ": a column name twice")
        for number, row in enumerate(rows[1:], 2):
            if len(row) != len(header):
                problems.append("%s:%d: %d fields, the header %d" % (name, number, len(row), len(header)))
        for column in header:
            columns_seen.add(column)
            if column not in measured:
                problems.append(name + ": column %s not in variableMeasured" % column)
        if "file" in header:
            problems.append(name + ": a file column")
    for name in measured:
        if name not in columns_seen:
            problems.append("variableMeasured names %s, which no data file has" % name)
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--report", required=True)
    parser.add_argument("--fixtures", required=True)
    args = parser.parse_args()
    problems = []
    with tempfile.TemporaryDirectory() as work:
        groups = os.path.join(work, "groups.csv")
        with open(groups, "w", encoding="utf-8", newline="") as f:
            f.write("participant,group,age\r\nP101,A,23\r\nP102,A,31\r\n"
                    "Kov\u00e1cs \u00d6d\u00f6n,B,35\r\n")
        for dates in ("date", "month", "none"):
            dataset = os.path.join(work, "shared-" + dates)
            run = subprocess.run(
                [args.report, "--share", dataset, "--key", os.path.join(work, "key.csv"),
                 "--share-dates", dates, "--groups", groups, args.fixtures],
                capture_output=True)
            if run.returncode not in (0, 1) or run.stdout:
                problems.append("%s: status %d, output %r" % (dates, run.returncode, run.stdout[:80]))
            problems += [dates + ": " + p for p in check(dataset)]
    for problem in problems:
        print(problem)
    print("%d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
