"""test_bundle.py - the release ZIP holds what the user guide promises, and works unpacked.

The bundle is unpacked into a fresh folder and used as the guide tells the
experimenter: the demo sounds are copied beside kelora.exe, the program is
started there and left with "Kilépés", kelora-sim writes a sample result file
and kelora-report analyses it. The command-line tools' --help and their
answer to an unknown option, and the version resource of every program, are
checked as the bundle has them.

Run: python3 tests/wine/test_bundle.py --zip build/windows/kelora-1.3.0-win64.zip \\
         --version 1.2.0 [--build-dir build/windows] [TestClass]
     With --build-dir the package is built first (cmake --build DIR --target
     package). ctest --preset windows -R wine.bundle runs it so.
"""

import argparse
import csv
import io
import os
import re
import shutil
import subprocess
import sys
import unittest
import wave
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

OPTIONS = argparse.Namespace(zip=None, version=None, build_dir=None, cmake="cmake",
                             windres="x86_64-w64-mingw32-windres", wineprefix=None,
                             artifacts=None)

PROGRAMS = ["kelora.exe", "kelora-report.exe", "kelora-sim.exe", "kelora-check.exe"]
TOOLS = ["kelora-report.exe", "kelora-sim.exe", "kelora-check.exe"]
SOUNDS = [f"{n}.wav" for n in range(1, 9)]
GUIDES = ["Utmutato.txt", "UserGuide.txt"]
# The texts for Notepad: the two guides and the list of changes.
TEXTS = GUIDES + ["CHANGES.txt"]
SOUND_FOLDER = "hangok"
# The built-in languages written out, to copy for another (in languages\).
LANGUAGE_FOLDER = "languages"
LANGUAGE_FILES = {"english.txt": "en", "magyar.txt": "hu"}

SUMMARY_GOLDEN = os.path.join(harness.ROOT, "tests", "report", "golden", "summary.csv")

# The sample of the user guide's section on kelora-sim, with a fixed date and
# an experimenter whose name needs code page 1250 on its way through both
# tools' command lines and the result file.
SAMPLE = {"seed": "42", "answers": "ccwcccwc", "participant": "SAMPLE",
          "experimenter": "Szőke Gréta", "date": "2024-05-16T14:45:09"}
# What the summary row of that examination says: every answer after the
# pattern is correct, so the two wrong ones fall in the training phases.
SAMPLE_ROW = {"file": "Kelora_SAMPLE", "exam": "1", "participant": "SAMPLE",
              "experimenter": "Szőke Gréta", "date": "2024-05-16", "time": "14:45:09",
              "completed": "1", "last_phase": "7", "acq_errors": "2", "ret_trials": "36",
              "ret_errors": "0", "gen_trials": "12", "gen_errors": "0",
              "acq_rt_mean": "500.0", "ret_rt_median": "500.0"}


def top_folder():
    return os.path.splitext(os.path.basename(OPTIONS.zip))[0]


def expected_files():
    """The bundle's files, as paths inside the ZIP."""
    top = top_folder()
    return sorted([f"{top}/{name}" for name in PROGRAMS + TEXTS]
                  + [f"{top}/{SOUND_FOLDER}/{name}" for name in SOUNDS]
                  + [f"{top}/{LANGUAGE_FOLDER}/{name}" for name in LANGUAGE_FILES])


def set_up_package():
    if OPTIONS.build_dir:
        done = subprocess.run([OPTIONS.cmake, "--build", OPTIONS.build_dir, "--target", "package"],
                              capture_output=True, stdin=subprocess.DEVNULL, timeout=1800)
        if done.returncode != 0:
            raise AssertionError("building the package failed:\n"
                                 + done.stdout.decode(errors="replace")[-3000:]
                                 + done.stderr.decode(errors="replace")[-3000:])
    if not OPTIONS.zip or not os.path.isfile(OPTIONS.zip):
        raise FileNotFoundError(f"no release ZIP {OPTIONS.zip}: build the package target")
    if not OPTIONS.version:
        raise unittest.SkipTest("pass --version, the project's version")


