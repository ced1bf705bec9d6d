#!/usr/bin/env python3
"""Draws the in-house ad and notice pictures the server hands out: server/ads/*.png.

They reuse the UI atlas's flat-shape canvas, so nothing beyond the standard library is
needed. Run again after changing a picture: python3 tools/ads/make_ads.py [output_dir]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'ui'))
import make_atlas as ui  # noqa: E402


def sky(c, top, bottom, bands=12):
    for i in range(bands):
        t = i / (bands - 1)
        color = tuple(top[k] * (1 - t) + bottom[k] * t for k in range(3)) + (1.0,)
        c.rect(0, i / bands, 1, (i + 1) / bands + 0.002, color)


def ad(c, landscape):
    """Another of the studio's games: a tank chases a car over the dunes at dusk."""
    sky(c, ui.hexc('2b3a67'), ui.hexc('f4a261'))
    aspect = c.w / c.h
    c.circle(0.78, 0.3, 0.09 if landscape else 0.16, ui.hexc('ffe8a3'), aspect=aspect)
    c.rect(0, 0.7, 1, 1, ui.hexc('c9a227'))
    c.circle(0.2, 0.95, 0.35, ui.hexc('b08d1e'), aspect=aspect)
    c.circle(0.85, 1.0, 0.3, ui.hexc('b08d1e'), aspect=aspect)
    ui.tank(c, ui.hexc('4b5d3a'))
    c.rect(0.0, 0.0, 1.0, 0.06, (0, 0, 0, 0.5))
    c.rect(0.0, 0.94, 1.0, 1.0, (0, 0, 0, 0.5))


def notice(c, chinese):
    """The rank lists are online: three medals on a panel."""
    sky(c, ui.hexc('16324f') if chinese else ui.hexc('1d3b2a'), ui.hexc('0b1320'))
    c.rect(0.08, 0.12, 0.92, 0.88, (1, 1, 1, 0.12), radius=0.05)
    for x, (rim, face) in zip((0.3, 0.5, 0.7), (('b87333', 'e0a36a'), ('c0c0c0', 'eeeeee'), ('d4a017', 'ffe066'))):
        c.circle(x, 0.5, 0.11, ui.hexc(rim), aspect=0.75)
        c.circle(x, 0.5, 0.08, ui.hexc(face), aspect=0.75)
    c.rect(0.2, 0.74, 0.8, 0.78, ui.hexc('e63946' if chinese else '2a9d8f'), radius=0.01)


def draw(path, w, h, paint):
    c = ui.Canvas(w, h)
    paint(c)
    ui.write_png(path, w, h, c.rgba8())


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'server', 'ads')
    os.makedirs(out, exist_ok=True)
    draw(os.path.join(out, 'ad_landscape.png'), 480, 270, lambda c: ad(c, True))
    draw(os.path.join(out, 'ad_portrait.png'), 270, 480, lambda c: ad(c, False))
    draw(os.path.join(out, 'notice_zh.png'), 400, 300, lambda c: notice(c, True))
    draw(os.path.join(out, 'notice_en.png'), 400, 300, lambda c: notice(c, False))


if __name__ == '__main__':
    main()
