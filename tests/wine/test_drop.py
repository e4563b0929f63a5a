"""test_drop.py - kelora-report.exe as an experimenter starts it without a
command line: result files dropped on its icon, or a double-click.

Wine's start opens the program in a console window of its own, as Explorer
does. The program writes everything into a new folder
kelora-report-YYYYMMDD-HHMMSS beside the first file (after a double-click,
in its own folder, from the result files there), says where, and waits for
Enter; the test presses it. What the window shows is read back (with
wine_probe): every line fits its 80 columns, broken at spaces. A run from a
command line, with options, keeps to them and makes no folder.

Run: python3 tests/wine/test_drop.py --exe build/windows/tools/kelora-report.exe
         --probe build/windows/tests/wine/wine_probe.exe
         --fixtures tests/report/fixtures [TestClass]
"""

import argparse
import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import harness  # noqa: E402

OPTIONS = argparse.Namespace(exe=None, fixtures=None, wineprefix=None, artifacts=None,
                             locale=None, probe=None)
ARGUMENTS = (("--exe", None), ("--fixtures", None), ("--wineprefix", None),
             ("--artifacts", None), ("--locale", None), ("--probe", None))
FOLDER = re.compile(r"^kelora-report-\d{8}-\d{6}$")
SHARE_FOLDER = re.compile(r"^kelora-share-\d{8}-\d{6}$")
CLOSE = "Press Enter to close this window."
WRITTEN = {"summary.csv", "trials.csv", "phases.csv", "overview.html"}
GROUP_WRITTEN = {"groups_summary.csv", "group_nat.svg", "group_aler.svg", "group_rer.svg",
                 "group_ger.svg", "group_acq_rt_mean.svg", "group_ret_rt_mean.svg",
                 "group_gen_rt_mean.svg"}


# The list separator and the decimal symbol of each locale's Windows
# settings, which the tables of a drop take; without --locale the tests run
# on a Hungarian Windows (tools/wine-run).
TABLE_FORMATS = {"hu_HU": (";", ","), "en_US": (",", ".")}
BOM = b"\xef\xbb\xbf"


# pandas as scripts/install-deps installs it (python3-pandas), for the
# system's Python whichever runs the tests: whether it reads the measures of
# the tables in FOLDER, split at SEPARATOR with DECIMAL, and the summary's
# column JOINED from the groups table, as numbers, and P101's.
SYSTEM_PYTHON = "/usr/bin/python3"
PANDAS_READS = """
import json, os, sys
import pandas
folder, separator, decimal, joined = sys.argv[1:]
def read(name):
    return pandas.read_csv(os.path.join(folder, name), sep=separator,
                           decimal=decimal, encoding="utf-8-sig")
columns = {"summary.csv": ["nat", "aler", "rer", "ger", "acq_rt_mean", joined],
           "groups_summary.csv": ["n", "mean", "median", "max"],
           "trials.csv": ["rt_ms"]}
numeric, tables = {}, {}
for name, names in columns.items():
    tables[name] = read(name)
    for column in names:
        numeric[name + ":" + column] = bool(
            pandas.api.types.is_numeric_dtype(tables[name][column]))
summary = tables["summary.csv"]
p101 = summary[summary.participant == "P101"].iloc[0]
print(json.dumps([numeric, {k: float(p101[k]) for k in ("nat", "aler", "ger", joined)}]))
"""


def table_format():
    return TABLE_FORMATS[(OPTIONS.locale or "hu_HU").split(".")[0]]


def read_rows(path):
    """A table of a drop as rows of fields: its byte-order mark checked and
    passed over, split at the locale's list separator."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(BOM):
        raise AssertionError(path + ": no byte-order mark")
    text = data[len(BOM):].decode("utf-8")
    return list(csv.reader(io.StringIO(text, newline=""), delimiter=table_format()[0]))


def windows_path(path):
    """The path as Wine's Z: drive shows it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def result_folders(folder):
    return [name for name in os.listdir(folder) if FOLDER.match(name)]