class BundleContentsTest(unittest.TestCase):
    """The ZIP's listing, its guides, its sounds and the programs' version resources."""

    @classmethod
    def setUpClass(cls):
        set_up_package()
        cls.bundle = zipfile.ZipFile(OPTIONS.zip)

    @classmethod
    def tearDownClass(cls):
        cls.bundle.close()

    def test_listing(self):
        self.assertIn(OPTIONS.version, os.path.basename(OPTIONS.zip),
                      "the ZIP is named with the version")
        files = sorted(i.filename for i in self.bundle.infolist() if not i.is_dir())
        self.assertEqual(files, expected_files())

    def test_texts_are_utf8_with_bom_and_crlf(self):
        for name in TEXTS:
            with self.subTest(text=name):
                data = self.bundle.read(f"{top_folder()}/{name}")
                self.assertTrue(data.startswith(b"\xef\xbb\xbf"), "UTF-8 byte-order mark")
                text = data[3:].decode("utf-8")  # fails on anything but UTF-8
                self.assertNotIn("\ufeff", text, "one byte-order mark, at the start")
                self.assertTrue(text.endswith("\r\n"), "the last line ends with CR LF")
                self.assertEqual(re.findall(r"\r(?!\n)|(?<!\r)\n", text), [],
                                 "every line ends with CR LF, and only there")
                self.assertIn(OPTIONS.version, text.splitlines()[0], "the version on top")
                self.assertNotRegex(text, r"@[A-Z_]+@", "a placeholder left unfilled")

    def test_language_files_are_utf8_with_bom_and_crlf(self):
        for name, code in LANGUAGE_FILES.items():
            with self.subTest(language=name):
                data = self.bundle.read(f"{top_folder()}/{LANGUAGE_FOLDER}/{name}")
                self.assertTrue(data.startswith(b"\xef\xbb\xbf"), "UTF-8 byte-order mark")
                text = data[3:].decode("utf-8")
                self.assertEqual(re.findall(r"\r(?!\n)|(?<!\r)\n", text), [],
                                 "every line ends with CR LF, and only there")
                self.assertIn(f"\r\nlanguage = {code}\r\n", text)
                # Complete, not only naming the built-in language.
                self.assertIn("\r\nwelcome.1 = ", text)
                self.assertIn("\r\ntitle.2 = ", text)

    def test_changes_in_both_languages_files_first(self):
        text = self.bundle.read(f"{top_folder()}/CHANGES.txt").decode("utf-8-sig")
        english, hungarian = text.split("\r\nVáltozások (", 1)
        # Each half begins with what changed in the files and the measures.
        self.assertRegex(english, r"since 1\.2\.1\r\n=+\r\n.*\r\n\r\nResult files and measures\r\n")
        self.assertRegex(hungarian, r"^[^\r]*1\.2\.1[^\r]*\r\n=+\r\n\r\nEredményfájlok és mutatók\r\n")

    def test_sounds_are_wave_files(self):
        for name in SOUNDS:
            with self.subTest(sound=name):
                data = self.bundle.read(f"{top_folder()}/{SOUND_FOLDER}/{name}")
                with wave.open(io.BytesIO(data)) as sound:
                    self.assertGreater(sound.getnframes(), 0)

    def test_version_resources(self):
        major, minor, patch = OPTIONS.version.split(".")
        fixed = rf"\b{major},\s*{minor},\s*{patch},\s*0\b"
        workdir = os.path.join(artifacts_dir(self.__class__.__name__), "exe")
        os.makedirs(workdir, exist_ok=True)
        for name in PROGRAMS:
            with self.subTest(program=name):
                path = os.path.join(workdir, name)
                with open(path, "wb") as f:
                    f.write(self.bundle.read(f"{top_folder()}/{name}"))
                done = subprocess.run([OPTIONS.windres, "-J", "coff", "-i", path, "-O", "rc"],
                                      capture_output=True, stdin=subprocess.DEVNULL,
                                      timeout=harness.COMMAND_TIMEOUT)
                self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
                # Only the version resource, not the pictures, goes into a failure's message.
                blocks = re.findall(r"^\S+ VERSIONINFO\n.*?^END$",
                                    done.stdout.decode("latin-1"), re.DOTALL | re.MULTILINE)
                self.assertEqual(len(blocks), 1, f"one version resource in {name}")
                rc = blocks[0]
                self.assertRegex(rc, r"FILEVERSION\s+" + fixed)
                self.assertRegex(rc, r"PRODUCTVERSION\s+" + fixed)
                for key in ("FileVersion", "ProductVersion"):
                    self.assertIn(f'VALUE "{key}", "{OPTIONS.version}"', rc)
                self.assertIn(f'VALUE "OriginalFilename", "{name}"', rc)


