#!/usr/bin/env python3
"""Writes the car models of assets/cars: one JSON per model (physics rig, game numbers,
store texts, paint colours and a low-poly model made of boxes, cylinders and cones), and
roster.json with the computer tiers and the store order. Run from the repository root."""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "cars")

# Paint colours by CarColor name.
RGB = {"Red": [0.78, 0.12, 0.10], "Yellow": [0.95, 0.78, 0.10], "Blue": [0.15, 0.35, 0.80],
       "Black": [0.12, 0.12, 0.14], "White": [0.92, 0.92, 0.90], "Green": [0.25, 0.55, 0.22]}

# name: length, width, body height, wheel radius, axles, mass, colours, model style, store price
# Store prices climb with the store's order: the first cars in a few matches' coins, the
# strongest after many matches, wins and gifts.
M = {
    "OldCar":       (4.0, 1.8, 0.7, 0.40, 2, 1200, ["Green", "Red", "Blue"], "sedan", 0),
    "Taxi":         (4.3, 1.9, 0.7, 0.40, 2, 1400, ["Yellow", "White"], "taxi", 40),
    "FamilyVan":    (4.8, 2.0, 1.4, 0.42, 2, 1900, ["White", "Blue", "Red"], "van", 130),
    "Forklift":     (3.0, 1.5, 0.9, 0.35, 2, 2200, ["Yellow", "Black"], "forklift", 400),
    "Cop":          (4.5, 1.9, 0.7, 0.42, 2, 1600, ["White", "Black"], "cop", 200),
    "Small4x4":     (3.8, 2.0, 1.0, 0.55, 2, 1700, ["Red", "Green", "Black"], "jeep", 80),
    "IcecreamTruck": (5.0, 2.1, 1.6, 0.45, 2, 2600, ["White", "Yellow"], "icecream", 420),
    "Limo":         (6.5, 2.0, 0.7, 0.42, 3, 2400, ["Black", "White"], "limo", 560),
    "TowAqua":      (5.5, 2.2, 1.2, 0.50, 2, 3000, ["Blue", "Yellow"], "tow", 1000),
    "Ambo":         (5.4, 2.2, 1.8, 0.48, 2, 2800, ["White", "Red"], "ambo", 300),
    "RegularTruck": (6.5, 2.4, 1.2, 0.55, 2, 4500, ["Blue", "Red", "White"], "truck", 1300),
    "DumpTruck":    (7.0, 2.6, 1.6, 0.65, 3, 6500, ["Yellow", "Black"], "dump", 1600),
    "FuelTruck":    (7.5, 2.5, 1.6, 0.60, 3, 6000, ["White", "Red"], "fuel", 1600),
    "MixerTruck":   (7.5, 2.5, 1.8, 0.60, 3, 6500, ["White", "Yellow"], "mixer", 1700),
    "FireTruck":    (8.0, 2.5, 1.6, 0.60, 3, 7000, ["Red", "Yellow"], "fire", 800),
    "AirportBus":   (9.0, 2.6, 2.2, 0.60, 2, 8000, ["White", "Blue"], "bus", 2000),
    "LargeTruck":   (9.0, 2.6, 2.4, 0.65, 3, 9000, ["Red", "Blue", "Green"], "box", 2400),
    "TruckMedic":   (7.0, 2.5, 2.2, 0.60, 3, 6500, ["White", "Green"], "medic", 1100),
    "ArmorCar":     (5.2, 2.4, 1.4, 0.62, 2, 5500, ["Green", "Black"], "armor", 1500),
    "SwatTruck":    (6.0, 2.5, 1.8, 0.62, 2, 6500, ["Black", "Blue"], "swat", 3500),
    "TruckTroop":   (7.5, 2.5, 1.9, 0.62, 3, 7500, ["Green", "Black"], "troop", 3600),
    "Troop":        (5.0, 2.3, 1.5, 0.60, 2, 5000, ["Green", "Yellow"], "jeep_troop", 3000),
    "APC01":        (6.5, 2.8, 1.6, 0.60, 3, 11000, ["Green", "Black"], "apc", 4500),
    "APC02":        (6.8, 2.8, 1.7, 0.60, 3, 12000, ["Black", "Green"], "apc_gun", 2100),
    "Tank01":       (7.0, 3.2, 1.3, 0.55, 4, 16000, ["Green", "Black"], "tank", 3000),
    "Tank02":       (7.5, 3.4, 1.4, 0.55, 4, 18000, ["Black", "Yellow"], "tank_heavy", 8000),
}