class ConsoleRunCase(harness.DesktopTestCase):
    """kelora-report.exe in a console window of its own, and its results folder."""
    options = OPTIONS
    required = ("exe", "probe")

    def start_in_own_console(self, exe, cwd, args):
        """exe started by Wine's start, in a new console window."""
        label = os.path.basename(cwd)
        program = harness.Program(self.desktop, "start", cwd,
                                  os.path.join(self.desktop.artifacts, label + ".log"),
                                  ["/wait", "/unix", exe, *args])
        self.addCleanup(self.desktop.end_program, program)
        return program

    def wait_for_results(self, folder, program, curves, also=frozenset()):
        """The one new results folder in `folder`, once everything is in it."""
        def written():
            if not program.running():
                raise harness.HarnessError("kelora-report ended before Enter; log: "
                                           + program.log())
            found = result_folders(folder)
            if len(found) != 1:
                return None
            names = set(os.listdir(os.path.join(folder, found[0])))
            have_curves = len([n for n in names if n.startswith("curve_")])
            done = (WRITTEN | also) <= names and have_curves == curves
            return found[0] if done else None

        return harness.wait_until("the results folder", written, harness.WINDOW_TIMEOUT)

    def wait_for_close_prompt(self, program, asks=1, interval=None):
        """The console window's text once it asks for Enter the `asks`-th
        time."""
        def shown():
            if not program.running():
                raise harness.HarnessError("kelora-report ended before Enter; log: "
                                           + program.log())
            try:
                text = self.desktop.probe(self.options.probe, "console", "kelora-report.exe")
            except harness.HarnessError:  # the console still being set up
                return None
            return text if text.count(CLOSE) >= asks else None

        extra = {} if interval is None else {"interval": interval}
        return harness.wait_until("kelora-report to ask for Enter", shown,
                                  harness.WINDOW_TIMEOUT, **extra)

    def close_with_enter(self, program, label):
        """Enter pressed in the console window once it asks for it; what the
        window showed fits its width, broken at spaces only."""
        console = self.desktop.wait_window("the console window", name=".", program=program)
        screen = self.wait_for_close_prompt(program)
        self.desktop.wait_settled("the console's text", console)
        self.desktop.screenshot(label)
        self.assertEqual(harness.console_faults(screen), [], screen)
        self.desktop.focus(console)
        self.desktop.key("Return")
        return program.wait("kelora-report to close after Enter")

    def fixture(self, name):
        with open(os.path.join(self.options.fixtures, name), "rb") as f:
            return f.read()

    def console_text(self, program, asks=1):
        """What the console window shows once it asks for Enter the
        `asks`-th time, as its words joined by one space (a path longer than
        the window's 80 columns goes on in the next row)."""
        return harness.console_words(self.wait_for_close_prompt(program, asks, interval=0.5))


class DropTest(ConsoleRunCase):
    def test_dropped_files_give_a_folder_beside_the_first(self):
        work = self.desktop.workdir("dropped", stimuli=False)
        data = os.path.join(work, "mérések")  # ANSI letters in the path
        other = os.path.join(work, "other")
        os.makedirs(data)
        os.makedirs(other)
        for folder, name in ((data, "Kelora_T03"), (other, "Kelora_P101")):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(self.fixture(name))
        program = self.start_in_own_console(
            self.options.exe, work,
            [windows_path(os.path.join(data, "Kelora_T03")),
             windows_path(os.path.join(other, "Kelora_P101"))])
        results = self.wait_for_results(data, program, curves=2)
        self.assertEqual(self.close_with_enter(program, "dropped"), 0)
        self.assertEqual(result_folders(other), [])
        rows = read_rows(os.path.join(data, results, "summary.csv"))
        self.assertEqual(len(rows), 3)  # the header and one row per examination
        self.assertEqual(rows[1][0], windows_path(os.path.join(data, "Kelora_T03")))

    def test_double_click_reads_its_own_folder(self):
        work = self.desktop.workdir("double-click", stimuli=False)
        exe = os.path.join(work, "kelora-report.exe")
        shutil.copy(self.options.exe, exe)
        for name in ("Kelora_T03", "Kelora_P102"):  # two examinations in P102
            with open(os.path.join(work, name), "wb") as f:
                f.write(self.fixture(name))
        program = self.start_in_own_console(exe, work, [])
        self.wait_for_results(work, program, curves=3)
        self.assertEqual(self.close_with_enter(program, "double-click"), 0)

    def test_command_line_makes_no_folder(self):
        work = self.desktop.workdir("command-line", stimuli=False)
        with open(os.path.join(work, "Kelora_T03"), "wb") as f:
            f.write(self.fixture("Kelora_T03"))
        program = self.start_in_own_console(
            self.options.exe, work,
            ["--summary", windows_path(os.path.join(work, "s.csv")),
             windows_path(os.path.join(work, "Kelora_T03"))])
        self.assertEqual(program.wait("kelora-report with options"), 0)
        self.assertEqual(result_folders(work), [])
        self.assertTrue(os.path.isfile(os.path.join(work, "s.csv")))


