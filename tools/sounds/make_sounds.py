#!/usr/bin/env python3
"""Makes every sound clip of Brimhaul into assets/sounds/ and writes its manifest.

We have no sound designer: effects and music are synthesised here (plain Python for the
waveforms, sox for filtering, loudness and Ogg encoding), the driver's voice is espeak-ng.
Everything is seeded, so a rerun gives the same waveforms. Needs the Debian packages sox
and espeak-ng (scripts/bootstrap installs them).

    tools/sounds/make_sounds.py [--out DIR]
"""
import argparse
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave
from array import array

RATE = 22050
TAU = 2.0 * math.pi


def note(name):
    """'A4' -> 440 Hz; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if name[1] == "#" else 0)
    octave = int(name[2:] if name[1] == "#" else name[1:])
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


class Track:
    """A mono or stereo float buffer that notes are mixed into. `wrap` folds tails past the
    end back to the start, so music loops without a seam."""

    def __init__(self, seconds, channels=1, wrap=False):
        self.n = int(round(seconds * RATE))
        self.channels = channels
        self.wrap = wrap
        self.data = [array("d", bytes(8 * self.n)) for _ in range(channels)]

    def add(self, start, samples, pan=0.0, gain=1.0):
        i0 = int(round(start * RATE))
        gains = [gain] if self.channels == 1 else [gain * math.cos((pan + 1) * math.pi / 4),
                                                    gain * math.sin((pan + 1) * math.pi / 4)]
        for ch, g in enumerate(gains):
            buf = self.data[ch]
            for k, s in enumerate(samples):
                i = i0 + k
                if i >= self.n:
                    if not self.wrap:
                        break
                    i %= self.n
                buf[i] += s * g

    def tiled(self, times):
        """The buffer repeated: filtering three copies and keeping the middle one leaves a
        loop whose end runs straight into its start."""
        t = Track(self.n * times / RATE, self.channels)
        for ch in range(self.channels):
            t.data[ch] = self.data[ch] * times
        return t

    def write(self, path):
        peak = max(max(abs(x) for x in b) for b in self.data) or 1.0
        scale = 0.89 * 32767.0 / peak
        pcm = array("h", bytes(2 * self.n * self.channels))
        for ch, b in enumerate(self.data):
            for i, x in enumerate(b):
                pcm[i * self.channels + ch] = int(x * scale)
        with wave.open(path, "wb") as w:
            w.setnchannels(self.channels)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())


def envelope(n, attack, release, curve=None):
    """Linear attack, then exponential decay (curve: e-folds over the note) or flat + release."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = array("d", bytes(8 * n))
    for i in range(n):
        if i < a:
            v = i / a
        elif curve is not None:
            v = math.exp(-curve * (i - a) / max(1, n - a))
        else:
            v = 1.0
        if i > n - r:
            v *= (n - i) / r
        out[i] = v
    return out