# What decides who lives, kept apart from the looks and prices above:
# name: maxHp, hitRate (%), top speed (m/s), motor torque per driven wheel (N·m).
# Every top speed is above 58 m/s so that a turbo (triple torque) ends and comes back.
SURVIVAL = {
    "OldCar":       (12, 90, 60, 840),
    "Taxi":         (15, 92, 60, 980),
    "FamilyVan":    (23, 95, 60, 1330),
    "Forklift":     (4, 25, 60, 1540),
    "Cop":          (26, 95, 65, 1120),
    "Small4x4":     (20, 94, 62, 1600),
    "IcecreamTruck": (30, 95, 60, 1820),
    "Limo":         (30, 98, 66, 1120),
    "TowAqua":      (5, 35, 60, 2100),
    "Ambo":         (24, 95, 60, 1960),
    "RegularTruck": (6, 35, 60, 3150),
    "DumpTruck":    (7, 30, 60, 3033),
    "FuelTruck":    (6, 30, 60, 2800),
    "MixerTruck":   (7, 30, 60, 3033),
    "FireTruck":    (32, 98, 60, 3900),
    "AirportBus":   (8, 30, 60, 5600),
    "LargeTruck":   (9, 30, 60, 4200),
    "TruckMedic":   (32, 98, 60, 3900),
    "ArmorCar":     (40, 100, 60, 3850),
    "SwatTruck":    (10, 55, 60, 4550),
    "TruckTroop":   (10, 45, 60, 3500),
    "Troop":        (8, 50, 60, 3500),
    "APC01":        (12, 60, 60, 5133),
    "APC02":        (42, 100, 60, 5600),
    "Tank01":       (44, 100, 60, 5600),
    "Tank02":       (16, 70, 60, 6300),
}

# What each store car carries as the player's car: the default weapon (fitted at the start
# and again whenever a weapon runs dry) and an extra first weapon. Computer cars always
# start on the pistol, so these numbers are the player's alone, as are the hit rates above.
PLAYER_ARMS = {
    "OldCar": ("MachineGun", "None"), "Taxi": ("MachineGun", "None"), "Small4x4": ("MachineGun", "None"),
    "FamilyVan": ("MachineGun", "None"), "Cop": ("AK47", "None"), "Ambo": ("AK47", "None"),
    "IcecreamTruck": ("AK47", "None"), "Limo": ("AK47", "None"), "FireTruck": ("AK47", "RPG"),
    "TruckMedic": ("AK47", "RPG"), "ArmorCar": ("AK47", "RPG"), "APC02": ("AK47", "RPG"), "Tank01": ("AK47", "RPG"),
}

# The computer's models by tier. A model's hearts serve the computer's cars of that model
# too, so no store car is among them and each store step's hearts are the player's alone;
# the tiers repeat the computer-only models to fill their four places each.
COMPUTER = ["Forklift",                                                      # ordinary
            "TowAqua", "Forklift", "RegularTruck", "TowAqua",                    # tier 1
            "DumpTruck", "FuelTruck", "MixerTruck", "AirportBus",                # tier 2
            "LargeTruck", "Troop", "RegularTruck", "DumpTruck",                  # tier 3
            "SwatTruck", "TruckTroop", "Troop", "LargeTruck",                    # tier 4
            "APC01", "Tank02", "APC01", "Tank02"]                                # tier 5
# Index 7 earns one more coin a kill, 11 and 12 two more.
STORE = ["OldCar", "Taxi", "Small4x4", "FamilyVan", "Cop", "Ambo", "IcecreamTruck",
         "Limo", "FireTruck", "TruckMedic", "ArmorCar", "APC02", "Tank01"]
