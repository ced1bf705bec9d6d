"""Loudness targets of every clip group and the measures they are held to. Both sound
generators fit their output to these, write them into the manifest, and the asset tests
measure the committed files against them.

Two measures, both in dB of full scale (a full-scale square wave is 0 dB):
- "rms": the RMS of the whole clip, all channels; for music, which never stops.
- "loudest_100ms": the highest RMS of any 100 ms window (stepped every 10 ms), or of the
  whole clip when it is shorter; for effects and voice, which are heard at their peak.

The game plays each group at a volume of its own (`play_volume`, the loudest it uses for the
group). Set against each other at those volumes, the voice stands above every effect and the
music sits well under the voice.
"""
import json
import math
import os
import subprocess
import wave
from array import array

WINDOW_S = 0.1
STEP_S = 0.01
TOLERANCE_DB = 1.0

# group -> (measure, target dB, the volume the game plays the group at)
TARGETS = {
    "music": ("rms", -19.0, 0.5),
    "voice": ("loudest_100ms", -10.5, 1.0),
    "heavy": ("loudest_100ms", -11.5, 0.8),  # shotgun, rocket, tank gun
    "weapon": ("loudest_100ms", -13.0, 0.8),
    "blast": ("loudest_100ms", -11.5, 1.0),
    "impact": ("loudest_100ms", -14.0, 1.0),
    "mechanical": ("loudest_100ms", -17.0, 1.0),
    "car": ("loudest_100ms", -14.0, 1.0),
    "pickup": ("loudest_100ms", -14.0, 1.0),
    "jingle": ("loudest_100ms", -15.0, 1.0),
}


def manifest_block():
    return {"tolerance_db": TOLERANCE_DB, "window_s": WINDOW_S, "step_s": STEP_S,
            "groups": {g: {"measure": m, "db": db, "play_volume": v} for g, (m, db, v) in TARGETS.items()}}


def samples(path):
    """Decoded samples as floats in -1..1 (all channels interleaved), the channel count and the rate."""
    info = subprocess.run(["soxi", path], check=True, capture_output=True, text=True).stdout
    fields = {k.strip(): v.strip() for k, _, v in (line.partition(":") for line in info.splitlines()) if v}
    channels, rate = int(fields["Channels"]), int(fields["Sample Rate"])
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-L", "-"], check=True,
                         capture_output=True).stdout
    return array("d", (x / 32768.0 for x in array("h", raw))), channels, rate


def db(power):
    return 10.0 * math.log10(max(power, 1e-12))


def level(s, channels, rate, kind):
    """The clip's loudness in dB by the measure `kind` (see above)."""
    frames = len(s) // channels
    sq = array("d", bytes(8 * (frames + 1)))  # running sum of the frames' mean square
    total = 0.0
    for f in range(frames):
        e = 0.0
        for c in range(channels):
            x = s[f * channels + c]
            e += x * x
        total += e / channels
        sq[f + 1] = total
    if kind == "rms":
        return db(total / max(1, frames))
    win = min(frames, max(1, int(round(WINDOW_S * rate))))
    step = max(1, int(round(STEP_S * rate)))
    return db(max((sq[i + win] - sq[i]) / win for i in range(0, frames - win + 1, step)))


def measure(path, kind):
    return level(*samples(path), kind)


def limited(s, gain):
    """Gain, then a soft ceiling: samples pass unchanged up to KNEE and bend smoothly toward
    CEILING above it. It holds no state, so a loop cut before or after it is the same loop."""
    knee, ceiling = 0.6, 0.89  # -1 dB: room for the codec's overshoot
    span = ceiling - knee
    out = array("d", s)
    for i, x in enumerate(out):
        y = x * gain
        a = abs(y)
        if a > knee:
            y = math.copysign(knee + span * math.tanh((a - knee) / span), y)
        out[i] = y
    return out


def fit(src, dst, group, sox_out=(), trim=None):
    """Writes src to dst (its format from dst's name, with output options such as -C) at the
    group's target level and returns the level reached. trim=(start, length) in frames keeps
    only that part of src: a loop cut from a longer render."""
    kind, target, _ = TARGETS[group]
    s, channels, rate = samples(src)
    if trim:
        s = s[trim[0] * channels:(trim[0] + trim[1]) * channels]
    gain = 1.0
    for _ in range(4):  # the ceiling takes a little off the loudest clips: measure and correct
        out = limited(s, gain)
        reached = level(out, channels, rate, kind)
        if abs(reached - target) <= 0.1:
            break
        gain *= 10.0 ** ((target - reached) / 20.0)
    tmp = dst + ".fit.wav"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(array("h", (int(round(x * 32767.0)) for x in out)).tobytes())
    subprocess.run(["sox", "-R", tmp, *sox_out, dst], check=True, stderr=subprocess.PIPE)
    os.remove(tmp)
    return measure(dst, kind)


def update_manifest(out_dir, entries, generator):
    """Puts entries into the sound manifest, replacing older ones of the same name, and
    writes the targets beside them."""
    path = os.path.join(out_dir, "manifest.json")
    manifest = {"clips": []}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            manifest = json.load(f)
    fresh = {e["name"]: e for e in entries}
    known = {c["name"] for c in manifest["clips"]}
    # Entries keep their places, so a rerun leaves the file as it was.
    clips = [fresh.get(c["name"], c) for c in manifest["clips"]] + [e for e in entries if e["name"] not in known]
    out = {"generator": generator, "levels": manifest_block(), "clips": clips}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(out, f, ensure_ascii=False, indent=1)
        f.write("\n")