class DropOutcomeTest(ConsoleRunCase):
    """What the console window says at the end of a drop, read as it shows
    it: a groups table refused writes nothing and leaves no folder; typing
    share writes a dataset to share beside the results, with the key beside
    both and out of the shared folder."""
    required = ("exe", "probe")

    def test_refused_groups_table_writes_nothing(self):
        work = self.desktop.workdir("refused-groups", stimuli=False)
        data = os.path.join(work, "mérések")
        os.makedirs(data)
        with open(os.path.join(data, "Kelora_P101"), "wb") as f:
            f.write(self.fixture("Kelora_P101"))
        # A participant in two rows, in any separator.
        with open(os.path.join(data, "csoportok.csv"), "wb") as f:
            f.write(b"participant\r\nP101\r\nP101\r\n")
        program = self.start_in_own_console(
            self.options.exe, work, [windows_path(os.path.join(data, "Kelora_P101"))])
        text = self.console_text(program)
        self.assertIn("kelora-report: nothing was written, for the fault named above; mend it "
                      "and drop the files again. " + CLOSE, text)
        self.assertIn(windows_path(os.path.join(data, "csoportok.csv")) + ":", text)
        self.assertNotIn("the results are in", text)
        self.assertEqual(self.close_with_enter(program, "refused-groups"), 2)
        self.assertEqual(result_folders(data), [])
        self.assertEqual(sorted(os.listdir(data)), ["Kelora_P101", "csoportok.csv"])

    def test_share_when_asked(self):
        work = self.desktop.workdir("share", stimuli=False)
        data = os.path.join(work, "mérések")
        os.makedirs(data)
        inputs = []
        for name in ("Kelora_T03", "Kelora_P101"):
            inputs.append(os.path.join(data, name))
            with open(inputs[-1], "wb") as f:
                f.write(self.fixture(name))
        program = self.start_in_own_console(self.options.exe, work,
                                            [windows_path(p) for p in inputs])
        text = self.console_text(program)
        self.assertIn("To share the study as open data, with codes for the names, type share and "
                      "press Enter", text)
        console = self.desktop.wait_window("the console window", name=".", program=program)
        self.desktop.focus(console)
        self.desktop.type("share")
        self.desktop.key("Return")
        text = self.console_text(program, asks=2)
        self.desktop.screenshot("share")
        shared = [name for name in os.listdir(data) if SHARE_FOLDER.match(name)]
        self.assertEqual(len(shared), 1, os.listdir(data))
        folder = os.path.join(data, shared[0])
        key = os.path.join(data, "kelora-key.csv")
        self.assertIn("kelora-report: the dataset to share is written, in "
                      + windows_path(folder), text)
        self.assertIn("kelora-report: kept: the date and the time of each examination", text)
        self.assertIn("which stays with the lab: " + windows_path(key) + " (4 codes added)",
                      text)
        self.assertEqual(self.close_with_enter(program, "share-closed"), 0)
        self.assertEqual(len(result_folders(data)), 1)
        self.assertEqual(sorted(os.listdir(folder)), ["data", "dataset_description.json"])
        self.assertEqual(len(os.listdir(os.path.join(folder, "data"))), 3)
        with open(key, "rb") as f:
            rows = list(csv.reader(io.StringIO(f.read().decode("utf-8-sig"), newline="")))
        self.assertEqual(rows[0], ["name", "code", "role"])
        self.assertEqual(sorted(row[2] for row in rows[1:]),
                         ["experimenter", "experimenter", "participant", "participant"])
        # The dataset as a researcher's script reads it, whatever this PC's
        # separator: comma, no byte-order mark, codes for the names.
        summary = os.path.join(folder, "data", "task-acqequiv_description-summary_data.csv")
        with open(summary, "rb") as f:
            data_rows = list(csv.reader(io.StringIO(f.read().decode("utf-8"), newline="")))
        self.assertEqual(data_rows[0][:3], ["exam", "participant", "experimenter"])
        self.assertEqual(sorted(row[1] for row in data_rows[1:]), ["K001", "K002"])


