#!/usr/bin/env python3
"""Draws the UI pictures and packs them into assets/ui/atlas.png + atlas.json.

Every picture is made of a few flat shapes (circles, rounded rects, polygons) drawn with
3x3 supersampling, so the atlas needs nothing but the standard library. Run it again after
changing a picture: python3 tools/ui/make_atlas.py [output_dir]
"""
import json
import math
import os
import struct
import sys
import zlib

SS = 3  # samples per pixel along each axis


class Canvas:
    """RGBA floats, (0, 0) at the top-left; shapes take coordinates in 0..1 of the canvas."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def _fill(self, inside, bbox, color):
        x0, y0, x1, y1 = bbox
        ix0 = max(0, int(math.floor(x0 * self.w)) - 1)
        iy0 = max(0, int(math.floor(y0 * self.h)) - 1)
        ix1 = min(self.w, int(math.ceil(x1 * self.w)) + 1)
        iy1 = min(self.h, int(math.ceil(y1 * self.h)) + 1)
        r, g, b, a = color
        offsets = [(i + 0.5) / SS for i in range(SS)]
        for py in range(iy0, iy1):
            for px in range(ix0, ix1):
                hits = 0
                for oy in offsets:
                    v = (py + oy) / self.h
                    for ox in offsets:
                        if inside((px + ox) / self.w, v):
                            hits += 1
                if not hits:
                    continue
                cov = a * hits / (SS * SS)
                d = self.px[py * self.w + px]
                out_a = cov + d[3] * (1 - cov)
                if out_a > 0:
                    for k, c in enumerate((r, g, b)):
                        d[k] = (c * cov + d[k] * d[3] * (1 - cov)) / out_a
                d[3] = out_a

    def circle(self, cx, cy, rad, color, aspect=1.0):
        ry = rad * aspect
        self._fill(lambda x, y: ((x - cx) / rad) ** 2 + ((y - cy) / ry) ** 2 <= 1,
                   (cx - rad, cy - ry, cx + rad, cy + ry), color)

    def ring(self, cx, cy, rad, width, color):
        def inside(x, y):
            d = math.hypot(x - cx, y - cy)
            return rad - width <= d <= rad
        self._fill(inside, (cx - rad, cy - rad, cx + rad, cy + rad), color)

    def rect(self, x0, y0, x1, y1, color, radius=0.0):
        def inside(x, y):
            if x < x0 or x > x1 or y < y0 or y > y1:
                return False
            if radius <= 0:
                return True
            qx = max(x0 + radius - x, 0, x - (x1 - radius))
            qy = max(y0 + radius - y, 0, y - (y1 - radius))
            return qx * qx + qy * qy <= radius * radius
        self._fill(inside, (x0, y0, x1, y1), color)

    def poly(self, pts, color):
        def inside(x, y):
            hit = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self._fill(inside, (min(xs), min(ys), max(xs), max(ys)), color)

    def line(self, x0, y0, x1, y1, width, color):
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy) or 1.0
        ox, oy = -dy / n * width / 2, dx / n * width / 2
        self.poly([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)], color)

    def rgba8(self):
        out = bytearray()
        for r, g, b, a in self.px:
            out += bytes((round(r * 255), round(g * 255), round(b * 255), round(min(a, 1.0) * 255)))
        return out


def hexc(s, a=1.0):
    s = s.lstrip('#')
    return (int(s[0:2], 16) / 255, int(s[2:4], 16) / 255, int(s[4:6], 16) / 255, a)


WHITE = (1, 1, 1, 1)
BLACK = (0, 0, 0, 1)
DARK = hexc('202428')
SHADOW = (0, 0, 0, 0.35)
GLASS = hexc('bfe6ff')

# --------------------------------------------------------------------------- vehicles


def wheels(c, xs, y=0.74, rad=0.085):
    for x in xs:
        c.circle(x, y, rad, DARK)
        c.circle(x, y, rad * 0.45, hexc('9aa0a6'))


def badge(c):
    """The round dark backdrop every marker icon sits on, so it reads on sand and sea alike."""
    c.circle(0.5, 0.5, 0.49, (0.08, 0.1, 0.12, 0.78))
    c.ring(0.5, 0.5, 0.49, 0.035, (1, 1, 1, 0.9))


def car(c, body, length=0.72, height=0.22, cab=(0.3, 0.62), cab_h=0.14, wheel_x=None, y=0.64):
    x0 = 0.5 - length / 2
    x1 = 0.5 + length / 2
    c.rect(x0, y - height, x1, y, body, radius=0.04)
    ca, cb = cab
    c.rect(x0 + (x1 - x0) * ca, y - height - cab_h, x0 + (x1 - x0) * cb, y - height + 0.02, body, radius=0.04)
    c.rect(x0 + (x1 - x0) * ca + 0.03, y - height - cab_h + 0.03, x0 + (x1 - x0) * cb - 0.03, y - height, GLASS)
    wheels(c, wheel_x or (x0 + 0.13, x1 - 0.13), y=y + 0.02)


def truck(c, cab_color, box_color, box_h=0.3, length=0.78, cab_w=0.22):
    x0 = 0.5 - length / 2
    x1 = 0.5 + length / 2
    c.rect(x0, 0.66 - box_h, x1 - cab_w - 0.02, 0.66, box_color, radius=0.03)
    c.rect(x1 - cab_w, 0.42, x1, 0.66, cab_color, radius=0.04)
    c.rect(x1 - cab_w + 0.04, 0.45, x1 - 0.03, 0.54, GLASS)
    wheels(c, (x0 + 0.12, x0 + 0.3, x1 - 0.1))


def tank(c, color, barrel_len=0.34, turret=0.13):
    c.rect(0.12, 0.56, 0.88, 0.76, DARK, radius=0.09)
    for x in (0.22, 0.36, 0.5, 0.64, 0.78):
        c.circle(x, 0.66, 0.055, hexc('5a6066'))
    c.rect(0.15, 0.46, 0.85, 0.6, color, radius=0.04)
    c.circle(0.47, 0.44, turret, color)
    c.rect(0.47, 0.39, 0.47 + barrel_len + 0.12, 0.45, color)


def vehicle(kind):
    def draw(c):
        badge(c)
        if kind == 'AirportBus':
            c.rect(0.1, 0.34, 0.9, 0.66, hexc('e8eef2'), radius=0.06)
            for x in (0.16, 0.3, 0.44, 0.58, 0.72):
                c.rect(x, 0.39, x + 0.1, 0.5, GLASS)
            c.rect(0.1, 0.56, 0.9, 0.6, hexc('1e88e5'))
            wheels(c, (0.24, 0.76))
        elif kind == 'Ambo':
            truck(c, WHITE, WHITE, box_h=0.32)
            c.rect(0.28, 0.43, 0.36, 0.59, hexc('e53935'))
            c.rect(0.24, 0.47, 0.4, 0.55, hexc('e53935'))
        elif kind == 'APC01':
            c.poly([(0.1, 0.64), (0.16, 0.42), (0.7, 0.38), (0.9, 0.5), (0.9, 0.64)], hexc('6b8e23'))
            c.rect(0.4, 0.3, 0.56, 0.4, hexc('556b2f'))
            c.rect(0.56, 0.33, 0.8, 0.36, hexc('556b2f'))
            wheels(c, (0.22, 0.42, 0.62, 0.8), rad=0.075)
        elif kind == 'APC02':
            c.poly([(0.1, 0.64), (0.12, 0.44), (0.3, 0.36), (0.88, 0.4), (0.9, 0.64)], hexc('a08660'))
            c.circle(0.5, 0.36, 0.08, hexc('7d6848'))
            c.rect(0.5, 0.33, 0.86, 0.37, hexc('7d6848'))
            wheels(c, (0.24, 0.5, 0.76), rad=0.08)
        elif kind == 'ArmorCar':
            car(c, hexc('455a64'), length=0.76, height=0.24, cab=(0.2, 0.7), cab_h=0.1)
            c.rect(0.3, 0.43, 0.7, 0.47, hexc('263238'))
        elif kind == 'Cop':
            car(c, WHITE, cab=(0.28, 0.66))
            c.rect(0.14, 0.5, 0.86, 0.56, hexc('1e3a8a'))
            c.rect(0.42, 0.26, 0.5, 0.3, hexc('e53935'))
            c.rect(0.5, 0.26, 0.58, 0.3, hexc('1e88e5'))
        elif kind == 'DumpTruck':
            c.poly([(0.1, 0.36), (0.6, 0.36), (0.6, 0.62), (0.16, 0.62)], hexc('f9a825'))
            c.rect(0.64, 0.42, 0.88, 0.64, hexc('f57f17'), radius=0.04)
            c.rect(0.68, 0.45, 0.84, 0.53, GLASS)
            wheels(c, (0.24, 0.44, 0.78), rad=0.1)
        elif kind == 'FamilyVan':
            c.rect(0.12, 0.38, 0.88, 0.64, hexc('8e24aa'), radius=0.09)
            for x in (0.2, 0.4, 0.6):
                c.rect(x, 0.42, x + 0.16, 0.51, GLASS)
            wheels(c, (0.26, 0.74))
        elif kind == 'FireTruck':
            truck(c, hexc('d32f2f'), hexc('d32f2f'), box_h=0.24)
            c.line(0.14, 0.36, 0.62, 0.3, 0.05, hexc('cfd8dc'))
            c.rect(0.16, 0.5, 0.56, 0.54, WHITE)
        elif kind == 'Forklift':
            c.rect(0.3, 0.42, 0.66, 0.66, hexc('fbc02d'), radius=0.04)
            c.rect(0.36, 0.26, 0.6, 0.44, hexc('424242'))
            c.rect(0.39, 0.29, 0.57, 0.42, GLASS)
            c.rect(0.7, 0.2, 0.74, 0.68, hexc('616161'))
            c.rect(0.74, 0.62, 0.92, 0.66, hexc('616161'))
            wheels(c, (0.38, 0.6), rad=0.08)
        elif kind == 'FuelTruck':
            c.rect(0.1, 0.38, 0.62, 0.64, hexc('cfd8dc'), radius=0.12)
            c.rect(0.1, 0.5, 0.62, 0.54, hexc('e53935'))
            c.rect(0.66, 0.42, 0.9, 0.66, hexc('e53935'), radius=0.04)
            c.rect(0.7, 0.45, 0.86, 0.53, GLASS)
            wheels(c, (0.22, 0.44, 0.8))
        elif kind == 'IcecreamTruck':
            truck(c, hexc('f48fb1'), hexc('fce4ec'), box_h=0.3)
            c.circle(0.34, 0.3, 0.07, hexc('f48fb1'))
            c.poly([(0.29, 0.32), (0.39, 0.32), (0.34, 0.44)], hexc('d7a86e'))
        elif kind == 'LargeTruck':
            truck(c, hexc('1565c0'), hexc('eceff1'), box_h=0.36, length=0.84, cab_w=0.2)
        elif kind == 'Limo':
            car(c, hexc('212121'), length=0.86, height=0.18, cab=(0.2, 0.8), cab_h=0.12,
                wheel_x=(0.2, 0.8))
        elif kind == 'MixerTruck':
            c.poly([(0.12, 0.58), (0.18, 0.36), (0.56, 0.32), (0.62, 0.58)], hexc('ff8f00'))
            c.line(0.2, 0.5, 0.56, 0.38, 0.04, hexc('e65100'))
            c.rect(0.66, 0.42, 0.88, 0.66, hexc('eceff1'), radius=0.04)
            c.rect(0.7, 0.45, 0.84, 0.53, GLASS)
            c.rect(0.12, 0.6, 0.66, 0.66, hexc('616161'))
            wheels(c, (0.24, 0.46, 0.78))
        elif kind == 'OldCar':
            car(c, hexc('8d6e63'), length=0.7, height=0.2, cab=(0.26, 0.7), cab_h=0.16)
            c.circle(0.2, 0.62, 0.09, hexc('8d6e63'))
            c.circle(0.8, 0.62, 0.09, hexc('8d6e63'))
            wheels(c, (0.26, 0.74))
        elif kind == 'RegularTruck':
            truck(c, hexc('43a047'), hexc('a5d6a7'), box_h=0.2)
        elif kind == 'Small4x4':
            car(c, hexc('ef6c00'), length=0.66, height=0.22, cab=(0.2, 0.72), cab_h=0.14, y=0.6)
            wheels(c, (0.27, 0.73), y=0.66, rad=0.11)
        elif kind == 'SwatTruck':
            truck(c, hexc('263238'), hexc('37474f'), box_h=0.32)
            c.rect(0.2, 0.46, 0.5, 0.52, WHITE)
        elif kind == 'Tank01':
            tank(c, hexc('558b2f'))
        elif kind == 'Tank02':
            tank(c, hexc('8d8d5a'), barrel_len=0.26, turret=0.16)
            c.circle(0.47, 0.44, 0.06, hexc('5d5d3a'))
        elif kind == 'Taxi':
            car(c, hexc('fdd835'))
            c.rect(0.42, 0.24, 0.58, 0.29, BLACK)
            for x in (0.2, 0.32, 0.44, 0.56, 0.68):
                c.rect(x, 0.53, x + 0.06, 0.57, BLACK)
        elif kind == 'TowAqua':
            truck(c, hexc('00acc1'), hexc('00838f'), box_h=0.12)
            c.line(0.18, 0.52, 0.34, 0.26, 0.05, hexc('b0bec5'))
            c.line(0.34, 0.26, 0.12, 0.36, 0.03, hexc('b0bec5'))
        elif kind == 'Troop':
            car(c, hexc('6d7b3a'), length=0.74, height=0.2, cab=(0.52, 0.86), cab_h=0.14)
            c.rect(0.14, 0.34, 0.5, 0.46, hexc('8a9a4a'), radius=0.03)
        elif kind == 'TruckMedic':
            truck(c, hexc('eceff1'), hexc('eceff1'), box_h=0.3)
            c.rect(0.3, 0.4, 0.38, 0.6, hexc('2e7d32'))
            c.rect(0.24, 0.46, 0.44, 0.54, hexc('2e7d32'))
        elif kind == 'TruckTroop':
            truck(c, hexc('556b2f'), hexc('6b8e23'), box_h=0.3)
            c.poly([(0.11, 0.36), (0.36, 0.3), (0.56, 0.36)], hexc('6b8e23'))
    return draw

# --------------------------------------------------------------------------- items and icons


def heart_shape(c, cx, cy, s, color):
    c.circle(cx - s * 0.5, cy - s * 0.2, s * 0.55, color)
    c.circle(cx + s * 0.5, cy - s * 0.2, s * 0.55, color)
    c.poly([(cx - s * 1.02, cy - s * 0.05), (cx + s * 1.02, cy - s * 0.05), (cx, cy + s * 1.05)], color)


def heart(fill, edge, shine=True):
    def draw(c):
        heart_shape(c, 0.5, 0.46, 0.44, edge)
        heart_shape(c, 0.5, 0.46, 0.34, fill)
        if shine:
            c.circle(0.36, 0.32, 0.07, (1, 1, 1, 0.5))
    return draw


def weapon(kind):
    metal = hexc('37474f')
    wood = hexc('8d5524')
    light = hexc('90a4ae')

    def draw(c):
        badge(c)
        if kind == 'Heart':
            heart_shape(c, 0.5, 0.47, 0.27, hexc('e53935'))
            c.rect(0.46, 0.34, 0.54, 0.58, WHITE)
            c.rect(0.38, 0.42, 0.62, 0.5, WHITE)
        elif kind == 'Pistol':
            c.rect(0.24, 0.36, 0.74, 0.46, light, radius=0.02)
            c.poly([(0.26, 0.44), (0.44, 0.44), (0.4, 0.72), (0.26, 0.72)], metal)
            c.ring(0.48, 0.5, 0.07, 0.025, metal)
        elif kind == 'Shotgun':
            c.rect(0.16, 0.4, 0.86, 0.46, metal)
            c.rect(0.4, 0.46, 0.66, 0.5, light)
            c.poly([(0.1, 0.42), (0.3, 0.42), (0.3, 0.5), (0.12, 0.6)], wood)
        elif kind == 'MachineGun':
            c.rect(0.12, 0.4, 0.9, 0.47, metal)
            c.rect(0.3, 0.34, 0.6, 0.48, light)
            c.rect(0.42, 0.48, 0.5, 0.68, metal)
            c.line(0.66, 0.48, 0.6, 0.66, 0.025, metal)
            c.line(0.66, 0.48, 0.74, 0.66, 0.025, metal)
        elif kind == 'RPG':
            c.rect(0.12, 0.44, 0.74, 0.52, hexc('558b2f'))
            c.poly([(0.74, 0.4), (0.92, 0.48), (0.74, 0.56)], hexc('c62828'))
            c.rect(0.36, 0.52, 0.42, 0.66, metal)
            c.rect(0.08, 0.41, 0.14, 0.55, metal)
        elif kind == 'TankGun':
            c.circle(0.38, 0.54, 0.16, hexc('558b2f'))
            c.rect(0.38, 0.49, 0.9, 0.57, metal)
            c.rect(0.84, 0.47, 0.9, 0.59, metal)
        elif kind == 'Grenade':
            c.circle(0.5, 0.56, 0.2, hexc('558b2f'))
            for y in (0.48, 0.56, 0.64):
                c.rect(0.32, y, 0.68, y + 0.02, hexc('33691e'))
            c.rect(0.44, 0.28, 0.56, 0.38, metal)
            c.ring(0.64, 0.3, 0.06, 0.02, light)
        elif kind == 'AK47':
            c.rect(0.2, 0.4, 0.86, 0.46, metal)
            c.poly([(0.08, 0.4), (0.26, 0.42), (0.26, 0.5), (0.1, 0.56)], wood)
            c.poly([(0.44, 0.46), (0.54, 0.46), (0.6, 0.66), (0.52, 0.68)], metal)
            c.rect(0.6, 0.38, 0.76, 0.42, wood)
    return draw


def safe_arrow(c):
    c.poly([(0.5, 0.06), (0.88, 0.5), (0.64, 0.5), (0.64, 0.92), (0.36, 0.92), (0.36, 0.5), (0.12, 0.5)], WHITE)


def marker_arrow(c):
    c.poly([(0.5, 0.02), (0.92, 0.72), (0.5, 0.56), (0.08, 0.72)], WHITE)


def question(c):
    c.circle(0.5, 0.5, 0.47, hexc('1e88e5'))
    c.ring(0.5, 0.5, 0.47, 0.05, WHITE)
    c.ring(0.5, 0.38, 0.15, 0.07, WHITE)
    c.rect(0.3, 0.38, 0.5, 0.56, hexc('1e88e5'))
    c.rect(0.46, 0.48, 0.56, 0.64, WHITE)
    c.circle(0.51, 0.76, 0.06, WHITE)


def medal(rim, face, number):
    def draw(c):
        c.poly([(0.3, 0.0), (0.46, 0.0), (0.56, 0.4), (0.4, 0.4)], hexc('c62828'))
        c.poly([(0.54, 0.0), (0.7, 0.0), (0.6, 0.4), (0.44, 0.4)], hexc('1565c0'))
        c.circle(0.5, 0.62, 0.34, rim)
        c.circle(0.5, 0.62, 0.26, face)
        digit(c, number, 0.5, 0.62, 0.3, rim)
    return draw


def digit(c, n, cx, cy, s, color):
    """Seven-segment digits: small, but legible on a medal."""
    segs = {1: 'bc', 2: 'abged', 3: 'abgcd'}[n]
    w, h, t = s * 0.6, s, s * 0.2
    x0, x1 = cx - w / 2, cx + w / 2
    y0, y1, ym = cy - h / 2, cy + h / 2, cy
    bars = {
        'a': (x0, y0, x1, y0 + t), 'g': (x0, ym - t / 2, x1, ym + t / 2), 'd': (x0, y1 - t, x1, y1),
        'f': (x0, y0, x0 + t, ym), 'b': (x1 - t, y0, x1, ym), 'e': (x0, ym, x0 + t, y1), 'c': (x1 - t, ym, x1, y1),
    }
    for k in segs:
        c.rect(*bars[k], color)


def coin(c):
    c.circle(0.5, 0.5, 0.47, hexc('f9a825'))
    c.circle(0.5, 0.5, 0.38, hexc('fdd835'))
    c.rect(0.44, 0.26, 0.56, 0.74, hexc('f9a825'), radius=0.04)
    c.circle(0.38, 0.34, 0.06, (1, 1, 1, 0.6))


def arrow(direction):
    def draw(c):
        pts = [(0.22, 0.5), (0.62, 0.12), (0.62, 0.34), (0.84, 0.34), (0.84, 0.66), (0.62, 0.66), (0.62, 0.88)]
        if direction == 'Right':
            pts = [(1 - x, y) for x, y in pts]
        elif direction == 'Up':
            pts = [(y, x) for x, y in pts]
        c.poly(pts, WHITE)
    return draw


def button(top, bottom, pressed=False):
    def draw(c):
        if pressed:
            c.rect(0.0, 0.12, 1.0, 1.0, bottom, radius=0.25)
            c.rect(0.03, 0.16, 0.97, 0.94, top, radius=0.22)
        else:
            c.rect(0.0, 0.0, 1.0, 1.0, bottom, radius=0.25)
            c.rect(0.03, 0.04, 0.97, 0.84, top, radius=0.22)
            c.rect(0.1, 0.1, 0.9, 0.3, (1, 1, 1, 0.25), radius=0.1)
    return draw


def panel(c):
    c.rect(0.0, 0.0, 1.0, 1.0, (0.05, 0.07, 0.1, 0.85), radius=0.25)
    c.rect(0.04, 0.04, 0.96, 0.96, (0.16, 0.2, 0.26, 0.9), radius=0.21)


def white(c):
    c.rect(0, 0, 1, 1, WHITE)


def toggle(on):
    def draw(c):
        c.rect(0.02, 0.1, 0.98, 0.9, hexc('43a047') if on else hexc('757575'), radius=0.4)
        c.circle(0.7 if on else 0.3, 0.5, 0.16, WHITE, aspect=2.0)
    return draw


def shade(color, k):
    return tuple(min(1.0, v * k) for v in color[:3]) + (color[3],)


def grey(color):
    l = 0.3 * color[0] + 0.59 * color[1] + 0.11 * color[2]
    return (l * 0.8, l * 0.8, l * 0.8, 1.0)

# --------------------------------------------------------------------------- the list


VEHICLES = ['AirportBus', 'Ambo', 'APC01', 'APC02', 'ArmorCar', 'Cop', 'DumpTruck', 'FamilyVan', 'FireTruck',
            'Forklift', 'FuelTruck', 'IcecreamTruck', 'LargeTruck', 'Limo', 'MixerTruck', 'OldCar', 'RegularTruck',
            'Small4x4', 'SwatTruck', 'Tank01', 'Tank02', 'Taxi', 'TowAqua', 'Troop', 'TruckMedic', 'TruckTroop']
ITEMS = ['Heart', 'Pistol', 'Shotgun', 'MachineGun', 'RPG', 'TankGun', 'Grenade', 'AK47']
BUTTONS = {'Yellow': hexc('fbc02d'), 'Blue': hexc('1e88e5'), 'Green': hexc('43a047'), 'Red': hexc('e53935'),
           'Gray': hexc('78909c')}


def pictures():
    """(name, width, height, draw, 9-slice border [left, right, top, bottom] or None)."""
    out = [('Arrow', 64, 64, safe_arrow, None), ('Marker_Arrow', 32, 32, marker_arrow, None),
           ('Question_circle_blue', 64, 64, question, None)]
    out += [(k + '_UI', 64, 64, weapon(k), None) for k in ITEMS]
    out += [(k + '_UI', 64, 64, vehicle(k), None) for k in VEHICLES]
    out += [('GoldMedal', 64, 64, medal(hexc('f9a825'), hexc('ffe082'), 1), None),
            ('SilverMedal', 64, 64, medal(hexc('90a4ae'), hexc('eceff1'), 2), None),
            ('CopperMedal', 64, 64, medal(hexc('a1582a'), hexc('e0a070'), 3), None)]
    for name, col in BUTTONS.items():
        dark = shade(col, 0.62)
        out += [('Button_' + name, 64, 48, button(col, dark), [20, 20, 16, 20]),
                ('Button_' + name + '_Pressed', 64, 48, button(shade(col, 0.85), dark, True), [20, 20, 16, 20]),
                ('Button_' + name + '_Disabled', 64, 48, button(grey(col), shade(grey(col), 0.7)), [20, 20, 16, 20])]
    out += [('Heart', 48, 48, heart(hexc('e53935'), WHITE), None),
            ('Heart_Empty', 48, 48, heart(hexc('4a4f55'), WHITE, shine=False), None),
            ('Coin', 48, 48, coin, None),
            ('Arrow_Left', 48, 48, arrow('Left'), None), ('Arrow_Right', 48, 48, arrow('Right'), None),
            ('Arrow_Up', 48, 48, arrow('Up'), None),
            ('Toggle_On', 64, 32, toggle(True), None), ('Toggle_Off', 64, 32, toggle(False), None),
            ('White', 8, 8, white, None),
            ('Panel_Background', 64, 64, panel, [24, 24, 24, 24])]
    return out


def pack(items, width):
    """Shelf packing, tallest first; returns {name: (x, y)} and the height used."""
    pad = 2
    order = sorted(items, key=lambda it: (-it[2], it[0]))
    x = y = shelf = 0
    spots = {}
    for name, w, h, _, _ in order:
        if x + w + pad > width:
            x, y, shelf = 0, y + shelf, 0
        spots[name] = (x + pad // 2, y + pad // 2)
        x += w + pad
        shelf = max(shelf, h + pad)
    return spots, y + shelf


def write_png(path, w, h, rgba):
    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)
    raw = bytearray()
    stride = w * 4
    for row in range(h):
        raw.append(0)
        raw += rgba[row * stride:(row + 1) * stride]
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(bytes(raw), 9)))
        f.write(chunk(b'IEND', b''))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'assets', 'ui')
    os.makedirs(out_dir, exist_ok=True)
    items = pictures()
    width = 512
    spots, used = pack(items, width)
    height = 1 << max(0, (used - 1).bit_length())
    atlas = bytearray(width * height * 4)
    sprites = {}
    for name, w, h, draw, border in items:
        c = Canvas(w, h)
        draw(c)
        px = c.rgba8()
        x0, y0 = spots[name]
        for row in range(h):
            start = ((y0 + row) * width + x0) * 4
            atlas[start:start + w * 4] = px[row * w * 4:(row + 1) * w * 4]
        entry = {'x': x0, 'y': y0, 'w': w, 'h': h}
        if border:
            entry['border'] = border
        sprites[name] = entry
    write_png(os.path.join(out_dir, 'atlas.png'), width, height, atlas)
    with open(os.path.join(out_dir, 'atlas.json'), 'w') as f:
        json.dump({'width': width, 'height': height, 'sprites': dict(sorted(sprites.items()))}, f, indent=1)
        f.write('\n')
    print(f'{len(sprites)} sprites in {width}x{height}')


if __name__ == '__main__':
    main()
