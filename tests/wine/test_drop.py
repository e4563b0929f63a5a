"""test_drop.py - kelora-report.exe as an experimenter starts it without a
command line: result files dropped on its icon, or a double-click.

Wine's start opens the program in a console window of its own, as Explorer
does. The program writes everything into a new folder
kelora-report-YYYYMMDD-HHMMSS beside the first file (after a double-click,
in its own folder, from the result files there), says where, and waits for
Enter; the test presses it. A run from a command line, with options, keeps
to them and makes no folder.

Run: python3 tests/wine/test_drop.py --exe build/windows/tools/kelora-report.exe
         --fixtures tests/report/fixtures [TestClass]
"""

import argparse
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import harness  # noqa: E402

OPTIONS = argparse.Namespace(exe=None, fixtures=None, wineprefix=None, artifacts=None)
ARGUMENTS = (("--exe", None), ("--fixtures", None), ("--wineprefix", None),
             ("--artifacts", None))
FOLDER = re.compile(r"^kelora-report-\d{8}-\d{6}$")
WRITTEN = {"summary.csv", "trials.csv", "phases.csv", "overview.html"}


def windows_path(path):
    """The path as Wine's Z: drive shows it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def result_folders(folder):
    return [name for name in os.listdir(folder) if FOLDER.match(name)]


class DropTest(harness.DesktopTestCase):
    options = OPTIONS
    required = ("exe",)

    def start_in_own_console(self, exe, cwd, args):
        """exe started by Wine's start, in a new console window."""
        label = os.path.basename(cwd)
        program = harness.Program(self.desktop, "start", cwd,
                                  os.path.join(self.desktop.artifacts, label + ".log"),
                                  ["/wait", "/unix", exe, *args])
        self.addCleanup(self.desktop.end_program, program)
        return program

    def wait_for_results(self, folder, program, curves):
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
            return found[0] if WRITTEN <= names and have_curves == curves else None

        return harness.wait_until("the results folder", written, harness.WINDOW_TIMEOUT)

    def close_with_enter(self, program, label):
        console = self.desktop.wait_window("the console window", name=".", program=program)
        self.desktop.wait_settled("the console's text", console)
        self.desktop.screenshot(label)
        self.desktop.focus(console)
        self.desktop.key("Return")
        return program.wait("kelora-report to close after Enter")

    def fixture(self, name):
        with open(os.path.join(self.options.fixtures, name), "rb") as f:
            return f.read()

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
        with open(os.path.join(data, results, "summary.csv"), encoding="utf-8") as f:
            rows = f.read().splitlines()
        self.assertEqual(len(rows), 3)  # the header and one row per examination
        self.assertIn(windows_path(os.path.join(data, "Kelora_T03")) + ",", rows[1])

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


if __name__ == "__main__":
    harness.run_test_module(OPTIONS, ARGUMENTS, paths=("exe", "fixtures"))