class GroupsDropTest(ConsoleRunCase):
    """A groups table dropped with the result files, or lying beside them: the
    folder gains the group summary and the group plots, and every table has
    the list separator and decimal symbol of the locale given with --locale
    (hu_HU.UTF-8: ";" and ","; en_US.UTF-8: "," and ".") and a byte-order
    mark, so that pandas, as Excel, reads the measures as numbers."""

    def setUp(self):
        self.work = self.desktop.workdir(self.id().rsplit(".", 1)[-1], stimuli=False)
        self.data = os.path.join(self.work, "adatok")
        os.makedirs(self.data)
        self.results = []
        for name in ("Kelora_P101", "Kelora_P104", "Kelora_P105"):
            self.results.append(os.path.join(self.data, name))
            with open(self.results[-1], "wb") as f:
                f.write(self.fixture(name))

    def drop(self, args, label):
        program = self.start_in_own_console(self.options.exe, self.work, args)
        # P105 has two examinations.
        results = self.wait_for_results(self.data, program, curves=4, also=GROUP_WRITTEN)
        self.assertEqual(self.close_with_enter(program, label), 0)
        return os.path.join(self.data, results)

    def check_numbers(self, folder, age):
        """The tables as a spreadsheet on this PC reads them: pandas with the
        locale's separator and decimal symbol takes the measures and the
        groups table's ages (P101 23.5) for numbers."""
        separator, decimal = table_format()
        read = subprocess.run(
            [SYSTEM_PYTHON, "-c", PANDAS_READS, folder, separator, decimal, age],
            capture_output=True, text=True, check=False)
        self.assertEqual(read.returncode, 0, read.stderr)
        numeric, p101 = json.loads(read.stdout)
        self.assertEqual([name for name, is_number in numeric.items() if not is_number], [])
        self.assertEqual(p101["nat"], 58)
        self.assertAlmostEqual(p101["aler"], 0.0862, places=9)
        self.assertAlmostEqual(p101["ger"], 0.0833, places=9)
        self.assertEqual(p101[age], 23.5)

    def check_grouped(self, folder, column, groups, age):
        separator, decimal = table_format()
        summary = read_rows(os.path.join(folder, "summary.csv"))
        self.assertIn(column, summary[0])
        aler = summary[0].index("aler")
        self.assertEqual(summary[1][aler], "0" + decimal + "0862")  # P101
        group_summary = read_rows(os.path.join(folder, "groups_summary.csv"))
        self.assertEqual(group_summary[0][:4], ["group_by", "group", "measure", "n"])
        self.assertEqual(sorted({row[1] for row in group_summary[1:]}), groups)
        for name in ("trials.csv", "phases.csv"):
            with open(os.path.join(folder, name), "rb") as f:
                self.assertTrue(f.read().startswith(BOM + b"file" + separator.encode()))
        self.check_numbers(folder, age)
        for name in GROUP_WRITTEN - {"groups_summary.csv"}:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                self.assertIn("n = ", f.read())
        with open(os.path.join(folder, "overview.html"), encoding="utf-8") as f:
            self.assertIn("<h2>By " + column + "</h2>", f.read())

    def test_table_beside_the_files(self):
        # As Hungarian Excel saves it: ";", code page 1250, "," for decimals,
        # the name in capitals.
        with open(os.path.join(self.data, "CSOPORTOK.CSV"), "wb") as f:
            f.write("participant;életkor;csoport\r\nP101;23,5;kontroll\r\n"
                    "P104;22;beteg\r\nP105;25;beteg\r\n".encode("cp1250"))
        folder = self.drop([windows_path(p) for p in self.results], "beside")
        self.check_grouped(folder, "csoport", ["beteg", "kontroll"], "életkor")

    def test_table_dropped_with_the_files(self):
        other = os.path.join(self.work, "elsewhere")
        os.makedirs(other)
        table = os.path.join(other, "Groups.csv")
        with open(table, "w", encoding="utf-8", newline="") as f:
            f.write("participant,treatment,age\r\nP101,A,23.5\r\nP104,B,22\r\nP105,B,25\r\n")
        args = [windows_path(self.results[0]), windows_path(table),
                *(windows_path(p) for p in self.results[1:])]
        folder = self.drop(args, "dropped-groups")
        self.check_grouped(folder, "treatment", ["A", "B"], "age")
        self.assertEqual(result_folders(other), [])


