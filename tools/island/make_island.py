#!/usr/bin/env python3
"""Writes assets/island/island.json: the island's 4 x 4 tiles, their ground, water,
buildings and props, the scatter templates and the district volumes.

Deterministic (our own hash noise, no random module) and standard library only.
Run from anywhere: python3 tools/island/make_island.py
"""
import json
import math
import os
from collections import deque

SIZE = 4000
TILE = 1000
TILES = SIZE // TILE
CELL = 25
N = SIZE // CELL            # cells per side of the island
TN = TILE // CELL           # cells per side of a tile
GROUND_LAYER = 8            # ground and river volumes: what the ground rays look for
VOLUME_LAYER = 2            # sea, districts, bubbles: casts pass through

# Birth points: tile centres moved 450 toward the middle along z.
BIRTH_X = [500, 1500, 2500, 3500]
BIRTH_Z = [950, 1950, 2050, 3050]
ROAD_LINES = [1000, 2000, 3000]


# --- deterministic noise --------------------------------------------------------------
def hash01(ix, iz, seed):
    h = (ix * 374761393 + iz * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFFFF) / float(0xFFFFFF)


def value_noise(x, z, seed):
    ix, iz = math.floor(x), math.floor(z)
    fx, fz = x - ix, z - iz
    sx, sz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
    a = hash01(ix, iz, seed)
    b = hash01(ix + 1, iz, seed)
    c = hash01(ix, iz + 1, seed)
    d = hash01(ix + 1, iz + 1, seed)
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sz


def fbm(x, z, seed, octaves=4):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += amp * value_noise(x * (2 ** o), z * (2 ** o), seed + o * 17)
        norm += amp
        amp *= 0.5
    return total / norm


# --- the ground: one surface code per 25 m cell ------------------------------------------
# S sea, B beach, L lawn, D desert, M mountain, R road, W lake
def inland_depth(x, z):
    """Metres from the rounded-square coast toward the middle."""
    u, v = (x - SIZE / 2) / (SIZE / 2), (z - SIZE / 2) / (SIZE / 2)
    r = (abs(u) ** 6 + abs(v) ** 6) ** (1 / 6)
    return (1 - r) * SIZE / 2


MOUNTAINS = [(900, 3050, 560), (3150, 3300, 380), (1250, 1650, 230), (3350, 1900, 200)]
LAKES = [(1150, 2350, 95, 70), (2800, 2750, 120, 80), (2050, 3480, 80, 60), (650, 1500, 70, 90),
         (3300, 600, 75, 60)]


def surface_of(x, z):
    depth = inland_depth(x, z)
    wobble = 60 * fbm(x / 400, z / 400, 3)
    if depth < 140 + wobble:
        return 'S'
    if depth < 215 + wobble + 25 * fbm(x / 150, z / 150, 5):
        return 'B'
    for lx, lz, rx, rz in LAKES:
        q = ((x - lx) / rx) ** 2 + ((z - lz) / rz) ** 2
        if q < 1 + 0.35 * (fbm(x / 60, z / 60, 11) - 0.5):
            return 'W'
    m = max(math.exp(-((x - mx) ** 2 + (z - mz) ** 2) / (r * r)) for mx, mz, r in MOUNTAINS)
    if m + 0.3 * (fbm(x / 250, z / 250, 7) - 0.5) > 0.45:
        return 'M'
    edge = 220 * (fbm(x / 300, z / 300, 9) - 0.5)
    if x - 2250 + edge > 0 and 2050 - z + edge > 0:
        return 'D'
    if x < 1500 + edge and z < 900 + edge and x > 700:
        return 'D'  # a small dry patch in the south-west
    return 'L'


