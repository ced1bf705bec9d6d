"""Harmony and melody helpers the music generator writes its two pieces with: chord
symbols in a key, chord voicings, and motif-based melodies that follow the chords."""

MAJOR = (0, 2, 4, 5, 7, 9, 11)
MINOR = (0, 2, 3, 5, 7, 8, 10)

_NUMERALS = {"I": 0, "II": 2, "III": 4, "IV": 5, "V": 7, "VI": 9, "VII": 11}
_QUALITY = {
    "": None,  # major for upper-case numerals, minor for lower-case
    "7": (0, 4, 7, 10),
    "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10),
    "sus4": (0, 5, 7),
    "sus2": (0, 2, 7),
    "add9": (0, 4, 7, 14),
    "5": (0, 7),
}


class Chord:
    """A chord symbol read in a key: 'vi', 'bVII', 'V7', 'IVmaj7', 'isus4'."""

    def __init__(self, symbol, tonic):
        s = symbol
        flat = s.startswith("b")
        if flat:
            s = s[1:]
        n = 0
        while n < len(s) and s[n].upper() in "IV":
            n += 1
        numeral, suffix = s[:n], s[n:]
        self.symbol = symbol
        self.root = tonic + _NUMERALS[numeral.upper()] - (1 if flat else 0)
        self.minor = numeral.islower()
        intervals = _QUALITY[suffix]
        if intervals is None:
            intervals = (0, 3, 7) if self.minor else (0, 4, 7)
        elif self.minor and suffix == "7":
            intervals = (0, 3, 7, 10)
        self.intervals = intervals
        self.pcs = sorted({(self.root + i) % 12 for i in intervals})

    def bass(self, low):
        """The root at or just above `low`."""
        return low + (self.root - low) % 12

    def voicing(self, centre, notes=3):
        """Close position around `centre`: the chord tones nearest to it, lowest first."""
        cands = [p for p in range(centre - 12, centre + 13) if p % 12 in self.pcs]
        cands.sort(key=lambda p: (abs(p - centre), p))
        return sorted(cands[:notes])

    def nearest(self, pitch):
        return min((p for p in range(pitch - 7, pitch + 8) if p % 12 in self.pcs), key=lambda p: (abs(p - pitch), p))


class Scale:
    def __init__(self, tonic, mode):
        self.pcs = sorted({(tonic + i) % 12 for i in mode})

    def snap(self, pitch):
        return min((p for p in range(pitch - 2, pitch + 3) if p % 12 in self.pcs), key=lambda p: (abs(p - pitch), p))

    def step(self, pitch, steps):
        p = self.snap(pitch)
        direction = 1 if steps > 0 else -1
        for _ in range(abs(steps)):
            p += direction
            while p % 12 not in self.pcs:
                p += direction
        return p


# Rhythm cells of two beats: (onset, length) in beats.
CALM_CELLS = [
    [(0, 2)],
    [(0, 1.5), (1.5, 0.5)],
    [(0, 1), (1, 1)],
    [(0.5, 1.5)],
    [(0, 1), (1, 0.5), (1.5, 0.5)],
]
DRIVING_CELLS = [
    [(0, 0.5), (0.5, 0.5), (1, 1)],
    [(0, 0.75), (0.75, 0.75), (1.5, 0.5)],
    [(0, 1.5), (1.5, 0.5)],
    [(0, 0.5), (0.5, 1), (1.5, 0.5)],
    [(0.5, 0.5), (1, 0.5), (1.5, 0.5)],
    [(0, 0.25), (0.25, 0.25), (0.5, 0.5), (1, 1)],
]


class Motif:
    """Two bars of rhythm with a contour in scale steps. Repeated over other chords it keeps
    its shape, and its strong beats settle on the tones of the chord under them, which is what
    makes a phrase sound composed rather than random."""

    def __init__(self, rng, cells, rest_chance=0.15):
        self.notes = []
        for half in range(4):
            cell = rng.choice(cells)
            if half == 3 and rng.random() < 0.5:
                cell = [(0, 2)]  # let the motif breathe at its end
            for onset, length in cell:
                if half > 0 and onset == 0 and rng.random() < rest_chance:
                    continue
                step = rng.choice([-2, -1, -1, 0, 1, 1, 2, 3, -3])
                self.notes.append((half * 2 + onset, length, step))

    def varied(self, rng):
        """Same rhythm, a new turn of the contour in its second bar."""
        m = Motif.__new__(Motif)
        m.notes = [(o, l, rng.choice([-2, -1, 1, 2]) if o >= 4 else s) for o, l, s in self.notes]
        return m


def realise(motif, start_pitch, chord_at, scale, low, high, cadence_chord=None):
    """Pitches for a motif. chord_at(beat) is the chord sounding at that beat of the two bars.
    With cadence_chord the last note is held to the end and lands on that chord's root."""
    out = []
    p = start_pitch
    for i, (onset, length, step) in enumerate(motif.notes):
        q = scale.step(p, step) if step else scale.snap(p)
        if not low <= q <= high:
            q = scale.step(p, -step)  # mirror the contour at the edge of the range rather than leap
        p = q
        chord = chord_at(onset)
        if onset % 1 == 0 and (onset % 2 == 0 or length >= 1):
            p = chord.nearest(p)
        last = i == len(motif.notes) - 1
        if last and cadence_chord is not None:
            root = cadence_chord.root % 12
            p = min((q for q in range(p - 6, p + 7) if q % 12 == root), key=lambda q: abs(q - p))
            length = 8 - onset
        while p > high:
            p -= 12
        while p < low:
            p += 12
        out.append((onset, length, p))
    return out, p
