"""test_paths.py - kelora-report.exe and kelora-check.exe with paths that hold
letters the PC's ANSI code page lacks.

kelora.exe names its result files through UTF-16, so on an English Windows
(code page 1252) "Kelora_Bőrű Ödön" is there with its "ő" and "ű". The tools
must take such names from the command line, from a folder's listing, from a
wildcard and from a drop on the icon, and write their outputs under such
names, whatever the code page. One test per locale, given with --locale:
en_US.UTF-8 (1252), ru_RU.UTF-8 (1251) or ja_JP.UTF-8 (932, double-byte),
none of which has "ő" or "ű". Wine takes its code pages from the locale each
program starts in; the test first checks that it did.

In the folder "Vizsgálat ő":
- a command line names one result file outright, a folder "mappa ű" (with
  an English examination's file "Kelora_Søren Ødegård", its names UTF-8) and a
  wildcard "minta ő\\KELORA_TŰ*" (ignoring case), the first file once more,
  a groups table, the column to group by and every output under accented
  names: every participant is in the summary under the right name with its
  group, the shared dataset and the key have them all, and standard error
  holds the one line of the repeat, in UTF-8;
- the same three inputs dropped on the icon: the results folder is made
  beside the first, its summary has the three, and the console window shows
  the folder's name as it is;
- kelora-check --stimuli --out "Vizsgálat ő\\ellenőrzés ű" writes its report
  there and names it so.

Run: python3 tests/wine/test_paths.py --report build/windows/tools/kelora-report.exe \\
         --check build/windows/tools/kelora-check.exe \\
         --probe build/windows/tests/wine/wine_probe.exe \\
         --fixtures tests/report/fixtures --locale en_US.UTF-8
"""

import argparse
import csv
import io
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import harness  # noqa: E402
import test_drop as drop  # noqa: E402

OPTIONS = argparse.Namespace(report=None, check=None, probe=None, fixtures=None,
                             wineprefix=None, artifacts=None, locale=None)
ARGUMENTS = (("--report", None), ("--check", None), ("--probe", None), ("--fixtures", None),
             ("--wineprefix", None), ("--artifacts", None), ("--locale", None))

STUDY = "Vizsgálat ő"
COLUMN = "csoport ű"
# (where the input is under STUDY, the result file's name, the fixture, its
# participant as the file will hold it, and the group)
FILES = [
    ("", "Kelora_Bőrű Ödön", "Kelora_P101", "Bőrű Ödön", "A"),
    ("mappa ű", "Kelora_Kovács Ödön", "Kelora_Kovacs", "Kovács Ödön", "B"),
    # An English examination, whose names are UTF-8 and whose file kelora.exe
    # names "Kelora_" + the UTF-8 name.
    ("mappa ű", "Kelora_Søren Ødegård", "languages/Kelora_Soren", "Søren Ødegård", "B"),
    ("minta ő", "Kelora_Tűz Ő", "Kelora_T03", "T-03", "A"),
]
RUN_TIMEOUT = 120


def unwrapped(text):
    """The text without its line breaks and spaces: a console breaks a long
    line where its width ends, and drops the spaces at a row's end."""
    return "".join(text.split())


def rows_of(data, separator=None):
    """A table's rows, its byte-order mark passed over, split at the
    separator (by default the one its header gives after "file")."""
    text = data.decode("utf-8-sig")
    return list(csv.reader(io.StringIO(text, newline=""),
                           delimiter=separator or text[len("file")]))