def build_cells():
    cells = [[surface_of(i * CELL + CELL / 2, j * CELL + CELL / 2) for i in range(N)] for j in range(N)]
    # Birth points stand on plain lawn or desert, clear of hills, water and sand.
    for bx in BIRTH_X:
        for bz in BIRTH_Z:
            for j in range(N):
                for i in range(N):
                    x, z = i * CELL + CELL / 2, j * CELL + CELL / 2
                    if (x - bx) ** 2 + (z - bz) ** 2 < 90 ** 2 and cells[j][i] in 'MWB':
                        cells[j][i] = 'D' if surface_of(x, z) == 'D' else 'L'
    # Roads: a ring inside the beaches and a grid of avenues linking every area.
    for j in range(N):
        for i in range(N):
            if cells[j][i] in 'SB':
                continue
            x, z = i * CELL + CELL / 2, j * CELL + CELL / 2
            depth = inland_depth(x, z)
            ring = 380 <= depth < 420
            inside = depth >= 380
            avenue = inside and (any(i == line // CELL for line in ROAD_LINES)
                                 or any(j == line // CELL for line in ROAD_LINES))
            if ring or avenue:
                cells[j][i] = 'R'
    return cells


def build_heights(cells):
    """Decimetres at every cell corner, (N + 1) x (N + 1)."""
    def around(i, j):
        return [cells[b][a] for a in (i - 1, i) for b in (j - 1, j) if 0 <= a < N and 0 <= b < N]

    inner = [[False] * (N + 1) for _ in range(N + 1)]
    heights = [[0] * (N + 1) for _ in range(N + 1)]
    for j in range(N + 1):
        for i in range(N + 1):
            a = around(i, j)
            inner[j][i] = len(a) == 4 and all(c == 'M' for c in a)
    # Hills fall to nothing over 200 m toward their edge, so roads and plains stay flat.
    dist = [[-1] * (N + 1) for _ in range(N + 1)]
    queue = deque()
    for j in range(N + 1):
        for i in range(N + 1):
            if not inner[j][i]:
                dist[j][i] = 0
                queue.append((i, j))
    while queue:
        i, j = queue.popleft()
        for a, b in ((i + 1, j), (i - 1, j), (i, j + 1), (i, j - 1)):
            if 0 <= a <= N and 0 <= b <= N and dist[b][a] < 0:
                dist[b][a] = dist[j][i] + 1
                queue.append((a, b))
    for j in range(N + 1):
        for i in range(N + 1):
            x, z = i * CELL, j * CELL
            a = around(i, j)
            if inner[j][i]:
                ramp = min(1.0, dist[j][i] * CELL / 200.0)
                h = (10 + 32 * fbm(x / 500, z / 500, 21)) * ramp
            elif 'S' in a:
                h = -5.0 if all(c == 'S' for c in a) and len(a) == 4 else -1.5
            elif len(a) == 4 and all(c == 'W' for c in a):
                h = -1.2
            else:
                h = 0.0
            heights[j][i] = int(round(h * 10))
    return heights


def rects(cells, code, i0, j0):
    """Cells of one code in a tile, merged greedily into rectangles (cell units, tile-local)."""
    used = [[False] * TN for _ in range(TN)]
    out = []
    for j in range(TN):
        i = 0
        while i < TN:
            if cells[j0 + j][i0 + i] != code or used[j][i]:
                i += 1
                continue
            a = i
            while a < TN and cells[j0 + j][i0 + a] == code and not used[j][a]:
                a += 1
            b = j + 1
            while b < TN and all(cells[j0 + b][i0 + k] == code and not used[b][k] for k in range(i, a)):
                b += 1
            for jj in range(j, b):
                for k in range(i, a):
                    used[jj][k] = True
            out.append((i, j, a, b))
            i = a
    return out


# --- templates ------------------------------------------------------------------------
def part(shape, size, center, color):
    return {"shape": shape, "size": size, "center": center, "color": color}


GREEN, DARK, TRUNK = [0.22, 0.48, 0.2], [0.13, 0.36, 0.16], [0.42, 0.28, 0.16]


def templates():
    t = {}
    # Scatter: plants are knocked down through their trigger; stones also block until then.
    t["Tree_Pine"] = {"plant": {"isPlant": True}, "trigger": {"size": [4, 8, 4], "center": [0, 4, 0]},
                      "parts": [part("cylinder", [0.8, 3, 0.8], [0, 1.5, 0], TRUNK),
                                part("cone", [4.4, 7, 4.4], [0, 6, 0], DARK)]}
    t["Tree_Round"] = {"plant": {"isPlant": True}, "trigger": {"size": [4, 8, 4], "center": [0, 4, 0]},
                       "parts": [part("cylinder", [0.8, 3.5, 0.8], [0, 1.75, 0], TRUNK),
                                 part("sphere", [5, 5, 5], [0, 5.5, 0], [0.25, 0.55, 0.22])]}
    t["Cactus"] = {"plant": {"isPlant": True}, "trigger": {"size": [3, 5, 3], "center": [0, 2.5, 0]},
                   "parts": [part("cylinder", [1, 4.5, 1], [0, 2.25, 0], [0.3, 0.55, 0.3]),
                             part("cylinder", [0.6, 1.6, 0.6], [0.9, 2.6, 0], [0.3, 0.55, 0.3])]}
    t["Stone_A"] = {"plant": {"isPlant": False, "particle": "StoneDust"},
                    "trigger": {"size": [6, 4, 6], "center": [0, 1, 0]},
                    "solid": {"size": [2.2, 1.4, 2.2], "center": [0, 0.7, 0]},
                    "parts": [part("sphere", [2.6, 1.6, 2.4], [0, 0.6, 0], [0.5, 0.5, 0.52])]}
    t["Stone_B"] = {"plant": {"isPlant": False, "particle": "StoneDust"},
                    "trigger": {"size": [6, 4, 6], "center": [0, 1, 0]},
                    "solid": {"size": [1.8, 1.2, 1.6], "center": [0, 0.6, 0]},
                    "parts": [part("box", [2, 1.2, 1.6], [0, 0.6, 0], [0.45, 0.43, 0.42])]}
    t["House_Red"] = {"solid": {"size": [10, 6, 8], "center": [0, 3, 0]},
                      "parts": [part("box", [10, 5, 8], [0, 2.5, 0], [0.85, 0.8, 0.7]),
                                part("box", [11, 1.2, 9], [0, 5.6, 0], [0.7, 0.18, 0.15])]}
    t["House_Blue"] = {"solid": {"size": [8, 6, 12], "center": [0, 3, 0]},
                       "parts": [part("box", [8, 5, 12], [0, 2.5, 0], [0.9, 0.9, 0.88]),
                                 part("box", [9, 1.2, 13], [0, 5.6, 0], [0.2, 0.35, 0.65])]}
    t["Barn"] = {"solid": {"size": [14, 7, 10], "center": [0, 3.5, 0]},
                 "parts": [part("box", [14, 6, 10], [0, 3, 0], [0.55, 0.2, 0.12]),
                           part("box", [15, 1, 11], [0, 6.5, 0], [0.3, 0.3, 0.3])]}
    t["AdobeHut"] = {"solid": {"size": [8, 4, 8], "center": [0, 2, 0]},
                     "parts": [part("box", [8, 4, 8], [0, 2, 0], [0.8, 0.62, 0.42]),
                               part("box", [3, 1, 3], [1.5, 4.5, 1.5], [0.72, 0.55, 0.36])]}
    t["WaterTower"] = {"solid": {"size": [5, 12, 5], "center": [0, 6, 0]},
                       "parts": [part("cylinder", [1, 8, 1], [0, 4, 0], [0.4, 0.35, 0.3]),
                                 part("cylinder", [5, 4, 5], [0, 10, 0], [0.6, 0.55, 0.5])]}
    t["PalmTree"] = {"plant": {"isPlant": True}, "trigger": {"size": [3, 8, 3], "center": [0, 4, 0]},
                     "parts": [part("cylinder", [0.6, 7, 0.6], [0, 3.5, 0], [0.55, 0.42, 0.25]),
                               part("sphere", [4.5, 1.2, 4.5], [0, 7.2, 0], [0.2, 0.6, 0.25])]}
    t["Parasol"] = {"parts": [part("cylinder", [0.15, 2.4, 0.15], [0, 1.2, 0], [0.9, 0.9, 0.9]),
                              part("cone", [3.2, 0.8, 3.2], [0, 2.6, 0], [0.95, 0.35, 0.3])]}
    t["StoneDust"] = {"particles": {"color": [0.6, 0.58, 0.55], "count": 24, "speed": 6, "life": 1.2},
                      "euler": [270, 0, 0]}
    # Props on the tiles; they get distance activation.
    t["LampPost"] = {"solid": {"size": [0.4, 6, 0.4], "center": [0, 3, 0]},
                     "parts": [part("cylinder", [0.3, 6, 0.3], [0, 3, 0], [0.25, 0.25, 0.28]),
                               part("box", [1.4, 0.3, 0.5], [0.5, 6, 0], [0.95, 0.9, 0.6])]}
    t["Barrel"] = {"solid": {"size": [1, 1.3, 1], "center": [0, 0.65, 0]},
                   "parts": [part("cylinder", [1, 1.3, 1], [0, 0.65, 0], [0.75, 0.3, 0.1])]}
    t["Crate"] = {"solid": {"size": [1.5, 1.5, 1.5], "center": [0, 0.75, 0]},
                  "parts": [part("box", [1.5, 1.5, 1.5], [0, 0.75, 0], [0.6, 0.45, 0.25])]}
    t["Fence"] = {"solid": {"size": [12, 1.2, 0.3], "center": [0, 0.6, 0]},
                  "parts": [part("box", [12, 1.2, 0.3], [0, 0.6, 0], [0.7, 0.6, 0.45])]}
    t["Pier"] = {"solid": {"size": [4, 0.4, 20], "center": [0, 0.3, 10]},
                 "parts": [part("box", [4, 0.4, 20], [0, 0.3, 10], [0.5, 0.38, 0.25])]}
    # Ground names: they stay active with their tile. Scaled per entry to their rectangle.
    t["Env_Water_Tile_01"] = {"layer": VOLUME_LAYER, "component": "Water",
                              "volume": {"size": [1, 1, 1], "center": [0, -0.5, 0]},
                              "parts": [part("plane", [1, 0, 1], [0, 0, 0], [0.15, 0.4, 0.65, 0.85])],
                              "renderQueue": 3001}
    t["hu"] = {"layer": GROUND_LAYER, "tag": "River", "volume": {"size": [1, 1, 1], "center": [0, 0, 0]},
               "parts": [part("plane", [1, 0, 1], [0, 0, 0], [0.2, 0.5, 0.75, 0.8])], "renderQueue": 3002}
    t["QiPao"] = {"layer": VOLUME_LAYER, "tag": "QiPaoTrigger", "component": "QiPao",
                  "volume": {"size": [8, 4, 8], "center": [0, 1, 0]},
                  "particles": {"color": [0.85, 0.95, 1.0, 0.8], "rate": 12, "speed": 1.5, "life": 1.5,
                                "playOnAwake": False},
                  "euler": [270, 0, 0]}
    patch = [0.3, 0.56, 0.24]
    for name, w, d in (("Lawn(40X80)", 40, 80), ("Lawn(120X120)", 120, 120), ("Lawn(160X280)", 160, 280),
                       ("Lawn(200X400)", 200, 400), ("LawN(120X440)", 120, 440), ("Lawn(320X40)", 320, 40)):
        t[name] = {"parts": [part("plane", [w, 0, d], [0, 0, 0], patch)], "castShadows": False}
    return t


SURFACES = {
    # code: the ground piece it belongs to, its surface tag and colour
    "L": {"template": "Lawn", "tag": "Lawn", "color": [0.36, 0.62, 0.27]},
    "W": {"template": "Lawn", "tag": "Lawn", "color": [0.36, 0.62, 0.27]},
    "D": {"template": "Desert", "tag": "Desert", "color": [0.86, 0.74, 0.5]},
    # Hills are lawn raised up: they keep a lawn piece's name and so stay active.
    "M": {"template": "Lawn(400X400)", "tag": "Mountain", "color": [0.45, 0.5, 0.32]},
    # Roads carry a dashed centre line along straight runs.
    "R": {"template": "road_square_mesh", "tag": "Road", "color": [0.3, 0.3, 0.32], "markings": [0.92, 0.9, 0.8]},
    "B": {"template": "Env_Beach_Straight", "tag": "Sandbeach", "color": [0.93, 0.86, 0.64]},
    "S": {"template": "Env_Water_Tile_02", "tag": "Untagged", "color": [0.55, 0.6, 0.5]},
}

SCATTER = {
    "tree": ["Tree_Pine", "Tree_Round"],
    "cactus": ["Cactus"],
    "stone": ["Stone_A", "Stone_B"],
    "lawnBuilding": ["House_Red", "House_Blue", "Barn"],
    "desertBuilding": ["AdobeHut", "WaterTower"],
    "sandbeach": ["PalmTree", "Parasol"],
}


# --- the tiles' other objects -------------------------------------------------------------
def cell_at(cells, x, z):
    i, j = int(x // CELL), int(z // CELL)
    return cells[j][i] if 0 <= i < N and 0 <= j < N else 'S'


def clear_of(cells, x, z, radius, allowed):
    r = int(math.ceil(radius / CELL))
    for dj in range(-r, r + 1):
        for di in range(-r, r + 1):
            if cell_at(cells, x + di * CELL, z + dj * CELL) not in allowed:
                return False
    return True


def near_birth(x, z, radius):
    return any((x - bx) ** 2 + (z - bz) ** 2 < radius ** 2 for bx in BIRTH_X for bz in BIRTH_Z)


def place_objects(cells):
    objs = []  # (world x, z, template, yaw, scale)
    seq = 0
    # Villages beside every crossing of the avenues.
    for cx in ROAD_LINES:
        for cz in ROAD_LINES:
            for qx in (-1, 1):
                for qz in (-1, 1):
                    for k in range(3):
                        seq += 1
                        ox = 45 + 40 * hash01(seq, 1, 31) + 30 * k
                        oz = 45 + 50 * hash01(seq, 2, 31)
                        x, z = cx + 12.5 + qx * ox, cz + 12.5 + qz * oz
                        kind = cell_at(cells, x, z)
                        if kind not in 'LD' or not clear_of(cells, x, z, 20, 'LD') or near_birth(x, z, 100):
                            continue
                        names = ["House_Red", "House_Blue", "Barn"] if kind == 'L' else ["AdobeHut", "WaterTower"]
                        name = names[int(hash01(seq, 3, 31) * len(names)) % len(names)]
                        objs.append((x, z, name, 90 * int(hash01(seq, 4, 31) * 4), 1.0))
                        if hash01(seq, 5, 31) < 0.6:
                            px, pz = x + 9 * qx, z - 7 * qz
                            if clear_of(cells, px, pz, 5, 'LD'):
                                objs.append((px, pz, "Barrel" if kind == 'D' else "Crate", 0, 1.0))
                        if kind == 'L' and hash01(seq, 6, 31) < 0.5:
                            fx, fz = x, z + 10 * qz
                            if clear_of(cells, fx, fz, 8, 'L'):
                                objs.append((fx, fz, "Fence", 0, 1.0))
    # Lamp posts along the avenues, off the carriageway.
    for line in ROAD_LINES:
        for t in range(200, SIZE - 200, 150):
            for x, z, yaw in ((line + 12.5 + 18, t, 0), (t, line + 12.5 - 18, 90)):
                if cell_at(cells, x, z) in 'LD' and clear_of(cells, x, z, 5, 'LDR'):
                    objs.append((x, z, "LampPost", yaw, 1.0))
    # Piers into the lakes.
    for lx, lz, rx, rz in LAKES:
        x, z = lx, lz - rz - 10
        if cell_at(cells, x, z) in 'LD':
            objs.append((x, z, "Pier", 0, 1.0))
    return objs


def lawn_patches(cells):
    out = []
    sizes = [("Lawn(40X80)", 40, 80), ("Lawn(120X120)", 120, 120), ("Lawn(160X280)", 160, 280),
             ("Lawn(200X400)", 200, 400), ("LawN(120X440)", 120, 440), ("Lawn(320X40)", 320, 40)]
    for k in range(220):
        x = 250 + 3500 * hash01(k, 1, 41)
        z = 250 + 3500 * hash01(k, 2, 41)
        name, w, d = sizes[k % len(sizes)]
        turn = hash01(k, 3, 41) < 0.5
        hw, hd = (d, w) if turn else (w, d)
        # Every cell under the patch is lawn: a patch over a lake would hide its water.
        steps_x, steps_z = int(hw // CELL) + 1, int(hd // CELL) + 1
        ok = all(cell_at(cells, x - hw / 2 + hw * i / steps_x, z - hd / 2 + hd * j / steps_z) == 'L'
                 for i in range(steps_x + 1) for j in range(steps_z + 1))
        if ok:
            out.append((x, z, name, 90 if turn else 0))
    return out


def bubble_spots(cells):
    spots = []
    for n, (lx, lz, rx, rz) in enumerate(LAKES):
        for k in range(3):
            a = 2 * math.pi * hash01(n, k, 51)
            x, z = lx + 0.5 * rx * math.cos(a), lz + 0.5 * rz * math.sin(a)
            if cell_at(cells, x, z) == 'W':
                spots.append((x, z))
    return spots


def r1(v):
    return round(v, 2)


def build_tiles(cells, heights):
    objs = place_objects(cells)
    patches = lawn_patches(cells)
    spots = bubble_spots(cells)
    tiles = []
    for row in range(TILES):
        for col in range(TILES):
            i0, j0 = col * TN, row * TN
            cx, cz = col * TILE + TILE / 2, row * TILE + TILE / 2
            entries = []
            for (a, b, c, d) in rects(cells, 'S', i0, j0):
                w, dd = (c - a) * CELL, (d - b) * CELL
                x = a * CELL + w / 2 - TILE / 2
                z = b * CELL + dd / 2 - TILE / 2
                # Top of the sea volume just under the shore line, down to the seabed.
                entries.append(["Env_Water_Tile_01", [r1(x), -0.6, r1(z)], [0, 0, 0], [w, 30, dd]])
            for (a, b, c, d) in rects(cells, 'W', i0, j0):
                w, dd = (c - a) * CELL, (d - b) * CELL
                x = a * CELL + w / 2 - TILE / 2
                z = b * CELL + dd / 2 - TILE / 2
                entries.append(["hu", [r1(x), -0.3, r1(z)], [0, 0, 0], [w, 3, dd]])
            inside = lambda x, z: col * TILE <= x < (col + 1) * TILE and row * TILE <= z < (row + 1) * TILE
            for x, z, name, yaw in patches:
                if inside(x, z):
                    entries.append([name, [r1(x - cx), 0.05, r1(z - cz)], [0, yaw, 0], [1, 1, 1]])
            for x, z in spots:
                if inside(x, z):
                    entries.append(["QiPao", [r1(x - cx), -0.3, r1(z - cz)], [0, 0, 0], [1, 1, 1]])
            for x, z, name, yaw, s in objs:
                if inside(x, z):
                    entries.append([name, [r1(x - cx), 0, r1(z - cz)], [0, yaw, 0], [s, s, s]])
            tiles.append({
                "row": row, "column": col, "position": [cx, 0, cz],
                "cells": ["".join(cells[j0 + j][i0:i0 + TN]) for j in range(TN)],
                "heights": [heights[j0 + j][i0:i0 + TN + 1] for j in range(TN + 1)],
                "objects": entries,
            })
    return tiles


def districts():
    out = []
    names = iter("ABCDEFGHIJKLMN")
    for row, count in enumerate([4, 3, 3, 4]):
        w = SIZE / count
        for k in range(count):
            out.append({"name": next(names), "center": [r1(w * k + w / 2), 50, row * TILE + TILE / 2],
                        "size": [r1(w), 200, TILE]})
    return out


def main():
    cells = build_cells()
    heights = build_heights(cells)
    island = {
        "tileSize": TILE, "rows": TILES, "columns": TILES, "cell": CELL,
        "layers": {"ground": GROUND_LAYER, "volume": VOLUME_LAYER},
        "surfaces": SURFACES,
        "templates": templates(),
        "scatter": SCATTER,
        "districts": districts(),
        "tiles": build_tiles(cells, heights),
    }
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "assets", "island", "island.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(island, f, separators=(",", ":"), sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
