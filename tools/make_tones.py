#!/usr/bin/env python3
"""make_tones.py - writes Kelora's eight sound files, "1.wav" to "8.wav".

Usage: make_tones.py OUTPUT_DIR

Each file is a short sequence of two to four tones, 0.82 s in all, mono
16-bit PCM at 44100 Hz. The eight sequences differ in register, contour and
number of tones, so that a listener tells them apart at once:

  1  C5 E5 G5        rising triad
  2  G4 E4 C4        falling triad
  3  A3 A4           octave leap up
  4  D6 A5           high fourth down
  5  D4 F#4 A4 F#4   up and back
  6  B5 B5 G5        repeated, then down a third
  7  C6 B5 A5 G5     falling steps
  8  E3 B3           low fifth up

A tone is a sine with two soft overtones, raised-cosine attack and release
(no clicks), a slight decay, and 40 ms of silence before the next tone.
Standard library only; the output is the same bytes on every run.
"""

import math
import os
import struct
import sys
import wave

RATE = 44100
TOTAL_S = 0.80            # the tones and their gaps
TAIL_S = 0.02             # silence at the end of the file
GAP_S = 0.04
ATTACK_S = 0.012
RELEASE_S = 0.040
PEAK = 0.5                # of full scale, about -6 dBFS
OVERTONES = ((1, 1.0), (2, 0.25), (3, 0.10))

# Sound number -> MIDI note numbers of its tones.
SEQUENCES = {
    1: (72, 76, 79),
    2: (67, 64, 60),
    3: (57, 69),
    4: (86, 81),
    5: (62, 66, 69, 66),
    6: (83, 83, 79),
    7: (84, 83, 81, 79),
    8: (52, 59),
}


def frequency(note):
    """Equal temperament, A4 (note 69) = 440 Hz."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def _envelope(i, n, attack, release):
    if i < attack:
        return 0.5 - 0.5 * math.cos(math.pi * i / attack)
    if i >= n - release:
        return 0.5 - 0.5 * math.cos(math.pi * (n - 1 - i) / release)
    return 1.0


def tone(freq, seconds):
    """Samples of one tone, floats in -1..1."""
    n = int(round(seconds * RATE))
    attack = int(ATTACK_S * RATE)
    release = int(RELEASE_S * RATE)
    norm = PEAK / sum(a for _, a in OVERTONES)
    out = []
    w = 2.0 * math.pi * freq / RATE
    for i in range(n):
        s = sum(a * math.sin(k * w * i) for k, a in OVERTONES)
        decay = 1.0 - 0.3 * i / n
        out.append(s * norm * decay * _envelope(i, n, attack, release))
    return out


def sequence(notes):
    """Samples of a whole file: the tones, the gaps between them, the tail."""
    count = len(notes)
    length = (TOTAL_S - GAP_S * (count - 1)) / count
    gap = [0.0] * int(round(GAP_S * RATE))
    out = []
    for k, note in enumerate(notes):
        if k:
            out.extend(gap)
        out.extend(tone(frequency(note), length))
    out.extend([0.0] * int(round(TAIL_S * RATE)))
    return out


def pcm16(samples):
    return b"".join(struct.pack("<h", int(round(s * 32767.0)))
                    for s in samples)


def write_all(directory):
    os.makedirs(directory, exist_ok=True)
    for number, notes in sorted(SEQUENCES.items()):
        path = os.path.join(directory, "%d.wav" % number)
        with wave.open(path, "wb") as f:
            f.setnchannels(1)
            f.setsampwidth(2)
            f.setframerate(RATE)
            f.writeframes(pcm16(sequence(notes)))


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_tones.py OUTPUT_DIR\n")
        return 2
    write_all(argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