def tone(freq, seconds, wave_kind="sine", attack=0.005, release=0.02, decay=None, sweep_to=None, vibrato=0.0):
    n = int(seconds * RATE)
    env = envelope(n, attack, release, decay)
    out = array("d", bytes(8 * n))
    phase = 0.0
    for i in range(n):
        f = freq if sweep_to is None else freq * (sweep_to / freq) ** (i / n)
        if vibrato:
            f *= 1.0 + 0.004 * math.sin(TAU * vibrato * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if wave_kind == "sine":
            s = math.sin(TAU * p)
        elif wave_kind == "saw":
            s = 2.0 * p - 1.0
        elif wave_kind == "square":
            s = 1.0 if p < 0.5 else -1.0
        elif wave_kind == "triangle":
            s = 4.0 * abs(p - 0.5) - 1.0
        else:  # soft: a sine with a little second and third harmonic, for pads and bells
            s = math.sin(TAU * p) + 0.3 * math.sin(2 * TAU * p) + 0.15 * math.sin(3 * TAU * p)
        out[i] = s * env[i]
    return out


def noise(seconds, seed, attack=0.001, release=0.02, decay=None, lowpass=None, highpass=None):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    env = envelope(n, attack, release, decay)
    out = array("d", bytes(8 * n))
    lp = hp = prev = 0.0
    a_lp = 1.0 - math.exp(-TAU * lowpass / RATE) if lowpass else 1.0
    a_hp = math.exp(-TAU * highpass / RATE) if highpass else 0.0
    for i in range(n):
        x = rng.uniform(-1.0, 1.0)
        lp += a_lp * (x - lp)
        y = lp
        if highpass:
            hp = a_hp * (hp + y - prev)
            prev = y
            y = hp
        out[i] = y * env[i]
    return out


# ------------------------------------------------------------------ effects

def fx_clips():
    """name -> (Track, sox effects). Short mono clips, kept as WAV."""
    clips = {}

    def clip(name, seconds, parts, sox_fx=(), loop=False):
        t = Track(seconds)
        for start, samples, gain in parts:
            t.add(start, samples, gain=gain)
        clips[name] = (t, list(sox_fx), loop)

    # Loops hold whole cycles of every tone, so they repeat without a seam; the 27 Hz
    # against 55 Hz gives the idle its slow wobble.
    clip("CarEngine", 1.0, [(0, tone(55, 1.0, "saw", 0.0, 0.0), 1.0), (0, tone(110, 1.0, "square", 0.0, 0.0), 0.3),
                            (0, tone(27, 1.0, "sine", 0.0, 0.0), 0.6)], ["lowpass", "700"], loop=True)
    clip("CarEngineStart", 1.3, [(0, tone(30, 1.3, "saw", 0.05, 0.3, sweep_to=70), 1.0),
                                 (0, noise(0.4, 1, decay=4, lowpass=800), 0.6)], ["lowpass", "900"])
    clip("CarExplosion", 1.8, [(0, noise(1.8, 2, decay=5, lowpass=900), 1.0),
                               (0, tone(70, 0.8, "sine", 0.002, 0.1, decay=4, sweep_to=30), 1.2)], ["reverb", "40"])
    shots = {
        "Fire_Pistol": (0.22, 3000, 300, 9, 180),
        "Fire_AK47": (0.16, 5000, 400, 10, 160),
        "Fire_MachineGun": (0.12, 4000, 350, 10, 140),
        "Fire_Shotgun": (0.45, 2200, 150, 7, 110),
        "Fire_TankGun": (1.0, 900, 40, 5, 60),
    }
    for seed, (name, (sec, lp, hp, dec, thump)) in enumerate(shots.items(), start=10):
        clip(name, sec, [(0, noise(sec, seed, decay=dec, lowpass=lp, highpass=hp), 1.0),
                         (0, tone(thump, sec * 0.6, "sine", 0.001, 0.02, decay=6, sweep_to=thump / 2), 0.8)])
    clip("Fire_RPG", 0.9, [(0, noise(0.9, 20, 0.05, 0.4, lowpass=1500), 1.0),
                           (0, tone(120, 0.9, "saw", 0.05, 0.4, sweep_to=60), 0.25)])
    clip("Fire_Grenade", 0.35, [(0, noise(0.35, 21, 0.1, 0.15, lowpass=1200, highpass=300), 1.0)])

    def click(seed, lp=6000, hp=1500, sec=0.03):
        return noise(sec, seed, decay=8, lowpass=lp, highpass=hp)

    clip("DryFire", 0.12, [(0, click(30), 1.0), (0, tone(2400, 0.05, "square", 0.0005, 0.01, decay=8), 0.3)])
    clip("ClipOut", 0.3, [(0, click(31, 4000, 800), 1.0), (0.1, click(32, 2500, 400, 0.06), 0.8)])
    clip("ClipIn", 0.3, [(0, click(33, 3000, 500, 0.05), 0.8), (0.12, click(34, 5000, 900), 1.0),
                         (0.12, tone(300, 0.08, "sine", 0.001, 0.02, decay=6), 0.5)])
    clip("SlidePull", 0.3, [(0, noise(0.2, 35, 0.02, 0.05, lowpass=5000, highpass=2000), 0.6),
                            (0.2, click(36), 1.0)])
    clip("SlideRelease", 0.2, [(0, click(37, 7000, 2000, 0.04), 1.0), (0.02, tone(1800, 0.12, "soft", 0.001, 0.05, decay=6), 0.3)])
    clip("Chain", 0.7, [(i * 0.11, tone(f, 0.15, "soft", 0.001, 0.05, decay=7), 0.6)
                        for i, f in enumerate([2100, 2600, 1900, 2800, 2300, 2500])])

    def melody(notes, step, kind="soft", length=None, decay=4, gain=0.6):
        return [(i * step, tone(note(n), length or step * 1.8, kind, 0.004, 0.05, decay=decay), gain)
                for i, n in enumerate(notes)]

    clip("GetItem", 0.5, melody(["C5", "E5", "G5"], 0.08))
    clip("GetWeapon", 0.5, melody(["G4", "D5"], 0.1, "square", decay=5, gain=0.35) + [(0, click(40, 4000, 600, 0.05), 0.8)])
    clip("BeenPoison", 0.35, [(0, tone(180, 0.35, "saw", 0.01, 0.1, sweep_to=120, vibrato=12), 0.8),
                              (0, noise(0.3, 41, 0.02, 0.1, lowpass=700), 0.4)])
    clip("FellIntoWater", 1.0, [(0, noise(1.0, 42, 0.005, 0.4, decay=4, lowpass=2500, highpass=200), 1.0),
                                (0, tone(90, 0.4, "sine", 0.002, 0.1, decay=4, sweep_to=40), 0.7)])
    rng = random.Random(43)
    clip("Bubbling", 1.5, [(rng.uniform(0, 1.35), tone(rng.uniform(300, 700), 0.08, "sine", 0.002, 0.02, sweep_to=rng.uniform(800, 1400)), 0.5)
                           for _ in range(14)])
    clip("BrakeSqueal", 0.8, [(0, tone(2900, 0.8, "triangle", 0.03, 0.25, vibrato=9), 0.6),
                              (0, noise(0.8, 44, 0.03, 0.3, lowpass=6000, highpass=2500), 0.2)])
    clip("TurboStart", 0.7, [(0, noise(0.7, 45, 0.01, 0.3, lowpass=3000, highpass=400), 0.8),
                             (0, tone(200, 0.7, "saw", 0.01, 0.3, sweep_to=800), 0.3)])
    clip("TurboLoop", 1.0, [(0, noise(1.0, 46, 0.0, 0.0, lowpass=2500, highpass=500), 0.6),
                            (0, tone(400, 1.0, "saw", 0.0, 0.0), 0.15), (0, tone(50, 1.0, "sine", 0.0, 0.0), 0.3)],
         loop=True)
    clip("Coin", 0.45, melody(["B5", "E6"], 0.07, "square", length=0.35, decay=5, gain=0.3))
    clip("Tick", 0.06, [(0, tone(1500, 0.04, "sine", 0.0005, 0.01, decay=6), 1.0)])
    clip("Fanfare", 1.6, melody(["C5", "C5", "G5", "E5", "C6"], 0.16, "saw", length=0.3, decay=2, gain=0.35)
         + [(0.64, tone(note("C5"), 0.9, "soft", 0.01, 0.4, decay=2), 0.4), (0.64, tone(note("E5"), 0.9, "soft", 0.01, 0.4, decay=2), 0.3)],
         ["lowpass", "4000", "reverb", "30"])
    clip("NewBest", 1.0, melody(["E5", "G5", "B5", "E6"], 0.1, "soft", length=0.5, decay=3), ["reverb", "25"])
    clip("GameOver", 1.4, melody(["G4", "E4", "C4"], 0.3, "soft", length=0.8, decay=2), ["reverb", "30"])
    clip("MarkerPop", 0.12, [(0, tone(500, 0.1, "sine", 0.001, 0.03, sweep_to=1400), 0.8)])
    clip("Crash", 0.2, [(0, noise(0.15, 47, decay=7, lowpass=1500, highpass=80), 1.0),
                        (0, tone(140, 0.15, "sine", 0.001, 0.04, decay=6), 0.6)])
    return clips


# ------------------------------------------------------------------ music

def menu_music():
    """Calm: 80 bpm, A minor - F - C - G, a soft pad and an arpeggio; 12 s that loop."""
    beat = 60.0 / 80.0
    chords = [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["C4", "E4", "G4"], ["G3", "B3", "D4"]]
    bar = 4 * beat
    t = Track(bar * len(chords), channels=2, wrap=True)
    for c, chord in enumerate(chords):
        start = c * bar
        for k, n in enumerate(chord):
            t.add(start, tone(note(n), bar + 0.6, "soft", 0.5, 0.8, vibrato=0.3), pan=(k - 1) * 0.5, gain=0.18)
        t.add(start, tone(note(chord[0]) / 2, bar, "sine", 0.05, 0.4), gain=0.3)
        arp = chord + [chord[1]]
        for i in range(8):
            n = arp[i % 4]
            f = note(n) * 2
            t.add(start + i * beat / 2, tone(f, beat * 1.5, "triangle", 0.005, 0.2, decay=4), pan=-0.6 if i % 2 else 0.6, gain=0.22)
    return t


def match_music():
    """Driving: 140 bpm in E minor, kick, snare, hats, a bass line and a lead; 8 bars that loop."""
    beat = 60.0 / 140.0
    bars = 8
    t = Track(bars * 4 * beat, channels=2, wrap=True)
    roots = ["E2", "E2", "C2", "D2", "E2", "E2", "G2", "D2"]
    scale = ["E4", "G4", "A4", "B4", "D5", "E5"]
    rng = random.Random(7)
    for b in range(bars):
        bar = b * 4 * beat
        for q in range(4):
            at = bar + q * beat
            t.add(at, tone(110, 0.18, "sine", 0.001, 0.03, decay=5, sweep_to=40), gain=0.9)
            if q % 2 == 1:
                t.add(at, noise(0.16, 100 + b * 4 + q, decay=6, lowpass=5000, highpass=300), gain=0.35)
        for e in range(8):
            at = bar + e * beat / 2
            t.add(at, noise(0.04, 200 + b * 8 + e, decay=8, lowpass=9000, highpass=5000), pan=0.4, gain=0.15)
            octave = 2 if e % 4 == 3 else 1
            t.add(at, tone(note(roots[b]) * octave, beat / 2 * 0.9, "saw", 0.003, 0.03, decay=2), gain=0.22)
        for s in range(16):
            if rng.random() < 0.55:
                t.add(bar + s * beat / 4, tone(note(rng.choice(scale)), beat / 4 * 1.6, "square", 0.002, 0.03, decay=3),
                      pan=-0.3, gain=0.08)
    return t


# ------------------------------------------------------------------ voice

VOICE_LINES = {
    "en": {
        "EatSomething": ["Got it!", "Nice, that helps.", "Mine now!"],
        "Hurt": ["Ouch!", "I'm hit!", "That hurt!"],
        "Kill": ["Got one!", "Boom! Take that!", "Who's next?"],
        "Normal": ["Where is everybody?", "Keep moving.", "Stay out of the gas."],
    },
    "zh": {
        "EatSomething": ["拿到了！", "太好了！", "归我了！"],
        "Hurt": ["哎哟！", "我中弹了！", "好痛！"],
        "Kill": ["干掉一个！", "轰！吃我一炮！", "下一个是谁？"],
        "Normal": ["人都去哪了？", "继续前进。", "离毒气远点。"],
    },
}
ESPEAK_VOICE = {"en": "en-us", "zh": "cmn"}


# ------------------------------------------------------------------ plumbing

def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def seconds_of(path):
    out = subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True).stdout
    return round(float(out), 3)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(root, "assets", "sounds"))
    args = ap.parse_args()
    for tool in ("sox", "soxi", "espeak-ng"):
        if not shutil.which(tool):
            sys.exit(f"make_sounds: {tool} is missing (scripts/bootstrap installs it)")
    os.makedirs(args.out, exist_ok=True)
    manifest = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, (track, sox_fx, loop) in fx_clips().items():
            raw = os.path.join(tmp, name + ".wav")
            out = os.path.join(args.out, name + ".wav")
            if loop:
                track.tiled(3).write(raw)
                n = track.n
                sox_fx = sox_fx + ["trim", f"{n}s", f"{n}s"]
            else:
                track.write(raw)
            run(["sox", "-R", raw, "-b", "16", out] + sox_fx + ["gain", "-n", "-1"])
            entry = {"name": name, "file": name + ".wav", "kind": "effect", "seconds": seconds_of(out)}
            if loop:
                entry["loop"] = True
            manifest.append(entry)

        for name, make in (("MenuBGM", menu_music), ("GameBGM", match_music)):
            raw = os.path.join(tmp, name + ".wav")
            make().write(raw)
            out = os.path.join(args.out, name + ".ogg")
            run(["sox", "-R", raw, "-C", "0", out, "gain", "-n", "-2"])
            manifest.append({"name": name, "file": name + ".ogg", "kind": "music", "loop": True,
                             "seconds": seconds_of(out)})

        for lang, kinds in VOICE_LINES.items():
            for kind, lines in kinds.items():
                for i, text in enumerate(lines, start=1):
                    name = f"Voice_{kind}_{lang}_{i}"
                    raw = os.path.join(tmp, name + ".wav")
                    run(["espeak-ng", "-v", ESPEAK_VOICE[lang], "-s", "165", "-p", "40", "-w", raw, text])
                    out = os.path.join(args.out, name + ".ogg")
                    # Trim espeak's leading and trailing silence; a radio-ish band for the in-car voice.
                    run(["sox", "-R", raw, "-C", "0", out, "silence", "1", "0.02", "0.5%", "reverse",
                         "silence", "1", "0.02", "0.5%", "reverse", "highpass", "250", "lowpass", "3800",
                         "gain", "-n", "-1"])
                    manifest.append({"name": name, "file": name + ".ogg", "kind": "voice", "voice": kind,
                                     "language": lang, "text": text, "seconds": seconds_of(out)})

    with open(os.path.join(args.out, "manifest.json"), "w", encoding="utf-8") as f:
        json.dump({"generator": "tools/sounds/make_sounds.py", "clips": manifest}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
