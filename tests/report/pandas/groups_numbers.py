#!/usr/bin/env python3
"""The groups table's numbers as pandas reads the outputs of kelora-report:
a table as Hungarian Excel saves it (code page 1250, ";", "24,5") and one as
English Excel does ("," and "24.5"), each into the shared dataset (read with
pandas' defaults), the tables in "," and "." and the tables in ";" and ","
(read with sep=";", decimal=","). The numbers load as numbers, a code with
leading zeros read as text keeps them, and text stays text.

pandas is the system's (python3-pandas, from scripts/install-deps); when the
Python running this has none, the system's Python runs it. Exit status 77
(skipped) only when neither has pandas."""

import argparse
import os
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

TABLES = {
    "hungarian": "participant;csoport;\u00e9letkor;k\u00f3d;megjegyz\u00e9s\r\n"
                 "P101;kontroll;24,5;007;24,5 kg\r\n"
                 "P104;beteg;-0,25;012;n\u00e9v\r\n".encode("cp1250"),
    "english": b"participant,group,age,code,note\r\n"
               b"P101,control,24.5,007,24.5 kg\r\n"
               b"P104,patient,-0.25,012,name\r\n",
}
SHARED_SUMMARY = os.path.join("data", "task-acqequiv_description-summary_data.csv")


def check(summary, name, problems):
    """The summary's joined columns: the third a number (24.5 for P101, -0.25
    for P104), the fourth text with its zeros, the fifth text."""
    columns = list(summary.columns)
    age, code, note = columns[-3:]
    if not pandas.api.types.is_numeric_dtype(summary[age]):
        problems.append("%s: %s is read as %s: %r" % (name, age, summary[age].dtype,
                                                      list(summary[age])))
    elif sorted(summary[age]) != [-0.25, 24.5]:
        problems.append("%s: %s holds %r" % (name, age, list(summary[age])))
    if sorted(summary[code]) != ["007", "012"]:
        problems.append("%s: %s holds %r" % (name, code, list(summary[code])))
    if pandas.api.types.is_numeric_dtype(summary[note]):
        problems.append("%s: %s is read as a number" % (name, note))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--report", required=True)
    parser.add_argument("--fixtures", required=True)
    args = parser.parse_args()
    inputs = [os.path.join(args.fixtures, name) for name in ("Kelora_P101", "Kelora_P104")]
    problems = []
    with tempfile.TemporaryDirectory() as work:
        for table, text in TABLES.items():
            groups = os.path.join(work, table + ".csv")
            with open(groups, "wb") as f:
                f.write(text)
            shared = os.path.join(work, table + "-shared")
            runs = {
                "shared": ([], os.path.join(shared, SHARED_SUMMARY), {}),
                ", and .": ([], os.path.join(work, table + "-dot.csv"), {}),
                "; and ,": (["--sep", ";", "--decimal", ",", "--bom"],
                            os.path.join(work, table + "-comma.csv"),
                            {"sep": ";", "decimal": ",", "encoding": "utf-8-sig"}),
            }
            for kind, (format_args, output, read_args) in runs.items():
                command = [args.report, *format_args, "--groups", groups]
                if kind == "shared":
                    command += ["--share", shared, "--key", os.path.join(work, table + "-key.csv")]
                else:
                    command += ["--summary", output]
                run = subprocess.run(command + inputs, capture_output=True)
                name = "%s table, %s" % (table, kind)
                if run.returncode != 0:
                    problems.append("%s: status %d: %r" % (name, run.returncode, run.stderr))
                    continue
                code_column = "k\u00f3d" if table == "hungarian" else "code"
                summary = pandas.read_csv(output, dtype={code_column: str, "participant": str},
                                          **read_args)
                check(summary, name, problems)
    for problem in problems:
        print(problem)
    print("%d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
