#!/usr/bin/env python3
"""demo.py - one complete examination of kelora.exe by a scripted participant, headless.

scripts/run runs it on a machine without a display: kelora.exe under Wine on
a private X server, with sound into a PulseAudio null sink, in the given
working directory; the participant of tests/wine/participant.py signs in,
answers all seven phases (a few answers wrong, as a learner's would be) and
dismisses the screens. A screenshot of every screen goes to WORKDIR/screens,
and the result file's path and content are printed at the end.

Usage: demo.py --exe kelora.exe --workdir DIR [--wineprefix PREFIX]
Exit status: the program's (1 after an examination), 3 when the demo could
not run it to its end.
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import participant as pt  # noqa: E402

# One letter per answer of a phase: c right, w wrong; right after that.
PLAN = {1: "wcccc", 2: "cwcccc", 3: "ccwcccccc", 4: "cccccccw", 6: "cccccw",
        7: "ccw" + "c" * 20 + "w"}
# The screens kept: (phase, trial) -> (question label, feedback label).
PICTURES = {
    (1, 1): ("question-first", "feedback-wrong"),
    (1, 2): ("question", "feedback-right"),
    (7, 1): ("test-question", "test-feedback"),
}
LABELS = ["sign-in", "sign-in-filled", "welcome", "feedback-off notice", "farewell"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--workdir", required=True)
    parser.add_argument("--wineprefix")
    options = parser.parse_args()
    harness.stop_cleanly_on_sigterm()

    workdir = os.path.abspath(options.workdir)
    screens = os.path.join(workdir, "screens")
    name = time.strftime("Demo-%Y%m%d-%H%M%S")
    experimenter = None if os.path.exists(os.path.join(workdir, "aa.cfg")) else "Demo"
    with harness.WineDesktop(wineprefix=options.wineprefix, artifacts=screens) as desktop:
        program = desktop.start_program(os.path.abspath(options.exe), workdir)
        person = pt.Participant(desktop, program, workdir, name, experimenter,
                                shoot=lambda label: label if label in LABELS else None)
        print(f"demo: kelora.exe in {workdir}; participant {name}; screenshots in {screens}",
              flush=True)
        try:
            person.sign_in()
            person.welcome()
            person.run(PLAN, pictures=lambda i, phase, number:
                       PICTURES.get((phase, number), (None, None)))
            code = program.wait("the program to exit after the Farewell screen")
        except harness.HarnessError as e:
            print(f"demo: {e}", file=sys.stderr)
            code = None
        desktop.end_program(program)

    for label, shot in sorted(person.shots.items(), key=lambda item: item[1].path):
        print(f"demo: screen {label}: {shot.path}")
    print(f"demo: {len(person.trials)} answers; result file {person.result_path}:")
    sys.stdout.flush()
    sys.stdout.buffer.write(person.read().decode("cp1250").encode("utf-8"))
    print(f"\ndemo: kelora.exe exited with code {code}")
    return 3 if code is None else code


if __name__ == "__main__":
    sys.exit(main())
