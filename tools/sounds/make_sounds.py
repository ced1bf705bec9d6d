#!/usr/bin/env python3
"""Makes Brimhaul's sound effects and voice lines into assets/sounds/ and its manifest.

We have no sound designer: effects are synthesised here (plain Python for the waveforms,
sox for filtering and Ogg encoding), the driver's voice is espeak-ng, and every clip is
fitted to its group's loudness target (levels.py). Everything is seeded, so a rerun gives
the same waveforms. Needs the Debian packages sox and espeak-ng (scripts/bootstrap installs
them). The music comes from make_music.py.

    tools/sounds/make_sounds.py [--out DIR]
"""
import argparse
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave
from array import array

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levels  # noqa: E402

RATE = 22050
TAU = 2.0 * math.pi


def note(name):
    """'A4' -> 440 Hz; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if name[1] == "#" else 0)
    octave = int(name[2:] if name[1] == "#" else name[1:])
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


class Track:
    """A mono float buffer that the parts of a clip are mixed into."""

    def __init__(self, seconds):
        self.n = int(round(seconds * RATE))
        self.data = array("d", bytes(8 * self.n))

    def add(self, start, samples, gain=1.0):
        i0 = int(round(start * RATE))
        buf = self.data
        for k, s in enumerate(samples[:max(0, self.n - i0)]):
            buf[i0 + k] += s * gain

    def tiled(self, times):
        """The buffer repeated: filtering three copies and keeping the middle one leaves a
        loop whose end runs straight into its start."""
        t = Track(self.n * times / RATE)
        t.data = self.data * times
        return t

    def write(self, path):
        peak = max(abs(x) for x in self.data) or 1.0
        scale = 0.89 * 32767.0 / peak
        pcm = array("h", (int(x * scale) for x in self.data))
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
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

def saturated(samples, k):
    """Soft clipping: the bark of a gun and the crunch of a blast, with the level kept."""
    norm = math.tanh(k)
    return array("d", (math.tanh(k * x) / norm for x in samples))


def crackle(seconds, seed, count, tau, lowpass=6000, highpass=1500):
    """Sparse debris clicks, denser at the start and dying away with time constant tau."""
    rng = random.Random(seed)
    out = []
    for i in range(count):
        at = -tau * math.log(1.0 - rng.random() * (1.0 - math.exp(-seconds * 0.9 / tau)))
        gain = math.exp(-at / tau) * rng.uniform(0.3, 1.0)
        out.append((at, noise(rng.uniform(0.004, 0.012), seed * 1000 + i, decay=5, lowpass=lowpass,
                              highpass=highpass), gain))
    return out


def gunshot(seed, seconds, crack, body_tau, thump, thump_gain, tail_tau, tail_lowpass, ring=()):
    """A shot is four layers: the muzzle crack (a few ms of broadband noise), the body (noise
    in the gun's band dying within tens of ms), the low thump of the charge, and the tail the
    surroundings throw back. Calibre is mostly body length, thump pitch and tail length."""
    lp, hp = crack
    parts = [(0, noise(0.012, seed, 0.0003, 0.004, decay=3, lowpass=min(10000, lp * 1.6), highpass=hp), 1.0),
             (0.001, noise(seconds, seed + 1, 0.0008, 0.02, decay=seconds / body_tau, lowpass=lp, highpass=hp * 0.5), 0.9),
             (0, tone(thump, min(seconds, 0.3), "sine", 0.001, 0.04, decay=min(seconds, 0.3) / (body_tau * 1.5),
                      sweep_to=thump * 0.45), thump_gain),
             (0.006, noise(seconds, seed + 2, 0.01, seconds * 0.3, decay=seconds / tail_tau, lowpass=tail_lowpass,
                           highpass=90), 0.3)]
    parts += [(0.002, tone(f, 0.2, "sine", 0.0005, 0.05, decay=7), 0.07) for f in ring]
    return parts


def explosion(seed, seconds, depth):
    """Crack, a falling sub-bass boom, a long low rumble and debris: weight is the low end."""
    return ([(0, noise(0.03, seed, 0.0005, 0.01, decay=4, lowpass=9000, highpass=600), 0.7),
             (0, tone(depth * 1.8, 1.0, "sine", 0.002, 0.3, decay=4.5, sweep_to=depth * 0.75), 1.5),
             (0, tone(depth, 1.4, "sine", 0.02, 0.5, decay=3.5), 0.6),
             (0.005, noise(seconds, seed + 1, 0.004, seconds * 0.4, decay=5.5, lowpass=450), 1.6),
             (0.01, noise(seconds * 0.6, seed + 2, 0.003, 0.3, decay=6, lowpass=2600, highpass=250), 0.55)]
            + [(0.08 + at, s, g * 0.25) for at, s, g in crackle(seconds - 0.2, seed + 3, 40, 0.45)])


def fx_clips():
    """name -> (Track, sox effects, loops, loudness group). Short mono clips, kept as WAV."""
    clips = {}

    def clip(name, seconds, parts, sox_fx=(), loop=False, group="car", drive=0.0):
        t = Track(seconds)
        for start, samples, gain in parts:
            t.add(start, samples, gain=gain)
        if drive:
            t.data = saturated(t.data, drive)
        clips[name] = (t, list(sox_fx), loop, group)

    # Loops hold whole cycles of every tone, so they repeat without a seam. The engine is a
    # four-stroke idle: firing at 38 Hz with its harmonics, the half order at 19 Hz for the
    # unevenness of the cylinders, and intake noise.
    engine = [(0, tone(38 * h, 1.0, "sine", 0.0, 0.0), g) for h, g in
              ((1, 1.0), (2, 0.55), (3, 0.4), (4, 0.22), (5, 0.15), (6, 0.08))]
    engine += [(0, tone(19, 1.0, "sine", 0.0, 0.0), 0.45), (0, tone(57, 1.0, "saw", 0.0, 0.0), 0.12),
               (0, noise(1.0, 1, 0.0, 0.0, lowpass=600, highpass=120), 0.35)]
    clip("CarEngine", 1.0, engine, ["lowpass", "900", "bass", "+3"], loop=True, drive=1.5)
    clip("CarEngineStart", 1.4, [(0, tone(9, 0.5, "square", 0.01, 0.05), 0.25),  # the starter's cranking
                                 (0, noise(0.5, 2, 0.01, 0.05, lowpass=1500, highpass=200), 0.35),
                                 (0.45, tone(24, 0.95, "saw", 0.02, 0.3, sweep_to=44), 1.0),
                                 (0.45, tone(48, 0.95, "sine", 0.02, 0.3, sweep_to=88), 0.6),
                                 (0.45, noise(0.5, 3, 0.005, 0.3, decay=3, lowpass=900), 0.5)],
         ["lowpass", "1000"], drive=1.5)
    clip("CarExplosion", 2.4, explosion(4, 2.4, 34) + [(0.12 + 0.17 * i, tone(f, 0.3, "soft", 0.001, 0.1, decay=6), 0.08)
                                                        for i, f in enumerate([410, 655, 530, 880])],
         ["reverb", "45", "60", "100", "100", "30"], group="blast", drive=2.0)
    # Rockets and grenades burst with this; a tighter blast than a car's fuel tank.
    clip("Blast", 1.8, explosion(5, 1.8, 42), ["reverb", "35", "50", "80", "100", "20"], group="blast", drive=2.2)

    shots = {
        # name: (seconds, (body lowpass, highpass), body tau, thump Hz, thump gain, tail tau, tail lowpass, ring)
        "Fire_Pistol": (0.35, (6500, 900), 0.018, 210, 0.5, 0.08, 3000, ()),
        "Fire_AK47": (0.32, (4500, 600), 0.03, 130, 0.8, 0.09, 2200, (2350, 3170)),
        "Fire_MachineGun": (0.2, (3200, 250), 0.022, 95, 1.0, 0.05, 1600, ()),
        "Fire_Shotgun": (0.8, (3800, 120), 0.07, 75, 1.3, 0.22, 1800, ()),
        "Fire_TankGun": (2.0, (1600, 40), 0.14, 44, 1.8, 0.55, 700, ()),
    }
    drives = {"Fire_Pistol": 1.5, "Fire_AK47": 3.0, "Fire_MachineGun": 2.0, "Fire_Shotgun": 2.5, "Fire_TankGun": 2.5}
    for seed, (name, (sec, band, tau, thump, tg, tail, tail_lp, ring)) in enumerate(shots.items(), start=10):
        fx = ["reverb", "30", "50", "60", "100", "10"] if name in ("Fire_Shotgun", "Fire_TankGun") else []
        group = "heavy" if name in ("Fire_Shotgun", "Fire_TankGun") else "weapon"
        clip(name, sec, gunshot(seed, sec, band, tau, thump, tg, tail, tail_lp, ring), fx, group=group,
             drive=drives[name])
    # The rocket: a hollow launch thump, then the motor's hiss rushing away.
    clip("Fire_RPG", 1.1, [(0, tone(95, 0.25, "sine", 0.001, 0.05, decay=5, sweep_to=55), 1.2),
                           (0, noise(0.05, 20, 0.0005, 0.02, decay=4, lowpass=5000, highpass=400), 0.8),
                           (0.03, noise(1.05, 21, 0.08, 0.6, lowpass=4500, highpass=900), 0.7),
                           (0.03, tone(300, 1.05, "saw", 0.1, 0.6, sweep_to=140), 0.1)],
         ["equalizer", "2500", "1.2q", "+4"], group="heavy", drive=1.5)
    # The grenade throw: an arm's swish and the spoon flying off.
    clip("Fire_Grenade", 0.45, [(0, noise(0.3, 22, 0.12, 0.15, lowpass=2500, highpass=500), 0.9),
                                (0.05, tone(3600, 0.12, "sine", 0.0005, 0.05, decay=6), 0.25),
                                (0.07, tone(5100, 0.1, "sine", 0.0005, 0.05, decay=7), 0.15)],
         ["equalizer", "1200", "1q", "+4"], group="weapon")

    def click(seed, lp=6000, hp=1500, sec=0.03):
        return noise(sec, seed, decay=8, lowpass=lp, highpass=hp)

    mech = "mechanical"
    clip("DryFire", 0.12, [(0, click(30), 1.0), (0, tone(2400, 0.05, "square", 0.0005, 0.01, decay=8), 0.3)], group=mech)
    clip("ClipOut", 0.3, [(0, click(31, 4000, 800), 1.0), (0.1, click(32, 2500, 400, 0.06), 0.8)], group=mech)
    clip("ClipIn", 0.3, [(0, click(33, 3000, 500, 0.05), 0.8), (0.12, click(34, 5000, 900), 1.0),
                         (0.12, tone(300, 0.08, "sine", 0.001, 0.02, decay=6), 0.5)], group=mech)
    clip("SlidePull", 0.3, [(0, noise(0.2, 35, 0.02, 0.05, lowpass=5000, highpass=2000), 0.6),
                            (0.2, click(36), 1.0)], group=mech)
    clip("SlideRelease", 0.2, [(0, click(37, 7000, 2000, 0.04), 1.0),
                               (0.02, tone(1800, 0.12, "soft", 0.001, 0.05, decay=6), 0.3)], group=mech)
    clip("Chain", 0.7, [(i * 0.11, tone(f, 0.15, "soft", 0.001, 0.05, decay=7), 0.6)
                        for i, f in enumerate([2100, 2600, 1900, 2800, 2300, 2500])], group=mech)
    clip("BrakeSqueal", 0.8, [(0, tone(2900, 0.8, "triangle", 0.03, 0.25, vibrato=9), 0.6),
                              (0, noise(0.8, 44, 0.03, 0.3, lowpass=6000, highpass=2500), 0.2)], group=mech)

    def melody(notes, step, kind="soft", length=None, decay=4, gain=0.6):
        return [(i * step, tone(note(n), length or step * 1.8, kind, 0.004, 0.05, decay=decay), gain)
                for i, n in enumerate(notes)]

    def sparkle(seed, at, count, seconds):
        rng = random.Random(seed)
        return [(at + rng.uniform(0, seconds), tone(rng.uniform(4500, 7500), 0.06, "sine", 0.001, 0.03, decay=5), 0.12)
                for _ in range(count)]

    # Pickups are bright and quick: bells high up, so they cut through engine and gunfire.
    clip("GetItem", 0.6, melody(["C6", "E6", "G6", "C7"], 0.06, length=0.3, decay=5, gain=0.5) + sparkle(40, 0.1, 8, 0.35),
         group="pickup")
    clip("GetWeapon", 0.55, [(0, click(41, 4500, 700, 0.04), 0.9), (0.08, click(42, 6000, 1200, 0.03), 1.0)]
         + [(0.12 + 0.09 * i, tone(note(n), 0.3, "square", 0.003, 0.1, decay=5), 0.22) for i, n in enumerate(["G5", "D6"])]
         + [(0.12 + 0.09 * i, tone(note(n) * 2, 0.3, "sine", 0.003, 0.1, decay=6), 0.15) for i, n in enumerate(["G5", "D6"])],
         group="pickup")
    clip("Coin", 0.5, [(0, tone(note("B5"), 0.08, "square", 0.002, 0.01), 0.28),
                       (0.075, tone(note("E6"), 0.42, "square", 0.002, 0.15, decay=4), 0.28),
                       (0.075, tone(note("E7"), 0.35, "sine", 0.002, 0.1, decay=6), 0.2)] + sparkle(43, 0.1, 5, 0.25),
         ["highpass", "300"], group="pickup")
    clip("Tick", 0.06, [(0, tone(1500, 0.04, "sine", 0.0005, 0.01, decay=6), 1.0)], group="pickup")
    clip("MarkerPop", 0.12, [(0, tone(500, 0.1, "sine", 0.001, 0.03, sweep_to=1400), 0.8)], group="pickup")

    clip("BeenPoison", 0.35, [(0, tone(180, 0.35, "saw", 0.01, 0.1, sweep_to=120, vibrato=12), 0.8),
                              (0, noise(0.3, 45, 0.02, 0.1, lowpass=700), 0.4)])
    clip("FellIntoWater", 1.0, [(0, noise(1.0, 46, 0.005, 0.4, decay=4, lowpass=2500, highpass=200), 1.0),
                                (0, tone(90, 0.4, "sine", 0.002, 0.1, decay=4, sweep_to=40), 0.7)])
    rng = random.Random(47)
    clip("Bubbling", 1.5, [(rng.uniform(0, 1.35), tone(rng.uniform(300, 700), 0.08, "sine", 0.002, 0.02,
                                                       sweep_to=rng.uniform(800, 1400)), 0.5) for _ in range(14)])
    clip("TurboStart", 0.7, [(0, noise(0.7, 48, 0.01, 0.3, lowpass=3000, highpass=400), 0.8),
                             (0, tone(200, 0.7, "saw", 0.01, 0.3, sweep_to=800), 0.3)])
    clip("TurboLoop", 1.0, [(0, noise(1.0, 49, 0.0, 0.0, lowpass=2500, highpass=500), 0.6),
                            (0, tone(400, 1.0, "saw", 0.0, 0.0), 0.15), (0, tone(50, 1.0, "sine", 0.0, 0.0), 0.3)],
         loop=True)
    clip("Crash", 0.25, [(0, noise(0.2, 50, decay=7, lowpass=1800, highpass=80), 1.0),
                         (0, tone(140, 0.18, "sine", 0.001, 0.04, decay=6, sweep_to=90), 0.7),
                         (0.01, tone(820, 0.15, "soft", 0.001, 0.05, decay=7), 0.1)], group="impact")

    jingle = "jingle"
    clip("Fanfare", 1.6, melody(["C5", "C5", "G5", "E5", "C6"], 0.16, "saw", length=0.3, decay=2, gain=0.35)
         + [(0.64, tone(note("C5"), 0.9, "soft", 0.01, 0.4, decay=2), 0.4), (0.64, tone(note("E5"), 0.9, "soft", 0.01, 0.4, decay=2), 0.3)],
         ["lowpass", "4000", "reverb", "30"], group=jingle)
    clip("NewBest", 1.0, melody(["E5", "G5", "B5", "E6"], 0.1, "soft", length=0.5, decay=3), ["reverb", "25"], group=jingle)
    clip("GameOver", 1.4, melody(["G4", "E4", "C4"], 0.3, "soft", length=0.8, decay=2), ["reverb", "30"], group=jingle)

    # The victory helicopter: 8 blade passes a second over a turbine whine, a whole second so it loops.
    clip("HelicopterRotor", 1.0, [(i / 8, noise(0.07, 60 + i, 0.005, 0.05, decay=6, lowpass=500, highpass=40), 1.0)
                                  for i in range(8)]
         + [(0, tone(63, 1.0, "saw", 0.0, 0.0), 0.25), (0, tone(1200, 1.0, "sine", 0.0, 0.0), 0.04)],
         ["lowpass", "1800"], loop=True)
    # A car running through water: a steady hiss of spray, looped.
    clip("WaterSpray", 1.0, [(0, noise(1.0, 70, 0.0, 0.0, lowpass=3500, highpass=600), 0.8),
                             (0, noise(1.0, 71, 0.0, 0.0, lowpass=400, highpass=60), 0.4)], loop=True)
    return clips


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
    entries = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, (track, sox_fx, loop, group) in fx_clips().items():
            raw = os.path.join(tmp, name + ".wav")
            shaped = os.path.join(tmp, name + "-fx.wav")
            out = os.path.join(args.out, name + ".wav")
            trim = None
            if loop:
                track.tiled(3).write(raw)
                trim = (track.n, track.n)
            else:
                track.write(raw)
            run(["sox", "-R", raw, shaped] + sox_fx) if sox_fx else shutil.copy(raw, shaped)
            levels.fit(shaped, out, group, ["-b", "16"], trim=trim)
            entry = {"name": name, "file": name + ".wav", "kind": "effect", "level": group, "seconds": seconds_of(out)}
            if loop:
                entry["loop"] = True
            entries.append(entry)

        for lang, kinds in VOICE_LINES.items():
            for kind, lines in kinds.items():
                for i, text in enumerate(lines, start=1):
                    name = f"Voice_{kind}_{lang}_{i}"
                    raw = os.path.join(tmp, name + ".wav")
                    band = os.path.join(tmp, name + "-band.wav")
                    run(["espeak-ng", "-v", ESPEAK_VOICE[lang], "-s", "165", "-p", "40", "-w", raw, text])
                    # Trim espeak's leading and trailing silence; a radio-ish band for the in-car voice.
                    run(["sox", "-R", raw, band, "silence", "1", "0.02", "0.5%", "reverse",
                         "silence", "1", "0.02", "0.5%", "reverse", "highpass", "250", "lowpass", "3800"])
                    out = os.path.join(args.out, name + ".ogg")
                    levels.fit(band, out, "voice", ["-C", "2"])
                    entries.append({"name": name, "file": name + ".ogg", "kind": "voice", "level": "voice",
                                    "voice": kind, "language": lang, "text": text, "seconds": seconds_of(out)})

    # The music has its own generator (make_music.py); its entries stay as they are.
    levels.update_manifest(args.out, entries, "tools/sounds/make_sounds.py, tools/sounds/make_music.py")


if __name__ == "__main__":
    main()
