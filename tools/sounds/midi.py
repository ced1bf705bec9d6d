"""A Standard MIDI File writer, just what the music generator needs: one track (format 0),
notes, program and controller changes, one tempo."""
import struct

TICKS = 480  # per quarter note


def _vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Song:
    def __init__(self, bpm):
        self.bpm = bpm
        # (tick, order, bytes): at one tick, note-offs (0) go before controllers (1) and
        # note-ons (2), so a repeated pitch is released before it strikes again.
        self.events = []

    def seconds(self, ticks):
        return ticks * 60.0 / (self.bpm * TICKS)

    def program(self, channel, program, tick=0):
        self.events.append((tick, 1, bytes([0xC0 | channel, program])))

    def control(self, channel, number, value, tick=0):
        self.events.append((tick, 1, bytes([0xB0 | channel, number, max(0, min(127, int(value)))])))

    def note(self, channel, pitch, start, length, velocity):
        """start and length in ticks."""
        if not 0 <= pitch <= 127 or length <= 0:
            return
        v = max(1, min(127, int(velocity)))
        self.events.append((int(start), 2, bytes([0x90 | channel, pitch, v])))
        self.events.append((int(start + length), 0, bytes([0x80 | channel, pitch, 0])))

    def shifted(self, ticks):
        """A copy with every event moved later: repeats of one piece are laid end to end."""
        s = Song(self.bpm)
        s.events = [(t + ticks, o, b) for t, o, b in self.events]
        return s

    def merged(self, other):
        s = Song(self.bpm)
        s.events = self.events + other.events
        return s

    def write(self, path):
        tempo = int(round(60_000_000 / self.bpm))
        body = bytearray(_vlq(0) + b"\xff\x51\x03" + tempo.to_bytes(3, "big"))
        body += _vlq(0) + b"\xff\x58\x04\x04\x02\x18\x08"  # 4/4
        now = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += _vlq(tick - now) + data
            now = tick
        body += _vlq(0) + b"\xff\x2f\x00"
        with open(path, "wb") as f:
            f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS))
            f.write(b"MTrk" + struct.pack(">I", len(body)) + body)