# Special traits: localisation key and its English and Chinese texts.
TRAITS = {
    "Limo": ("Stunt_KillBonus1", "+1 coin for every kill", "每次击毁额外 +1 金币"),
    "APC02": ("Stunt_KillBonus2", "+2 coins for every kill", "每次击毁额外 +2 金币"),
    "Tank01": ("Stunt_KillBonus2", "+2 coins for every kill", "每次击毁额外 +2 金币"),
    "Tank02": ("Stunt_TankGun", "Built-in tank gun", "自带坦克炮"),
    "Ambo": ("Stunt_Medical", "Medicine heals twice", "医疗包双倍回血"),
    "TruckMedic": ("Stunt_Medical", "Medicine heals twice", "医疗包双倍回血"),
}
DEFAULT_TRAIT = ("Stunt_None", "No special ability", "无特殊能力")
# Display names in English and Chinese.
NAMES = {
    "OldCar": ("Old Car", "老爷车"), "Taxi": ("Taxi", "出租车"), "FamilyVan": ("Family Van", "家用面包车"),
    "Forklift": ("Forklift", "叉车"), "Cop": ("Police Car", "警车"), "Small4x4": ("Small 4x4", "小吉普"),
    "IcecreamTruck": ("Ice Cream Truck", "冰淇淋车"), "Limo": ("Limousine", "加长轿车"),
    "TowAqua": ("Tow Truck", "拖车"), "Ambo": ("Ambulance", "救护车"), "RegularTruck": ("Truck", "卡车"),
    "DumpTruck": ("Dump Truck", "翻斗车"), "FuelTruck": ("Fuel Truck", "油罐车"),
    "MixerTruck": ("Mixer Truck", "水泥搅拌车"), "FireTruck": ("Fire Truck", "消防车"),
    "AirportBus": ("Airport Bus", "机场巴士"), "LargeTruck": ("Large Truck", "大货车"),
    "TruckMedic": ("Medic Truck", "医疗卡车"), "ArmorCar": ("Armoured Car", "装甲车"),
    "SwatTruck": ("SWAT Truck", "特警车"), "TruckTroop": ("Troop Truck", "运兵卡车"),
    "Troop": ("Troop Jeep", "军用吉普"), "APC01": ("APC", "步兵战车"), "APC02": ("Gun APC", "武装战车"),
    "Tank01": ("Tank", "坦克"), "Tank02": ("Heavy Tank", "重型坦克"),
}


def box(c, s, mat, r=None):
    p = {"shape": "box", "center": c, "size": s, "material": mat}
    if r:
        p["rotation"] = r
    return p


def cyl(c, radius, h, mat, r=None):
    p = {"shape": "cylinder", "center": c, "size": [radius * 2, h, radius * 2], "material": mat}
    if r:
        p["rotation"] = r
    return p


def cone(c, radius, h, mat, r=None):
    p = {"shape": "cone", "center": c, "size": [radius * 2, h, radius * 2], "material": mat}
    if r:
        p["rotation"] = r
    return p