class PathsTest(harness.DesktopTestCase):
    options = OPTIONS
    required = ("report", "check", "probe")

    def setUp(self):
        self.work = self.desktop.workdir("paths")  # with the stimuli, for kelora-check
        self.study = os.path.join(self.work, STUDY)
        for folder, name, fixture, participant, _ in FILES:
            os.makedirs(os.path.join(self.study, folder), exist_ok=True)
            with open(os.path.join(OPTIONS.fixtures, fixture), "rb") as f:
                data = f.read()
            # P101 becomes "Bőrű Ödön", in code page 1250 as kelora.exe writes it.
            if b"Subject ID: P101" in data:
                data = data.replace(b"Subject ID: P101",
                                    b"Subject ID: " + participant.encode("cp1250"), 1)
            with open(os.path.join(self.study, folder, name), "wb") as f:
                f.write(data)
        # The files' paths as the tables give them, and the inputs as a drop
        # or a command line gives them: the first file, the second one's
        # folder, a wildcard for the third.
        self.paths = [drop.windows_path(os.path.join(self.study, folder, name))
                      for folder, name, *_ in FILES]
        self.inputs = [self.paths[0], drop.windows_path(self.at("mappa ű")),
                       drop.windows_path(self.at("minta ő", "KELORA_TŰ*"))]

    def at(self, *names):
        return os.path.join(self.study, *names)

    def run_tool(self, exe, *args):
        """(exit code, standard output, standard error) of a command-line run."""
        done = subprocess.run([self.desktop.wine_run, exe, *args], cwd=self.work,
                              env=self.desktop.env, capture_output=True,
                              stdin=subprocess.DEVNULL, timeout=RUN_TIMEOUT)
        return (done.returncode, done.stdout.decode("utf-8", "replace"),
                done.stderr.decode("utf-8", "replace"))

    def test_names_the_ansi_code_page_lacks(self):
        locale = OPTIONS.locale or "en_US.UTF-8"
        self.assertEqual(*self.desktop.ansi_code_page_check(OPTIONS.probe, locale))
        with self.subTest(run="command line"):
            self.check_command_line()
        with self.subTest(run="drop"):
            self.check_drop()
        with self.subTest(run="kelora-check"):
            self.check_self_test()

    def check_command_line(self):
        with open(self.at("csoportok ő.csv"), "w", encoding="utf-8", newline="") as f:
            f.write(f"participant,{COLUMN}\r\n")
            f.write("".join(f"{p},{g}\r\n" for *_, p, g in FILES))
        win = lambda *names: drop.windows_path(self.at(*names))  # noqa: E731
        code, out, err = self.run_tool(
            OPTIONS.report, "--summary", win("összesítés ű.csv"),
            "--groups", win("csoportok ő.csv"), "--group-by", COLUMN,
            "--group-summary", win("csoportok összesítése ő.csv"),
            "--plots", win("görbék ű"), "--html", win("áttekintés ű.html"),
            "--share", win("megosztás ő"), "--key", win("kulcs ű.csv"),
            *self.inputs, self.paths[0])
        self.assertEqual((code, out), (0, ""), err)
        # The repeat, the two examinations that ended early and so count in
        # no group, then what was shared, under the files' own names.
        lines = err.split("\r\n")
        table = win("csoportok ő.csv")
        not_counted = "has no completed examination; not counted in group"
        self.assertEqual(lines[:3], [
            f"{self.paths[0]}: the same file as {self.paths[0]}; read once",
            f'{table}:3: warning: participant "Kovács Ödön" {not_counted} "B"',
            f'{table}:5: warning: participant "T-03" {not_counted} "A"'])
        self.assertIn("  " + win("megosztás ő"), lines)
        self.assertIn("  " + win("kulcs ű.csv") + " (8 codes added)", lines)
        with open(self.at("összesítés ű.csv"), "rb") as f:
            rows = rows_of(f.read())
        header = rows[0]
        found = [(row[0], row[header.index("participant")], row[header.index(COLUMN)])
                 for row in rows[1:]]
        self.assertEqual(found, [(path, p, g) for path, (*_, p, g) in zip(self.paths, FILES)])
        self.assertEqual([row[header.index("language")] for row in rows[1:]],
                         ["hu", "hu", "en", "hu"])
        names = sorted(p for *_, p, _ in FILES)
        with open(self.at("megosztás ő", "data", "task-acqequiv_description-summary_data.csv"),
                  "rb") as f:
            self.assertEqual(len(rows_of(f.read(), ",")), 1 + len(FILES))
        with open(self.at("kulcs ű.csv"), encoding="utf-8-sig") as f:
            key = list(csv.reader(f))
        self.assertEqual(sorted(row[0] for row in key[1:] if row[0] in names), names)
        with open(self.at("csoportok összesítése ő.csv"), encoding="utf-8") as f:
            self.assertIn(COLUMN, f.read())
        self.assertEqual(sorted(n for n in os.listdir(self.at("görbék ű"))),
                         sorted(f"curve_{name}_exam1.svg" for _, name, *_ in FILES))
        self.assertTrue(os.path.isfile(self.at("áttekintés ű.html")))

    def check_drop(self):
        program = harness.Program(self.desktop, "start", self.work,
                                  os.path.join(self.desktop.artifacts, "drop.log"),
                                  ["/wait", "/unix", OPTIONS.report, *self.inputs])
        self.addCleanup(self.desktop.end_program, program)

        def shown():
            if not program.running():
                raise harness.HarnessError("kelora-report ended before Enter; log: "
                                           + program.log())
            try:
                text = self.desktop.probe(OPTIONS.probe, "console", "kelora-report.exe")
            except harness.HarnessError:  # the console still being set up
                return None
            return text if "Press Enter to close this window." in text else None

        screen = harness.wait_until("kelora-report to ask for Enter", shown, RUN_TIMEOUT,
                                    interval=1.0)
        console = self.desktop.wait_window("the console window", name=".", program=program)
        self.desktop.screenshot("drop")
        self.desktop.focus(console)
        self.desktop.key("Return")
        self.assertEqual(program.wait("kelora-report to close after Enter"), 0, screen)
        folders = drop.result_folders(self.study)
        self.assertEqual(len(folders), 1, os.listdir(self.study))
        self.assertIn(unwrapped(drop.windows_path(self.at(folders[0]))), unwrapped(screen))
        self.assertIn("read 4 files, 4 examinations; none left out", screen)
        with open(self.at(folders[0], "summary.csv"), "rb") as f:
            rows = rows_of(f.read())
        participant = rows[0].index("participant")
        self.assertEqual([(row[0], row[participant]) for row in rows[1:]],
                         [(path, p) for path, (*_, p, _) in zip(self.paths, FILES)])

    def check_self_test(self):
        out = os.path.join(STUDY, "ellenőrzés ű")
        code, stdout, stderr = self.run_tool(OPTIONS.check, "--stimuli", "--out",
                                             out.replace("/", "\\"))
        self.assertEqual(code, 0, stdout + stderr)
        self.assertTrue(os.path.isfile(os.path.join(self.work, out, "report.txt")),
                        os.listdir(self.study))
        self.assertIn(unwrapped(out.replace("/", "\\") + "\\report.txt"), unwrapped(stdout))


if __name__ == "__main__":
    harness.run_test_module(OPTIONS, ARGUMENTS, paths=("report", "check", "probe", "fixtures"))