def artifacts_dir(label):
    base = OPTIONS.artifacts or os.path.join(harness.ROOT, "build", "bundle-test")
    return os.path.join(os.path.abspath(base), label)


class BundleRunTest(unittest.TestCase):
    """The bundle unpacked into a fresh folder, set up and used as the guide says, under Wine."""

    @classmethod
    def setUpClass(cls):
        set_up_package()
        artifacts = artifacts_dir(cls.__name__)
        shutil.rmtree(artifacts, ignore_errors=True)
        cls.desktop = harness.WineDesktop(wineprefix=OPTIONS.wineprefix, artifacts=artifacts)
        cls.desktop.__enter__()
        unpacked = os.path.join(artifacts, "unpacked")
        with zipfile.ZipFile(OPTIONS.zip) as bundle:
            bundle.extractall(unpacked)
        cls.folder = os.path.join(unpacked, top_folder())
        # "Put the eight sound files beside the programs: copy 1.wav ... 8.wav
        # from the hangok folder into C:\Kelora itself"
        for name in SOUNDS:
            shutil.copy(os.path.join(cls.folder, SOUND_FOLDER, name), cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def run_tool(self, *args):
        """Runs a program of the bundle from its folder; (exit code, stdout, stderr) as text."""
        try:
            done = subprocess.run([self.desktop.wine_run, os.path.join(self.folder, args[0]),
                                   *args[1:]], cwd=self.folder, env=self.desktop.env,
                                  capture_output=True, stdin=subprocess.DEVNULL,
                                  timeout=harness.EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise harness.HarnessError(f"{' '.join(args)} did not end") from None
        return (done.returncode, done.stdout.decode("utf-8", "replace"),
                done.stderr.decode("utf-8", "replace"))

    def test_kelora_starts_and_quits(self):
        before = sorted(os.listdir(self.folder))
        program = self.desktop.start_program(os.path.join(self.folder, "kelora.exe"), self.folder)
        self.addCleanup(self.desktop.end_program, program)
        dialog = self.desktop.wait_window(
            "the sign-in dialog", cls=r"^kelora\.exe$", program=program,
            predicate=lambda w: w.name == "" and w.width > 300 and w.height > 200)
        self.desktop.focus(dialog)
        self.desktop.wait_settled("the sign-in dialog", window=dialog)
        self.desktop.screenshot("bundle-sign-in")
        # The focus rests on "Új vizsgálat"; "Kilépés" is two tab stops on.
        self.desktop.key("Tab", "Tab", "space")
        code = program.wait("kelora.exe to exit after Kilépés")
        self.assertEqual(code, 0, f"exit code after Kilépés; log: {program.log_path}")
        self.assertEqual(sorted(os.listdir(self.folder)), before,
                         "Kilépés writes nothing into the program's folder")

    def test_sample_file_and_report(self):
        for name in ("Kelora_SAMPLE", "summary.csv", "trials.csv"):
            if os.path.exists(os.path.join(self.folder, name)):
                os.remove(os.path.join(self.folder, name))
        code, out, err = self.run_tool("kelora-sim.exe", "--seed", SAMPLE["seed"],
                                       "--answers", SAMPLE["answers"],
                                       "--participant", SAMPLE["participant"],
                                       "--experimenter", SAMPLE["experimenter"],
                                       "--date", SAMPLE["date"], "--out", "Kelora_SAMPLE")
        self.assertEqual(code, 0, f"kelora-sim: {err}")
        self.assertTrue(os.path.isfile(os.path.join(self.folder, "Kelora_SAMPLE")))

        # As the guide has it, with the wildcard left for the program to expand.
        code, out, err = self.run_tool("kelora-report.exe", "--summary", "summary.csv",
                                       "--trials", "trials.csv", "Kelora_*")
        self.assertEqual(code, 0, f"kelora-report: {err}")
        with open(SUMMARY_GOLDEN, "rb") as f:
            header = f.read().split(b"\r\n", 1)[0]
        with open(os.path.join(self.folder, "summary.csv"), "rb") as f:
            summary = f.read()
        self.assertEqual(summary.split(b"\r\n", 1)[0], header, "the summary's header row")
        rows = list(csv.DictReader(io.StringIO(summary.decode("utf-8"), newline="")))
        self.assertEqual(len(rows), 1, "one examination, one row")
        self.assertEqual({k: rows[0][k] for k in SAMPLE_ROW}, SAMPLE_ROW)
        self.assertEqual(int(rows[0]["answers"]), int(rows[0]["nat"]) + 48)
        with open(os.path.join(self.folder, "trials.csv"), "rb") as f:
            trials = list(csv.DictReader(io.StringIO(f.read().decode("utf-8"), newline="")))
        self.assertEqual(len(trials), int(rows[0]["answers"]), "one trials row per answer")

    def test_tool_arguments(self):
        for tool in TOOLS:
            with self.subTest(tool=tool, args="--help"):
                code, out, err = self.run_tool(tool, "--help")
                self.assertEqual(code, 0, err)
                self.assertIn("usage: " + tool[:-len(".exe")], out)
            with self.subTest(tool=tool, args="--no-such-option"):
                code, out, err = self.run_tool(tool, "--no-such-option")
                self.assertEqual(code, 2, f"exit status for a bad argument: {out}{err}")
                self.assertEqual(len(err.splitlines()), 1, f"one line on standard error: {err!r}")
                self.assertIn("--no-such-option", err)
                self.assertEqual(out, "", "nothing on standard output")
        # kelora-sim takes a name in the command line's own characters and
        # refuses one that code page 1250 cannot write.
        with self.subTest(tool="kelora-sim.exe", args="--participant outside 1250"):
            code, out, err = self.run_tool("kelora-sim.exe", "--seed", "1", "--answers", "c",
                                           "--participant", "Женя", "--out", "Kelora_Zhenya")
            self.assertEqual(code, 2, f"exit status: {out}{err}")
            self.assertIn("--participant holds U+0416 'Ж'", err)
            self.assertFalse(os.path.exists(os.path.join(self.folder, "Kelora_Zhenya")))
        # In another language it keeps the name in UTF-8, in the title line's
        # encoding, and names the file with it as kelora.exe does.
        with self.subTest(tool="kelora-sim.exe", args="--language ru"):
            code, out, err = self.run_tool("kelora-sim.exe", "--seed", "1", "--answers", "c",
                                           "--stop-after", "1", "--language", "ru",
                                           "--participant", "Женя", "--out", "Kelora_Женя")
            self.assertEqual(code, 0, f"exit status: {out}{err}")
            with open(os.path.join(self.folder, "Kelora_Женя"), "rb") as f:
                written = f.read()
            self.assertTrue(written.startswith(
                "\r\nKelora - Acq. Equiv. (ru, UTF-8)\r\nSubject ID: Женя\r\n".encode()),
                written[:80])


def main():
    harness.run_test_module(OPTIONS, (
        ("--zip", None), ("--version", None), ("--build-dir", None), ("--cmake", "cmake"),
        ("--windres", "x86_64-w64-mingw32-windres"), ("--wineprefix", None),
        ("--artifacts", None)), paths=("zip",))


if __name__ == "__main__":
    main()