class CheckFolderDropTest(ConsoleRunCase):
    """Result files, a groups table and the folder kelora-check wrote, all
    dropped on the icon at once: the window names the report.txt it took
    and the new outputs, and results.txt holds the report's methods
    sentence in both languages, with a byte-order mark for Notepad."""

    CHECK_FOLDER = "kelora-check-20270101-062411"

    def test_methods_sentence_joins_the_paragraphs(self):
        work = self.desktop.workdir("check-folder", stimuli=False)
        data = os.path.join(work, "mérések")
        os.makedirs(data)
        study = os.path.join(self.options.fixtures, "study")
        dropped = []
        for name in ("Kelora_C01", "Kelora_C02", "Kelora_C03", "Kelora_P01", "Kelora_P02",
                     "Kelora_P05", "groups.csv"):
            dropped.append(os.path.join(data, name))
            shutil.copy(os.path.join(study, name), dropped[-1])
        check = os.path.join(data, self.CHECK_FOLDER)
        shutil.copytree(os.path.join(self.options.fixtures, self.CHECK_FOLDER), check)
        dropped.append(check)
        program = self.start_in_own_console(self.options.exe, work,
                                            [windows_path(p) for p in dropped])
        # C03 and P05 have two examinations each.
        folder = os.path.join(data, self.wait_for_results(
            data, program, curves=8, also=GROUP_WRITTEN | {"results.txt"}))
        text = self.console_text(program)
        self.desktop.screenshot("check-folder")
        results = windows_path(os.path.join(folder, "results.txt"))
        report = windows_path(os.path.join(check, "report.txt"))
        self.assertIn(report + ": note: kelora-check's self-test of 2027-01-01 06:24:11 (VM, "
                      "Windows 6.1.7601 (Wine 8.0)); its methods sentence joins the paragraph in "
                      + results, text)
        self.assertIn("(summary.csv, trials.csv, phases.csv, participants.csv, groups_summary.csv, "
                      "tests.csv, results.txt, overview.html, the learning curves and the group "
                      "plots)", text)
        self.assertIn("read 6 files, 8 examinations; none left out", text)
        self.assertEqual(self.close_with_enter(program, "check-folder-closed"), 0)
        with open(os.path.join(check, "report.txt"), encoding="utf-8-sig") as f:
            methods = [line for line in f.read().splitlines() if line.startswith("Methods: ")]
        with open(os.path.join(folder, "results.txt"), "rb") as f:
            written = f.read()
        self.assertTrue(written.startswith(BOM + b"Methods\r\nIn total, 6 result files holding 8 "
                                           b"examinations were read"), written[:80])
        paragraphs = written[len(BOM):].decode("utf-8").split("\r\n")
        self.assertEqual(paragraphs[0::3], ["Methods", "Results", "Módszer", "Eredmények"])
        self.assertTrue(paragraphs[1].endswith(" " + methods[-1][len("Methods: "):]))
        self.assertIn("A vizsgálati számítógép hangindulási késése 5,5 ms (SD 0,5 ms, 5–95. "
                      "percentilis 4,7–6,3 ms, 24 lejátszás) volt, a kelora-check 1.2.1 "
                      "programmal, visszacsatolással (loopback) mérve, 2027. január 1-jén.",
                      paragraphs[7])
        # The folder is no input of result files: nothing of it left out,
        # and it is left as it was.
        self.assertEqual(sorted(os.listdir(check)), ["onsets.csv", "onsets.svg", "report.txt"])
        with open(os.path.join(folder, "overview.html"), encoding="utf-8") as f:
            page = f.read()
        self.assertIn("<h2>Group comparison</h2>", page)
        self.assertIn("joins the paragraph in", page)


if __name__ == "__main__":
    harness.run_test_module(OPTIONS, ARGUMENTS, paths=("exe", "fixtures", "probe"))
