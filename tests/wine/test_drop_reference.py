"""test_drop_reference.py - a reference sample dropped on kelora-report.exe
with the study: the folder of a dataset (its dataset_description.json)
dropped together with the patients' result files and their groups table is
taken as the reference, not read as result files; the console names it,
and the summary and the participants table gain each participant's
percentile ranks and z-scores among the controls within 5 years of their
age, in the locale's decimal symbol.

Run: python3 tests/wine/test_drop_reference.py --exe build/windows/tools/kelora-report.exe
         --probe build/windows/tests/wine/wine_probe.exe
         --fixtures tests/report/fixtures [TestClass]
"""

import csv
import os
import sys
from decimal import Decimal, ROUND_HALF_UP
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import harness  # noqa: E402
import test_drop  # noqa: E402
from test_drop import ARGUMENTS, OPTIONS, read_rows, table_format, windows_path  # noqa: E402

SUMMARY_HEADER = ["exam", "participant", "experimenter", "date", "time", "completed",
                  "nat", "aler", "rer", "ger", "group", "age"]


def controls():
    """24 controls of ages 20 to 31, two of each, with measures that tie
    (every third one alike) and one early-ended examination first."""
    rows = []
    for k in range(24):
        code = "K%03d" % (k + 1)
        nat = 40 + (k % 8) * 9
        aler = Fraction(k % 5, 20)
        rer = Fraction(k % 7, 36)
        ger = Fraction(k % 4, 12)
        if k == 5:
            rows.append(["1", code, "E01", "2024-01-05", "09:00:00", "0", "30",
                         "0.5000", "", "", "kontroll", str(20 + k // 2)])
        rows.append(["1" if k != 5 else "2", code, "E01", "2024-01-%02d" % (1 + k),
                     "10:00:00", "1", str(nat), "%.4f" % aler, "%.4f" % rer,
                     "%.4f" % ger, "kontroll", str(20 + k // 2)])
    return rows


def write_dataset(folder, rows):
    os.makedirs(os.path.join(folder, "data"))
    with open(os.path.join(folder, "dataset_description.json"), "w", encoding="utf-8") as f:
        f.write('{\n  "@context": "https://schema.org/",\n  "@type": "Dataset",\n'
                '  "name": "Kontrollok 2024",\n  "description": "healthy volunteers"\n}\n')
    with open(os.path.join(folder, "data", "task-acqequiv_description-summary_data.csv"),
              "w", encoding="utf-8", newline="") as f:
        writer = csv.writer(f, lineterminator="\r\n")
        writer.writerow(SUMMARY_HEADER)
        writer.writerows(rows)


def expected(rows, age, values):
    """ref_n and the eight figures worked out here, with the decimal mark."""
    first = {}
    for row in rows:
        if row[5] == "1" and row[1] not in first:
            first[row[1]] = row
    compared = [r for r in first.values() if abs(float(r[11]) - age) <= 5]
    cells = [str(len(compared))]
    for m, value in zip(range(6, 10), values):
        ref = [Fraction(r[m]) for r in compared]
        x = Fraction(value)
        below = sum(1 for v in ref if v < x)
        equal = sum(1 for v in ref if v == x)
        tenths = (Fraction(1000) * (below + Fraction(equal, 2)) / len(ref) +
                  Fraction(1, 2)).__floor__()
        mean = sum(ref) / len(ref)
        var = sum((v - mean) ** 2 for v in ref) / (len(ref) - 1)
        z = (Decimal((x - mean).numerator) / Decimal((x - mean).denominator)) / \
            (Decimal(var.numerator) / Decimal(var.denominator)).sqrt()
        cells += ["%d.%d" % (tenths // 10, tenths % 10),
                  str(z.quantize(Decimal("0.01"), rounding=ROUND_HALF_UP))]
    return [c.replace(".", table_format()[1]) for c in cells]


class ReferenceDropTest(test_drop.ConsoleRunCase):
    def test_dataset_dropped_with_the_files(self):
        work = self.desktop.workdir("reference-drop", stimuli=False)
        data = os.path.join(work, "betegek")
        reference = os.path.join(work, "kontrollok")
        os.makedirs(data)
        rows = controls()
        write_dataset(reference, rows)
        results = []
        for name in ("Kelora_P101", "Kelora_P104", "Kelora_P105"):
            results.append(os.path.join(data, name))
            with open(results[-1], "wb") as f:
                f.write(self.fixture(name))
        with open(os.path.join(data, "groups.csv"), "w", encoding="utf-8", newline="") as f:
            f.write("participant,csoport,kor\r\nP101,beteg,23.5\r\nP104,beteg,22\r\n"
                    "P105,beteg,40\r\n")
        # The controls' folder first, as a lab may drag it.
        args = [windows_path(reference), *(windows_path(p) for p in results)]
        program = self.start_in_own_console(self.options.exe, work, args)
        found = self.wait_for_results(data, program, curves=4,
                                      also={"participants.csv"})
        screen = self.console_text(program)
        self.assertEqual(self.close_with_enter(program, "reference-drop"), 0)
        self.assertIn("the reference sample is the dataset " + windows_path(reference),
                      screen)
        self.assertIn('reference "Kontrollok 2024"', screen)
        self.assertIn("24 participants, ages 20 to 31; compared by age, within 5 years",
                      screen)
        # P105, 40, has none within 5 years: named with the count.
        self.assertIn('participant "P105" (age 40) has 0 reference participants within 5 '
                      "years, fewer than 10", screen)
        folder = os.path.join(data, found)
        self.assertEqual([n for n in os.listdir(work) if n.startswith("kelora-report-")], [])
        for table in ("summary.csv", "participants.csv"):
            table_rows = read_rows(os.path.join(folder, table))
            header = table_rows[0]
            at = header.index("ref_n")
            self.assertEqual(header[at - 1], "gen_rt_correct_median")
            self.assertEqual(header[at:at + 9],
                             ["ref_n", "nat_pct", "nat_z", "aler_pct", "aler_z",
                              "rer_pct", "rer_z", "ger_pct", "ger_z"])
            p101 = next(r for r in table_rows[1:] if r[header.index("participant")] == "P101")
            self.assertEqual(p101[at:at + 9],
                             expected(rows, 23.5, ["58", "0.0862", "0.1944", "0.0833"]))
            p105 = [r for r in table_rows[1:] if r[header.index("participant")] == "P105"]
            self.assertTrue(all(r[at:at + 9] == ["0"] + [""] * 8 for r in p105), p105)
        with open(os.path.join(folder, "overview.html"), encoding="utf-8") as f:
            page = f.read()
        self.assertIn('<h2 id="reference">Reference</h2>', page)
        self.assertEqual(page.count('<figure class="reference-plot">'), 4)


if __name__ == "__main__":
    harness.run_test_module(OPTIONS, ARGUMENTS, paths=("exe", "fixtures", "probe"))