def pieces(style, L, W, H, bottom):
    """Visible body pieces in the car's frame (z forward); `bottom` is the body's underside."""
    top = bottom + H
    mid = bottom + H / 2
    out = []
    cab = lambda z, l, h, mat="glass": box([0, top + h / 2, z], [W * 0.85, h, l], mat)
    if style in ("sedan", "taxi", "cop", "limo"):
        out.append(box([0, mid, 0], [W, H, L], "paint"))
        cl = L * (0.45 if style != "limo" else 0.6)
        out.append(cab(-L * 0.05, cl, 0.55))
        out.append(box([0, top + 0.58, -L * 0.05], [W * 0.8, 0.06, cl * 0.9], "paint"))
        if style == "taxi":
            out.append(box([0, top + 0.7, 0], [0.6, 0.2, 0.3], "light"))
        if style == "cop":
            out.append(box([-0.3, top + 0.68, 0], [0.5, 0.15, 0.3], "siren_red"))
            out.append(box([0.3, top + 0.68, 0], [0.5, 0.15, 0.3], "siren_blue"))
        if style == "sedan":
            out.append(box([0, bottom + 0.15, L / 2], [W + 0.1, 0.2, 0.2], "trim"))
    elif style in ("van", "ambo", "icecream", "bus", "swat"):
        out.append(box([0, mid, 0], [W, H, L], "paint"))
        out.append(box([0, top - 0.35, L / 2 - 0.01], [W * 0.9, 0.5, 0.05], "glass"))
        for side in (-1, 1):
            out.append(box([side * W / 2, top - 0.4, 0], [0.05, 0.45, L * 0.8], "glass"))
        if style == "ambo":
            out.append(box([0, top + 0.05, 0], [W * 0.3, 0.1, L * 0.8], "siren_red"))
            out.append(box([0, top + 0.02, -L * 0.1], [W * 0.7, 0.04, W * 0.2], "accent"))
            out.append(box([0, top + 0.02, -L * 0.1], [W * 0.2, 0.04, W * 0.7], "accent"))
        if style == "icecream":
            out.append(cone([0, top + 0.6, -L * 0.2], 0.35, 1.0, "accent", [180, 0, 0]))
            out.append(cyl([0, top + 1.2, -L * 0.2], 0.4, 0.1, "light"))
        if style == "bus":
            out.append(box([0, top + 0.1, 0], [W * 0.7, 0.2, L * 0.7], "trim"))
        if style == "swat":
            out.append(box([0, mid, L / 2 + 0.2], [W, H * 0.5, 0.4], "trim"))
    elif style == "forklift":
        out.append(box([0, mid, -0.3], [W, H, L * 0.7], "paint"))
        out.append(box([0, top + 0.7, -0.3], [W * 0.9, 0.08, 1.2], "trim"))
        for side in (-1, 1):
            out.append(box([side * W * 0.4, top + 0.35, 0.2], [0.08, 0.7, 0.08], "trim"))
            out.append(box([side * 0.3, bottom + 0.1, L / 2 + 0.5], [0.15, 0.08, 1.2], "trim"))
        out.append(box([0, mid + 0.5, L * 0.35], [W * 0.8, H + 1.0, 0.12], "trim"))
    elif style in ("jeep", "jeep_troop", "armor"):
        out.append(box([0, mid, 0], [W, H, L], "paint"))
        out.append(box([0, top + 0.3, L * 0.15], [W * 0.9, 0.1, 0.6], "glass"))
        if style == "armor":
            out.append(box([0, top + 0.25, -0.2], [W * 0.9, 0.5, L * 0.55], "paint"))
            for z in (-1.2, 0.8):
                out.append(box([0, top + 0.05, z], [W + 0.1, 0.1, 0.2], "trim"))
        else:
            out.append(box([0, top + 0.05, -L * 0.25], [W * 0.95, 0.1, L * 0.45], "trim"))
        if style == "jeep_troop":
            out.append(box([0, top + 0.7, -L * 0.2], [W * 0.9, 0.05, L * 0.5], "accent"))
        out.append(cyl([0, mid, -L / 2 - 0.15], 0.5, 0.25, "trim", [90, 0, 0]))
    elif style in ("truck", "dump", "fuel", "mixer", "fire", "box", "medic", "troop", "tow"):
        cabL = 2.2
        cabZ = L / 2 - cabL / 2
        out.append(box([0, mid, cabZ], [W, H, cabL], "paint"))
        out.append(box([0, top - 0.4, L / 2 + 0.01], [W * 0.85, 0.5, 0.05], "glass"))
        out.append(box([0, bottom + 0.2, -cabL / 2], [W * 0.9, 0.3, L - cabL], "trim"))
        bedL = L - cabL - 0.3
        bedZ = -L / 2 + bedL / 2
        if style == "truck":
            out.append(box([0, bottom + 0.6, bedZ], [W, 0.5, bedL], "accent"))
        elif style == "dump":
            out.append(box([0, bottom + H * 0.7, bedZ], [W, H * 0.9, bedL], "accent", [-8, 0, 0]))
        elif style == "fuel":
            out.append(cyl([0, bottom + H * 0.7, bedZ], W * 0.45, bedL, "white", [90, 0, 0]))
        elif style == "mixer":
            out.append(cyl([0, bottom + H * 0.8, bedZ], W * 0.45, bedL * 0.8, "accent", [80, 0, 0]))
            out.append(cone([0, bottom + H * 0.9, bedZ - bedL * 0.5], W * 0.45, 0.8, "accent", [-100, 0, 0]))
        elif style == "fire":
            out.append(box([0, mid, bedZ], [W, H, bedL], "paint"))
            out.append(box([0, top + 0.2, bedZ + 0.5], [0.6, 0.15, bedL + 1.5], "white"))
            out.append(box([0, top + 0.1, cabZ], [W * 0.5, 0.15, 0.3], "siren_blue"))
        elif style == "box":
            out.append(box([0, bottom + H * 0.6 + 0.3, bedZ], [W, H * 1.2, bedL], "white"))
        elif style == "medic":
            out.append(box([0, mid + 0.2, bedZ], [W, H + 0.4, bedL], "white"))
            for side in (-1, 1):
                out.append(box([side * (W / 2 + 0.02), mid + 0.2, bedZ], [0.04, 0.9, 0.3], "siren_red"))
                out.append(box([side * (W / 2 + 0.02), mid + 0.2, bedZ], [0.04, 0.3, 0.9], "siren_red"))
        elif style == "troop":
            out.append(box([0, bottom + 0.5, bedZ], [W, 0.4, bedL], "trim"))
            out.append(box([0, top + 0.3, bedZ], [W, 0.1, bedL], "accent"))
            for side in (-1, 1):
                out.append(box([side * W / 2, mid + 0.2, bedZ], [0.08, H, bedL], "accent"))
        elif style == "tow":
            out.append(box([0, bottom + 0.5, bedZ], [W, 0.3, bedL], "trim"))
            out.append(box([0, bottom + 1.3, bedZ - 0.6], [0.3, 1.6, 0.3], "accent", [-30, 0, 0]))
            out.append(box([0, top + 0.1, cabZ], [W * 0.6, 0.15, 0.3], "light"))
    elif style in ("apc", "apc_gun"):
        out.append(box([0, mid, 0], [W, H, L], "paint"))
        out.append(box([0, top - 0.2, L / 2 + 0.3], [W, H * 0.6, 0.8], "paint", [-30, 0, 0]))
        out.append(box([0, bottom + 0.3, 0], [W + 0.3, 0.5, L * 0.9], "trim"))
        if style == "apc_gun":
            out.append(box([0, top + 0.2, -0.5], [1.4, 0.4, 1.6], "accent"))
    elif style in ("tank", "tank_heavy"):
        out.append(box([0, mid, 0], [W * 0.75, H, L], "paint"))
        for side in (-1, 1):
            out.append(box([side * W * 0.42, bottom + 0.4, 0], [W * 0.18, 0.9, L * 1.02], "trim"))
        out.append(box([0, top + 0.02, 0], [W * 0.85, 0.04, L * 0.9], "paint"))
    return out


