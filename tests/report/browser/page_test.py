"""The overview page of kelora-report in headless Chromium: it loads
without a console error or a blocked request, its summary table holds the
summary CSV's values, a click on a column head sorts the rows, and the
plots by group show the groups left to right as the group summary lists
them.

Chromium is driven over its DevTools protocol on a pipe (file descriptors
3 and 4), so no port is opened. Screenshots of the page are left in the
work folder.

usage: page_test.py --report KELORA_REPORT --fixtures DIR --work DIR
"""
import argparse
import base64
import csv
import io
import json
import os
import shutil
import subprocess
import sys
import unittest

ARGS = None
SKIP = 77


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """One headless Chromium with a fresh profile, and one page in it."""

    def __init__(self, work):
        self.profile = os.path.join(work, "profile")
        shutil.rmtree(self.profile, ignore_errors=True)
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        args = [find_chromium(), "--headless", "--disable-gpu",
                "--disable-quic", "--no-first-run",
                "--disable-background-networking",
                "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + self.profile,
                "--remote-debugging-pipe", "--window-size=1300,1000",
                "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")

        def give_pipes():
            # Copies first: either end may be descriptor 3 or 4 already.
            reading, writing = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self.process = subprocess.Popen(
            args, preexec_fn=give_pipes, close_fds=False,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget",
                                 targetId=page["targetId"],
                                 flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.call(domain + ".enable")

    def close(self):
        try:
            self.session = None
            self.call("Browser.close")
        except (OSError, RuntimeError):
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)

    def _read_message(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 65536)
            if not chunk:
                raise RuntimeError("Chromium closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, **params):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params}
        if self.session:
            request["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(request).encode() + b"\0")
        while True:
            message = self._read_message()
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(method + ": " + str(message["error"]))
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def wait_for(self, method):
        while not any(e["method"] == method for e in self.events):
            message = self._read_message()
            if "method" in message:
                self.events.append(message)

    def load(self, url):
        self.events.clear()
        self.call("Page.navigate", url=url)
        self.wait_for("Page.loadEventFired")

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(str(result["exceptionDetails"]))
        return result["result"].get("value")

    def errors(self):
        """What the page reported as an error so far."""
        found = []
        for event in self.events:
            params = event.get("params", {})
            if event["method"] == "Runtime.exceptionThrown":
                found.append(str(params["exceptionDetails"]))
            elif (event["method"] == "Runtime.consoleAPICalled"
                  and params.get("type") in ("error", "assert", "warning")):
                found.append(str(params.get("args")))
            elif (event["method"] == "Log.entryAdded"
                  and params["entry"].get("level") in ("error", "warning")):
                found.append(params["entry"].get("text", ""))
        return found

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png",
                         captureBeyondViewport=True)["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))


TABLE_JS = """JSON.stringify({
  heads: Array.from(document.querySelectorAll('#summary thead th'))
             .map(th => th.textContent),
  rows: Array.from(document.querySelectorAll('#summary tbody tr'))
            .map(tr => Array.from(tr.cells).map(td => td.textContent))})"""


# The page's summary begins with these; the others follow in the CSV's order.
FIRST_COLUMNS = ["participant", "exam", "ending", "nat", "aler", "rer", "ger"]


def on_page(rows):
    """The CSV's rows as the page shows them: the first columns moved to the
    left, the file column holding the file's name only."""
    heads = rows[0]
    order = ([heads.index(c) for c in FIRST_COLUMNS]
             + [k for k, c in enumerate(heads) if c not in FIRST_COLUMNS])
    file_column = heads.index("file")
    shown = []
    for row in rows:
        cells = list(row)
        if row is not heads:
            cells[file_column] = os.path.basename(cells[file_column])
        shown.append([cells[k] for k in order])
    return shown


def click_head(browser, column):
    browser.evaluate("document.querySelectorAll('#summary thead th')[%d]"
                     ".click()" % column)


def left_out(stderr):
    """The messages that leave a file or an examination out (not warnings)."""
    return len([line for line in stderr.splitlines() if ": warning: " not in line])


class OverviewPage(unittest.TestCase):
    # The default tables, and those for Hungarian Excel (decimal comma).
    FORMATS = [("plain", [], ",", "."),
               ("excel", ["--sep", ";", "--decimal", ",", "--bom"], ";", ",")]

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(ARGS.work)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def make_page(self, name, options):
        summary = os.path.join(ARGS.work, name + ".csv")
        page = os.path.join(ARGS.work, name + ".html")
        run = subprocess.run(
            [ARGS.report, "--summary", summary, "--html", page] + options +
            [ARGS.fixtures], capture_output=True)
        self.assertEqual(run.returncode, 1, run.stderr)  # fixtures with faults
        with open(summary, encoding="utf-8-sig", newline="") as f:
            return page, f.read(), run.stderr.decode("utf-8")

    def test_loads_and_holds_the_csv_values(self):
        for name, options, separator, _ in self.FORMATS:
            with self.subTest(name):
                page, text, stderr = self.make_page(name, options)
                self.browser.load("file://" + os.path.abspath(page))
                self.assertEqual(self.browser.errors(), [])
                table = json.loads(self.browser.evaluate(TABLE_JS))
                rows = list(csv.reader(io.StringIO(text),
                                       delimiter=separator))
                shown = on_page(rows)
                self.assertEqual(table["heads"], shown[0])
                self.assertEqual(table["heads"][:7], FIRST_COLUMNS)
                self.assertEqual(table["rows"], shown[1:])
                # The whole path on hover over the file's name.
                titles = self.browser.evaluate(
                    "Array.from(document.querySelectorAll('#summary td.file'))"
                    ".map(td => td.title)")
                file_column = rows[0].index("file")
                self.assertEqual(titles, [r[file_column] for r in rows[1:]])
                self.assertTrue(all(os.sep in t for t in titles), titles)
                # The counts at the top: the fixtures' 8 result files,
                # Kelora_notes.txt and one broken examination left out.
                files = len({r[file_column] for r in rows[1:]})
                self.assertEqual(
                    self.browser.evaluate(
                        "document.querySelector('p.counts').textContent"),
                    "read %d files, %d examinations; %d left out (see the "
                    "messages below)" % (files, len(rows) - 1, left_out(stderr)))
                # Every message of standard error is listed on the page.
                listed = self.browser.evaluate(
                    "Array.from(document.querySelectorAll('.warnings li'))"
                    ".map(li => li.textContent)")
                self.assertEqual(listed, stderr.splitlines())
                curves = self.browser.evaluate(
                    "document.querySelectorAll('figure.curve svg').length")
                self.assertEqual(curves, len(rows) - 1)
                self.browser.screenshot(
                    os.path.join(ARGS.work, name + ".png"))

    def test_group_plots_in_the_group_summarys_order(self):
        # The groups table names them in an order that is not their names'
        # byte order (fiatal, idős, középkorú).
        groups = os.path.join(ARGS.work, "groups.csv")
        with open(groups, "w", encoding="utf-8", newline="") as f:
            f.write("participant,csoport\r\nP104,idős\r\nP101,fiatal\r\n"
                    "P105,idős\r\nP102,fiatal\r\nP106,középkorú\r\n")
        page = os.path.join(ARGS.work, "groups.html")
        group_summary = os.path.join(ARGS.work, "group_summary.csv")
        run = subprocess.run(
            [ARGS.report, "--summary", os.path.join(ARGS.work, "groups-summary.csv"),
             "--groups", groups, "--group-by", "csoport", "--group-summary",
             group_summary, "--html", page, ARGS.fixtures], capture_output=True)
        self.assertEqual(run.returncode, 1, run.stderr)  # fixtures with faults
        listed = []
        with open(group_summary, encoding="utf-8", newline="") as f:
            for row in csv.DictReader(f):
                if row["group"] not in listed:
                    listed.append(row["group"])
        self.assertEqual(listed, ["idős", "fiatal", "középkorú"])

        self.browser.load("file://" + os.path.abspath(page))
        self.assertEqual(self.browser.errors(), [])
        # Each plot's group names (the label above "n = ..."), left to right
        # as they are laid out on the page.
        shown = self.browser.evaluate("""
          Array.from(document.querySelectorAll('figure.group-plot svg')).map(svg => {
            const texts = Array.from(svg.querySelectorAll('text'));
            return texts.filter((t, k) => k + 1 < texts.length &&
                                          texts[k + 1].textContent.startsWith('n = '))
                        .sort((a, b) => a.getBoundingClientRect().left -
                                        b.getBoundingClientRect().left)
                        .map(t => t.textContent);
          })""")
        self.assertEqual(shown, [listed] * 7)
        self.browser.screenshot(os.path.join(ARGS.work, "groups.png"))

    def test_reference_plots_mark_each_participant(self):
        # The made-up study against itself: every participant of the study
        # is a dot and a line on each measure's histogram, inside its plot.
        study = os.path.join(ARGS.fixtures, "study")
        page = os.path.join(ARGS.work, "reference.html")
        run = subprocess.run(
            [ARGS.report, "--summary", os.path.join(ARGS.work, "reference-summary.csv"),
             "--groups", os.path.join(study, "groups.csv"), "--reference", study,
             "--reference-age-window", "100", "--html", page, study],
            capture_output=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.browser.load("file://" + os.path.abspath(page))
        self.assertEqual(self.browser.errors(), [])
        plots = json.loads(self.browser.evaluate("""JSON.stringify(
          Array.from(document.querySelectorAll('figure.reference-plot svg')).map(svg => {
            const box = svg.getBoundingClientRect();
            const dots = Array.from(svg.querySelectorAll('circle'));
            return {
              heading: svg.querySelector('text').textContent,
              dots: dots.map(c => c.querySelector('title').textContent),
              inside: dots.every(c => {
                const r = c.getBoundingClientRect();
                return r.left >= box.left && r.right <= box.right &&
                       r.top >= box.top && r.bottom <= box.bottom;
              }),
              bars: svg.querySelectorAll('rect').length - 2};
          }))"""))
        self.assertEqual([p["heading"] for p in plots],
                         ["NAT in the reference", "ALER in the reference",
                          "RER in the reference", "GER in the reference"])
        for plot in plots:
            self.assertEqual(len(plot["dots"]), 14, plot)  # the participants table
            self.assertTrue(plot["inside"], plot)
            self.assertGreater(plot["bars"], 1, plot)
        self.assertIn("C01: 0.0377, percentile 11.5", plots[1]["dots"])
        box = json.loads(self.browser.evaluate(
            "JSON.stringify(document.getElementById('reference').getBoundingClientRect())"))
        height = json.loads(self.browser.evaluate(
            "JSON.stringify(document.querySelector('#reference ~ div.groups')"
            ".getBoundingClientRect().bottom)"))
        data = self.browser.call(
            "Page.captureScreenshot", format="png", captureBeyondViewport=True,
            clip={"x": 0, "y": box["top"] + self.browser_scroll(), "width": 1300,
                  "height": height - box["top"], "scale": 1})["data"]
        with open(os.path.join(ARGS.work, "reference.png"), "wb") as out:
            out.write(base64.b64decode(data))

    def browser_scroll(self):
        return json.loads(self.browser.evaluate("JSON.stringify(window.scrollY)"))

    def test_participants_sort_and_align_as_text(self):
        # Names of digits only, beside others and alone: 012 before 7, as
        # text.
        renamed = {"P101": b"012", "P102": b"007", "P103": b"7",
                   "P104": b"100"}
        for case, kept in (("mixed", None), ("digits", renamed)):
            with self.subTest(case):
                folder = os.path.join(ARGS.work, "names-" + case)
                shutil.rmtree(folder, ignore_errors=True)
                os.makedirs(folder)
                for name in os.listdir(ARGS.fixtures):
                    if (not name.startswith("Kelora_") or
                            kept and name[len("Kelora_"):] not in kept):
                        continue
                    with open(os.path.join(ARGS.fixtures, name), "rb") as f:
                        data = f.read()
                    for old, new in renamed.items():
                        data = data.replace(
                            b"Subject ID: " + old.encode() + b"\r",
                            b"Subject ID: " + new + b"\r")
                    with open(os.path.join(folder, name), "wb") as f:
                        f.write(data)
                page = os.path.join(ARGS.work, "names-%s.html" % case)
                summary = os.path.join(ARGS.work, "names-%s.csv" % case)
                subprocess.run([ARGS.report, "--summary", summary, "--html",
                                page, folder], capture_output=True)
                with open(summary, encoding="utf-8", newline="") as f:
                    names = [row["participant"] for row in csv.DictReader(f)]
                for new in renamed.values():
                    self.assertIn(new.decode(), names)
                self.browser.load("file://" + os.path.abspath(page))
                heads = json.loads(self.browser.evaluate(TABLE_JS))["heads"]
                k = heads.index("participant")
                filled = sorted(n for n in names if n != "")
                empty = [n for n in names if n == ""]
                for expected in (filled + empty, filled[::-1] + empty):
                    click_head(self.browser, k)
                    table = json.loads(self.browser.evaluate(TABLE_JS))
                    self.assertEqual([r[k] for r in table["rows"]], expected)
                aligned = self.browser.evaluate(
                    "Array.from(document.querySelectorAll('#summary tbody "
                    "tr')).map(tr => getComputedStyle(tr.cells[%d])"
                    ".textAlign)" % k)
                self.assertEqual(set(aligned), {"start"})
                self.assertEqual(self.browser.errors(), [])
                self.browser.screenshot(
                    os.path.join(ARGS.work, "names-%s.png" % case))

    def test_click_sorts(self):
        for name, options, separator, mark in self.FORMATS:
            page, text, _ = self.make_page(name, options)
            heads, *body = on_page(
                list(csv.reader(io.StringIO(text), delimiter=separator)))
            self.browser.load("file://" + os.path.abspath(page))

            def number(cell):
                return float(cell.replace(mark, "."))

            for column, numeric in (("aler", True), ("nat", True),
                                    ("exam", True), ("ending", False)):
                with self.subTest(name + " " + column):
                    k = heads.index(column)
                    filled = [r for r in body if r[k] != ""]
                    empty = [r for r in body if r[k] == ""]
                    key = ((lambda r: number(r[k])) if numeric
                           else (lambda r: r[k]))
                    click_head(self.browser, k)
                    table = json.loads(self.browser.evaluate(TABLE_JS))
                    shown = [r[k] for r in table["rows"]]
                    up = sorted(filled, key=key)
                    self.assertEqual(shown,
                                     [r[k] for r in up] + [""] * len(empty))
                    click_head(self.browser, k)
                    table = json.loads(self.browser.evaluate(TABLE_JS))
                    shown = [r[k] for r in table["rows"]]
                    down = sorted(filled, key=key, reverse=True)
                    self.assertEqual(shown,
                                     [r[k] for r in down] + [""] * len(empty))
                    # Whole rows move, not single cells.
                    self.assertEqual(sorted(table["rows"]), sorted(body))
            self.assertEqual(self.browser.errors(), [])
            self.browser.screenshot(
                os.path.join(ARGS.work, name + "-sorted.png"))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--report", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--work", required=True)
    ARGS, rest = parser.parse_known_args()
    if not find_chromium():
        print("no chromium on PATH (scripts/install-deps installs it)")
        return SKIP
    os.makedirs(ARGS.work, exist_ok=True)
    program = unittest.main(argv=[sys.argv[0]] + rest, exit=False)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
