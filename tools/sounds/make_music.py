#!/usr/bin/env python3
"""Composes Brimhaul's two music tracks and renders them into assets/sounds/.

MenuBGM: calm and inviting, D major at 96 bpm, flute and vibraphone over electric piano.
GameBGM: driving and tense, E minor at 128 bpm, saw lead, guitars, brass and a rock kit.
Each is a piece of sections (intro, A, B, bridge and their returns) written as MIDI: chords
by hand, melodies grown from seeded motifs that follow them, bass and drums by section. It is
rendered with FluidSynth and the General MIDI soundfont, cut into a loop whose end runs
straight into its start, fitted to the music's loudness target (levels.py) and encoded as
Ogg Vorbis. The same seed gives the same notes.

Needs fluidsynth, fluid-soundfont-gm and sox; it installs them with apt-get when missing
(only regenerating needs them; the game and its tests read the committed files).

    tools/sounds/make_music.py [--seed N] [--out DIR] [--keep-midi DIR]
"""
import argparse
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levels  # noqa: E402
from compose import CALM_CELLS, DRIVING_CELLS, MAJOR, MINOR, Chord, Motif, Scale, realise  # noqa: E402
from midi import TICKS, Song  # noqa: E402

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
PACKAGES = ["fluidsynth", "fluid-soundfont-gm", "sox", "libsox-fmt-base"]
RATE = 32000
QUALITY = "1"  # Vorbis quality: about 64 kbit/s at this rate, plenty for phone speakers and earbuds
DEFAULT_SEED = 21
BAR = 4 * TICKS
DRUMS = 9

# General MIDI percussion keys
KICK, STICK, SNARE, CLAP, HAT, PEDAL_HAT, OPEN_HAT, CRASH, RIDE, SHAKER = 36, 37, 38, 39, 42, 44, 46, 49, 51, 82
TOMS = (50, 48, 47, 45, 43, 41)