def turret(style, L, W, H, bottom):
    top = bottom + H
    if style in ("tank", "tank_heavy"):
        r = 1.1 if style == "tank" else 1.3
        return {"mount": [0, top + 0.45, -0.3],
                "pieces": [cyl([0, 0, 0], r, 0.8, "paint"),
                           box([0, 0.45, -0.3], [0.8, 0.1, 0.8], "trim"),
                           cyl([0, 0.05, r + 1.3], 0.14, 2.8, "trim", [90, 0, 0])],
                "weapon": "TankGun"}
    if style == "apc_gun":
        return {"mount": [0, top + 0.5, -0.5],
                "pieces": [box([0, 0, 0], [0.8, 0.4, 0.9], "paint"),
                           cyl([0, 0, 1.2], 0.08, 1.8, "trim", [90, 0, 0])],
                "weapon": "MachineGun"}
    # Every car carries a small gun pedestal on its roof for its main weapon.
    return {"mount": [0, top + (0.65 if style in ("sedan", "taxi", "cop", "limo") else 0.25), -0.4],
            "pieces": [cyl([0, 0, 0], 0.25, 0.3, "trim"), box([0, 0.2, 0.1], [0.2, 0.15, 0.5], "trim")]}


def car(name):
    L, W, H, r, axles, mass, colours, style, price = M[name]
    hp, hit, top, torque = SURVIVAL[name]
    default_weapon, disposable_weapon = PLAYER_ARMS.get(name, ("Pistol", "None"))
    susp = 0.3
    axleY = r + susp
    bottom = axleY - 0.05
    spring = 80.0 * mass * 4 / (2 * axles)
    if style in ("tank", "tank_heavy", "apc", "apc_gun"):
        spring *= 1.0
    zs = [L / 2 - max(r, 0.6) - 0.3 - i * (L - 2 * (max(r, 0.6) + 0.3)) / (axles - 1) for i in range(axles)]
    half = W / 2 - (0.35 if style not in ("tank", "tank_heavy") else 0.5)
    steer = style not in ("tank", "tank_heavy")
    t = turret(style, L, W, H, bottom)
    trait = TRAITS.get(name, DEFAULT_TRAIT)
    d = {
        "name": name,
        "mass": mass,
        "drag": 0.02,
        "angularDrag": 0.5,
        "centerOfMass": [0, round(bottom + 0.1, 3), 0.1],
        "motorTorque": torque,
        "brakeTorque": 3000,
        "parts": [{"center": [0, round(bottom + H / 2, 3), 0], "size": [W, H, L], "tag": "CarBody"}],
        # Tanks steer by their front two axles, the others by the front one.
        "axles": [{"z": round(z, 3), "y": round(axleY, 3), "halfTrack": round(half, 3), "motor": True,
                   "steering": i == 0 or (not steer and i == 1)}
                  for i, z in enumerate(zs)],
        "wheel": {"radius": r, "mass": 20 + mass / 200, "suspensionDistance": susp, "spring": round(spring),
                  "damper": round(spring * 0.075), "targetPosition": 0.3, "forceAppPointDistance": round(r * 0.85, 3),
                  "forwardFriction": {"extremumSlip": 0.4, "extremumValue": 1.0, "asymptoteSlip": 0.8,
                                      "asymptoteValue": 0.5, "stiffness": 1.0},
                  "sidewaysFriction": {"extremumSlip": 0.2, "extremumValue": 1.0, "asymptoteSlip": 0.5,
                                       "asymptoteValue": 0.75, "stiffness": 1.0}},
        "controller": {"maxSpeed": top, "maxSteerAngle": 28 if L < 6 else 24, "downForce": round(mass * 30)},
        "car": {"flagType": name, "maxHp": hp, "hitRate": hit,
                "defaultWeapon": default_weapon, "disposableWeapon": disposable_weapon,
                "tilt": {"maxX": 5 if mass < 5000 else 3, "minX": -5 if mass < 5000 else -3,
                         "maxZ": 10 if mass < 5000 else 5, "minZ": -10 if mass < 5000 else -5},
                "builtInWeapons": ([{"weapon": t["weapon"], "mount": t["mount"]}] if "weapon" in t else [])},
        "colors": [{"carColor": c, "rgb": RGB[c]} for c in colours],
        "info": {"carName": "Car_" + name, "hp": hp, "hitRate": hit, "stunt": trait[0], "money": price},
        "texts": {"en": {"Car_" + name: NAMES[name][0], trait[0]: trait[1]},
                  "zh": {"Car_" + name: NAMES[name][1], trait[0]: trait[2]}},
        "model": {"pieces": pieces(style, L, W, H, bottom), "turret": t,
                  "checkFront": [0, round(bottom + H / 2, 3), round(L / 2 + 1.0, 3)],
                  "ignition": [0, round(bottom + H, 3), 0],
                  "exhaust": [round(W * 0.3, 3), round(bottom + 0.2, 3), round(-L / 2 - 0.1, 3)]},
    }
    return d


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in M:
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(car(name), f, indent=1, ensure_ascii=False)
            f.write("\n")
    roster = {"computer": COMPUTER, "store": STORE}
    with open(os.path.join(OUT, "roster.json"), "w") as f:
        json.dump(roster, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