class Piece:
    """Writes one piece: a Song plus the humanising randomness and the running melody."""

    def __init__(self, bpm, tonic, mode, seed):
        self.song = Song(bpm)
        self.setup = Song(bpm)
        self.tonic = tonic
        self.mode = mode
        self.rng = random.Random(seed)
        self.lead_pitch = {}

    def channel(self, ch, program, volume, pan=64, reverb=40, chorus=0):
        self.setup.program(ch, program)
        self.setup.control(ch, 7, volume)
        self.setup.control(ch, 10, pan)
        self.setup.control(ch, 91, reverb)
        self.setup.control(ch, 93, chorus)

    def note(self, ch, pitch, start, length, vel, jitter=6):
        """start and length in ticks; the onset moves by up to `jitter` ticks and the velocity a
        little, so the parts breathe like players rather than a sequencer."""
        t = int(start) + (self.rng.randint(-jitter, jitter) if jitter else 0)
        self.song.note(ch, pitch, max(0, t), int(length), vel + self.rng.randint(-6, 6))

    def scale_for(self, chord):
        """The key's scale bent to the chord: a major V or a flat II brings its own tones."""
        s = Scale(self.tonic, self.mode)
        for pc in chord.pcs:
            if pc not in s.pcs:
                s.pcs = sorted([p for p in s.pcs if (p - pc) % 12 not in (1, 11)] + [pc])
        return s

    def melody(self, ch, motif_set, start_bar, chords, low, high, vel):
        """Eight bars of lead from a motif: statement, variation, statement, cadence."""
        base, varied = motif_set
        p = self.lead_pitch.get(ch, (low + high) // 2)
        for u, kind in enumerate(["A", "A'", "A", "C"]):
            motif = varied if kind == "A'" else base
            bar0 = u * 2
            if bar0 + 1 >= len(chords):
                break
            two = chords[bar0:bar0 + 2]
            cadence = two[1] if kind == "C" else None
            notes, p = realise(motif, p, lambda beat: two[int(beat // 4)], self.scale_for(two[0]), low, high, cadence)
            for onset, length, pitch in notes:
                at = (start_bar + bar0) * BAR + int(onset * TICKS)
                accent = 12 if onset % 4 == 0 else (5 if onset % 2 == 0 else 0)
                self.note(ch, pitch, at, int(length * TICKS * 0.92), vel + accent)
        self.lead_pitch[ch] = p

    def render_loop(self, name, bars, tmp, out, keep_midi=None):
        """Renders two repeats and keeps one repeat's length from just before the first
        repeat's end, so the file's end runs into its start exactly as one repeat runs into the
        next, reverb tails included; the cut falls between notes, never on an attack."""
        length = bars * BAR
        whole = self.setup.merged(self.song).merged(self.song.shifted(length))
        whole.control(0, 110, 0, tick=2 * length + TICKS)  # keeps the renderer going past the cut
        mid = os.path.join(tmp, name + ".mid")
        whole.write(mid)
        if keep_midi:
            os.makedirs(keep_midi, exist_ok=True)
            self.setup.merged(self.song).write(os.path.join(keep_midi, name + ".mid"))
        wav = os.path.join(tmp, name + ".wav")
        subprocess.run(["fluidsynth", "-ni", "-q", "-R", "1", "-C", "1", "-g", "0.5", "-r", str(RATE),
                        "-T", "wav", "-O", "s16", "-F", wav, SOUNDFONT, mid], check=True, stdout=subprocess.DEVNULL)
        frames = int(round(self.song.seconds(length) * RATE))
        lead_in = int(round(self.song.seconds(TICKS // 8) * RATE))  # half a sixteenth before the downbeat
        start = steady_cut(wav, frames, frames - lead_in, RATE // 40)
        level = levels.fit(wav, out, "music", ["-C", QUALITY], trim=(start, frames))
        return round(frames / RATE, 3), level


def steady_cut(wav, frames, around, spread):
    """The loop's first frame, within `spread` of `around`, where its first and last 10 ms are
    closest in level. Both sides are one continuous stretch of music, but a 10 ms window is
    shorter than a cycle of the lowest bass, whose phase alone moves it by a dB or two."""
    s, ch, rate = levels.samples(wav)
    ten = rate // 100

    def power(at):
        return sum(x * x for x in s[at * ch:(at + ten) * ch]) + 1e-12

    return min(range(around - spread, around + spread + 1, rate // 1000),
               key=lambda at: (abs(math.log10(power(at + frames - ten) / power(at))), at))


# ------------------------------------------------------------------ menu

def chords_of(spec, tonic):
    return [Chord(s, tonic) for s in spec.split()]


def menu_piece(seed):
    tonic = 62  # D4
    pc = Piece(96, tonic, MAJOR, seed)
    FLUTE, EP, PAD, BASS, GUITAR, VIBES, STRINGS, PIANO = range(8)
    pc.channel(FLUTE, 73, 100, 64, 60)
    pc.channel(EP, 4, 82, 48, 50, 30)
    pc.channel(PAD, 89, 62, 64, 80, 40)
    pc.channel(BASS, 33, 96, 64, 20)
    pc.channel(GUITAR, 24, 80, 92, 50)
    pc.channel(VIBES, 11, 127, 74, 60)
    pc.channel(STRINGS, 49, 90, 36, 80)
    pc.channel(PIANO, 0, 120, 58, 60)
    pc.channel(DRUMS, 32, 78, 64, 40)

    sections = [
        ("intro", "Imaj7 IVmaj7 Imaj7 IVmaj7", dict(pad=1, ep="arp", drums="shaker")),
        ("A", "I vi IV V I vi ii V", dict(lead=(FLUTE, 0), ep="comp", pad=1, bass="walk", drums="light")),
        ("B", "IV V iii vi ii V I I", dict(lead=(VIBES, 1), ep="comp", guitar=1, bass="walk", drums="light2")),
        ("A2", "I vi IV V I vi ii V", dict(lead=(FLUTE, 0), ep="comp", strings=1, bass="walk", drums="light")),
        ("bridge", "vi IV I V vi IV ii Vsus4", dict(lead=(PIANO, 2), pad=1, strings=1, bass="long", drums="ride")),
        ("B2", "IV V iii vi ii V I I", dict(lead=(FLUTE, 1), guitar=1, strings=1, ep="comp", bass="walk",
                                            drums="light2")),
        ("outro", "IV V iii vi ii V IV Vsus4", dict(ep="arp", pad=1, guitar=1, bass="long", drums="shaker")),
    ]
    rng = random.Random(seed * 7919 + 1)
    motifs = []
    for _ in range(3):
        m = Motif(rng, CALM_CELLS, 0.2)
        motifs.append((m, m.varied(rng)))
    lead_range = {FLUTE: (74, 88), VIBES: (67, 84), PIANO: (62, 79)}
    seen = set()

    bar = 0
    for name, spec, parts in sections:
        chords = chords_of(spec, tonic)
        if "lead" in parts:
            ch, mi = parts["lead"]
            base, varied = motifs[mi]
            if (ch, mi) in seen or name.endswith("2"):
                base, varied = varied, base.varied(rng)  # a return is heard with its answers swapped
            seen.add((ch, mi))
            low, high = lead_range[ch]
            pc.melody(ch, (base, varied), bar, chords, low, high, {FLUTE: 84, VIBES: 96, PIANO: 88}[ch])
        for i, chord in enumerate(chords):
            t = (bar + i) * BAR
            nxt = chords[(i + 1) % len(chords)]
            last = i == len(chords) - 1
            menu_bar(pc, parts, chord, nxt, t, i, last, name)
        bar += len(chords)
    return pc, bar


def menu_bar(pc, parts, chord, nxt, t, i, last, name):
    FLUTE, EP, PAD, BASS, GUITAR, VIBES, STRINGS, PIANO = range(8)
    q = TICKS
    if parts.get("pad"):
        for p in chord.voicing(57, 4):
            pc.note(PAD, p, t, BAR, 48, 0)
    ep = parts.get("ep")
    if ep == "comp":
        v = chord.voicing(64, 4)
        for p in v:
            pc.note(EP, p, t, int(2.5 * q), 58)
            pc.note(EP, p, t + int(2.5 * q), int(1.4 * q), 50)
    elif ep == "arp":
        v = chord.voicing(64, 4)
        order = [0, 1, 2, 3, 2, 1, 2, 3] if i % 2 == 0 else [3, 2, 1, 0, 1, 2, 1, 0]
        for k, idx in enumerate(order):
            pc.note(EP, v[idx], t + k * q // 2, int(q * 0.9), 52 + (8 if k % 4 == 0 else 0))
    if parts.get("guitar"):
        v = [chord.bass(43)] + chord.voicing(60, 3)
        for k, idx in enumerate([0, 2, 1, 3, 2, 1, 3, 2]):
            pc.note(GUITAR, v[idx], t + k * q // 2, int(q * 1.5), 56 + (10 if k == 0 else 0))
    if parts.get("strings"):
        top = pc.lead_pitch.get(STRINGS, 69)
        p = chord.nearest(top)
        pc.lead_pitch[STRINGS] = p
        pc.note(STRINGS, p, t, BAR, 56, 0)
        pc.note(STRINGS, chord.nearest(p - 4), t, BAR, 50, 0)
    bass = parts.get("bass")
    root = chord.bass(38)
    if bass == "walk":
        fifth = root + 7 if root + 7 <= 55 else root - 5
        approach = nxt.bass(38) + (-1 if pc.rng.random() < 0.5 else 2)
        pc.note(BASS, root, t, int(1.4 * q), 88)
        pc.note(BASS, root, t + int(1.5 * q), q // 2, 70)
        pc.note(BASS, fifth, t + 2 * q, int(0.9 * q), 78)
        pc.note(BASS, approach if last or i % 2 else root + 12, t + 3 * q, int(0.9 * q), 72)
    elif bass == "long":
        pc.note(BASS, root, t, int(3.8 * q), 80)
    drums = parts.get("drums")
    fill = last and name not in ("intro",)
    if drums == "shaker":
        for k in range(8):
            pc.note(DRUMS, SHAKER, t + k * q // 2, q // 2, 42 + (14 if k % 2 else 0), 3)
        if last:
            pc.note(DRUMS, KICK, t + 3 * q, q, 50, 3)
    elif drums in ("light", "light2"):
        kicks = [0, 2.5] if drums == "light" else [0, 1.5, 2.5]
        for k in kicks:
            pc.note(DRUMS, KICK, t + int(k * q), q // 2, 72, 3)
        for k in (1, 3):
            if not (fill and k == 3):
                pc.note(DRUMS, STICK, t + k * q, q // 2, 66, 3)
        for k in range(8 if not fill else 6):
            pc.note(DRUMS, HAT, t + k * q // 2, q // 2, 42 + (14 if k % 2 == 0 else 0), 3)
        if drums == "light2":
            for k in range(16):
                pc.note(DRUMS, SHAKER, t + k * q // 4, q // 4, 30 + (10 if k % 4 == 2 else 0), 2)
        if i == 0:
            pc.note(DRUMS, CRASH, t, 2 * q, 58, 0)
    elif drums == "ride":
        for k in range(4):
            pc.note(DRUMS, RIDE, t + k * q, q, 52 + (8 if k == 0 else 0), 3)
        pc.note(DRUMS, KICK, t, q, 64, 3)
        pc.note(DRUMS, STICK, t + 3 * q, q // 2, 56, 3)
    if fill and drums in ("light", "light2", "ride"):
        for k, tom in enumerate((50, 48, 47, 45)):
            pc.note(DRUMS, tom, t + 3 * q + k * q // 4, q // 4, 52 + 6 * k, 2)


# ------------------------------------------------------------------ match

def match_piece(seed):
    tonic = 64  # E4
    pc = Piece(128, tonic, MINOR, seed)
    LEAD, CHUG, STRINGS, BASS, BRASS, PAD, TIMPANI, DOUBLE = range(8)
    pc.channel(LEAD, 81, 62, 64, 40, 20)
    pc.channel(CHUG, 30, 92, 34, 20)
    pc.channel(STRINGS, 48, 96, 90, 60)
    pc.channel(BASS, 38, 100, 64, 10)
    pc.channel(BRASS, 61, 112, 76, 40)
    pc.channel(PAD, 90, 80, 52, 70, 40)
    pc.channel(TIMPANI, 47, 96, 64, 60)
    pc.channel(DOUBLE, 29, 64, 100, 30)
    pc.channel(DRUMS, 16, 112, 64, 25)

    sections = [
        ("intro", "i i i i i i bVI bVII", dict(bass="pulse", drums="intro", strings="hold", chug_from=4)),
        ("A", "i bVI bIII bVII i bVI bIII bVII", dict(lead=(LEAD, 0), bass="pulse", chug=1, drums="rock",
                                                    strings="low")),
        ("A2", "i bVI bIII bVII i bVI bIII bVII", dict(lead=(LEAD, 0), bass="pulse", chug=1, drums="rock",
                                                     brass="stabs", strings="low")),
        ("B", "iv bVI bVII i iv bVI V V", dict(lead=(BRASS, 1), bass="pulse", chug="half", drums="rock_open",
                                              strings="stab")),
        ("bridge", "i bII i bII bVI bVII V V", dict(lead=(LEAD, 2), bass="long", drums="half", pad=1,
                                                   timpani=1, strings="hold")),
        ("build", "bVI bVI bVII bVII", dict(bass="drive", drums="build", strings="rise", timpani=1)),
        ("A3", "i bVI bIII bVII i bVI bIII bVII", dict(lead=(LEAD, 0), double=1, bass="pulse", chug=1,
                                                     drums="four", brass="stabs", strings="low")),
        ("C", "bVI bVII i i bVI bVII V V", dict(lead=(BRASS, 3), bass="pulse", chug=1, drums="rock_open", pad=1,
                                              strings="hold")),
        ("outro", "i bVI bIII bVII i bVI bVII V", dict(lead=(LEAD, 1), bass="pulse", chug_until=4,
                                                     drums="outro", strings="low")),
    ]
    rng = random.Random(seed * 104729 + 3)
    motifs = []
    for driving in (True, True, False, True):
        m = Motif(rng, DRIVING_CELLS if driving else CALM_CELLS, 0.1)
        motifs.append((m, m.varied(rng)))
    lead_range = {LEAD: (64, 83), BRASS: (57, 76)}

    bar = 0
    for name, spec, parts in sections:
        chords = chords_of(spec, tonic)
        if "lead" in parts:
            ch, mi = parts["lead"]
            base, varied = motifs[mi]
            low, high = lead_range[ch]
            if name == "A3":
                low, high = low + 7, high + 7  # the last return climbs
            vel = 90 if ch == LEAD else 92
            if name == "bridge":
                vel = 74
            pc.melody(ch, (base, varied), bar, chords, low, high, vel)
            if parts.get("double"):
                mark = len(pc.song.events)
                # The guitar doubles the lead an octave down: copy the lead's notes of this section.
                for tick, order, data in list(pc.song.events[:mark]):
                    if data[0] & 0x0F == LEAD and bar * BAR <= tick < (bar + len(chords)) * BAR:
                        kind = data[0] & 0xF0
                        pc.song.events.append((tick, order, bytes([kind | DOUBLE, data[1] - 12, data[2]])))
        for i, chord in enumerate(chords):
            t = (bar + i) * BAR
            match_bar(pc, parts, chord, t, i, len(chords), name)
        bar += len(chords)
    return pc, bar


def match_bar(pc, parts, chord, t, i, count, name):
    LEAD, CHUG, STRINGS, BASS, BRASS, PAD, TIMPANI, DOUBLE = range(8)
    q = TICKS
    last = i == count - 1
    root = chord.bass(28)  # E1..D#2
    bass = parts.get("bass")
    if bass == "pulse":
        for k in range(8):
            p = root + 12 if k in (3, 7) else root
            pc.note(BASS, p, t + k * q // 2, int(q * 0.42), 92 + (10 if k % 2 == 0 else 0), 3)
    elif bass == "drive":
        for k in range(16):
            pc.note(BASS, root + (12 if k % 4 == 3 else 0), t + k * q // 4, int(q * 0.22), 80 + i * 6 + k, 2)
    elif bass == "long":
        pc.note(BASS, root, t, int(3.9 * q), 86, 0)
    chug = parts.get("chug")
    if "chug_from" in parts and i >= parts["chug_from"]:
        chug = 1
    if "chug_until" in parts and i < parts["chug_until"]:
        chug = 1
    if chug:
        power = [chord.bass(40), chord.bass(40) + 7, chord.bass(40) + 12]
        hits = [0, 0.5, 1.5, 2, 2.5, 3.5] if chug == 1 else [0, 2]
        for k in hits:
            length = 0.3 if chug == 1 else 1.8
            for p in power:
                pc.note(CHUG, p, t + int(k * q), int(length * q), 84 if k % 2 == 0 else 70, 3)
    strings = parts.get("strings")
    if strings == "hold":
        for p in chord.voicing(60, 3) + [chord.bass(52)]:
            pc.note(STRINGS, p, t, BAR, 60, 0)
    elif strings == "low":
        for p in chord.voicing(55, 3):
            pc.note(STRINGS, p, t, BAR, 50, 0)
    elif strings == "stab":
        for k in range(4):
            for p in chord.voicing(67, 3):
                pc.note(STRINGS, p, t + k * q, int(q * 0.45), 72 + (10 if k == 0 else 0), 3)
    elif strings == "rise":
        scale = pc.scale_for(chord)
        p = scale.snap(64 + 3 * i)
        for k in range(8):
            pc.note(STRINGS, p, t + k * q // 2, int(q * 0.5), 60 + 4 * i + 2 * k, 2)
            p = scale.step(p, 1)
    if parts.get("brass") == "stabs":
        for k in (1.5, 3.5) if i % 2 == 0 else (0, 1.5):
            for p in chord.voicing(62, 3):
                pc.note(BRASS, p, t + int(k * q), int(q * 0.35), 86, 3)
    if parts.get("pad"):
        for p in chord.voicing(64, 4):
            pc.note(PAD, p, t, BAR, 50, 0)
    if parts.get("timpani") and (i % 2 == 0 or name == "build"):
        pc.note(TIMPANI, chord.bass(40), t, 2 * q, 96, 0)
        if name == "build" and last:
            for k in range(8):  # roll into the return
                pc.note(TIMPANI, chord.bass(40), t + 2 * q + k * q // 4, q // 4, 70 + 6 * k, 0)

    drums = parts.get("drums")
    fill = last and drums not in ("build",)
    if i == 0 and drums in ("rock", "rock_open", "four", "half"):
        pc.note(DRUMS, CRASH, t, 2 * q, 104, 0)
    if drums == "intro":
        for k in range(16):
            pc.note(DRUMS, HAT, t + k * q // 4, q // 4, 48 + (18 if k % 4 == 0 else 0) + 2 * i, 2)
        pc.note(DRUMS, KICK, t, q, 100, 2)
        if i >= 4:
            pc.note(DRUMS, KICK, t + 2 * q, q, 96, 2)
            pc.note(DRUMS, CLAP, t + 3 * q, q, 70, 2)
        if last:
            for k in range(8):
                pc.note(DRUMS, SNARE, t + 2 * q + k * q // 4, q // 4, 60 + 7 * k, 1)
            fill = False
    elif drums in ("rock", "rock_open", "four", "outro"):
        thin = drums == "outro" and i >= 4
        kicks = [0, 1, 2, 3] if drums == "four" else [0, 1.5, 2, 2.75]
        if thin:
            kicks = [0]
        for k in kicks:
            if not (fill and k >= 3):
                pc.note(DRUMS, KICK, t + int(k * q), q // 2, 108, 2)
        for k in (1, 3):
            if not thin and not (fill and k == 3):
                pc.note(DRUMS, SNARE, t + k * q, q // 2, 104, 2)
        hats = 16 if drums == "four" else 8
        for k in range(hats if not fill else hats * 3 // 4):
            step = 4 * q // hats
            at = t + k * step
            if drums == "rock_open" and k == hats - 1 - (hats // 8) and i % 2 == 1:
                pc.note(DRUMS, OPEN_HAT, at, step, 84, 2)
            else:
                pc.note(DRUMS, HAT, at, step, 62 + (20 if (k * 8 // hats) % 2 == 0 else 0), 2)
        if thin and i >= 6:
            pc.note(DRUMS, KICK, t + 2 * q, q // 2, 96, 2)
    elif drums == "half":
        pc.note(DRUMS, KICK, t, q, 104, 2)
        pc.note(DRUMS, KICK, t + int(2.5 * q), q // 2, 92, 2)
        pc.note(DRUMS, SNARE, t + 2 * q, q, 100, 2)
        for k in range(4):
            pc.note(DRUMS, PEDAL_HAT, t + k * q, q, 70, 2)
    elif drums == "build":
        for k in range(4):
            pc.note(DRUMS, KICK, t + k * q, q // 2, 90 + 4 * i, 2)
        for k in range(16 if i >= 2 else 8):
            step = q // 4 if i >= 2 else q // 2
            pc.note(DRUMS, SNARE, t + k * step, step, 50 + 14 * i + k * 2, 1)
    if fill:
        for k in range(4):
            tom = TOMS[min(k, len(TOMS) - 1)]
            pc.note(DRUMS, tom, t + 3 * q + k * q // 4, q // 4, 96 + 4 * k, 1)
        pc.note(DRUMS, SNARE, t + 3 * q, q // 4, 100, 1)


# ------------------------------------------------------------------ plumbing

def ensure_tools():
    missing = [t for t in ("fluidsynth", "sox", "soxi") if not shutil.which(t)]
    if missing or not os.path.exists(SOUNDFONT):
        cmd = ["apt-get", "install", "-y", "--no-install-recommends"] + PACKAGES
        if os.geteuid() != 0:
            cmd = ["sudo"] + cmd
        print("make_music: installing " + " ".join(PACKAGES), file=sys.stderr)
        subprocess.run(cmd, check=True, env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seed", type=int, default=DEFAULT_SEED)
    ap.add_argument("--out", default=os.path.join(root, "assets", "sounds"))
    ap.add_argument("--keep-midi", metavar="DIR", help="also write each piece's MIDI file into DIR")
    args = ap.parse_args()
    ensure_tools()
    os.makedirs(args.out, exist_ok=True)
    entries = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, make in (("MenuBGM", menu_piece), ("GameBGM", match_piece)):
            piece, bars = make(args.seed)
            out = os.path.join(args.out, name + ".ogg")
            seconds, level = piece.render_loop(name, bars, tmp, out, args.keep_midi)
            print(f"{name}: {bars} bars, {seconds:.1f} s, {level:.1f} dB RMS, {os.path.getsize(out) // 1024} KiB")
            entries.append({"name": name, "file": name + ".ogg", "kind": "music", "level": "music", "loop": True,
                            "seconds": seconds, "seed": args.seed})
    levels.update_manifest(args.out, entries, "tools/sounds/make_sounds.py, tools/sounds/make_music.py")


if __name__ == "__main__":
    main()
