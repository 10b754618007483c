#!/usr/bin/env python3
"""Writes the shipped skeletons and their atlases: Hero (six skins), GiftBox, TutorialHand,
the mansion's residents (the renters, the owner Verrit and the pets) with their object
templates, the shop's pets (Cat, Dog, Parrot), and the shop's preview pictures drawn from
them: the hero in each skin and each shop pet, in their setup pose, in the atlases
"SpriteAt_SkinPreview0" to "4" and "SpriteAt_PetPreview" under Sprites/Previews.

Run from anywhere: python3 assets/Skeletons/MakeSkeletons.py
The pictures are tiny pixel art drawn here; the skeleton files are written from the
tables below so that regions, attachments and skins stay in step.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "art"))
from pixels import CLEAR, Canvas, rgb, write_png  # noqa: E402


# ---- Drawing ----------------------------------------------------------------------

class Packer:
    """Places cells of one size on a grid, row by row."""

    def __init__(self, canvas, cell):
        self.canvas, self.cell = canvas, cell
        self.columns = canvas.width // cell
        self.next = 0
        self.sprites = []

    def add(self, name, w, h, draw):
        col, row = self.next % self.columns, self.next // self.columns
        self.next += 1
        x, y = col * self.cell, row * self.cell
        draw(self.canvas, x, y, w, h)
        self.sprites.append({"name": name, "x": x, "y": y, "w": w, "h": h})


# ---- Hero -------------------------------------------------------------------------

OUTLINE = rgb("202028")
SKINS = {
    # skin: face, shirt, trim, pants, hat, hat trim
    "Classic": ("f1c27d", "3d7dd8", "ffffff", "2b2f4a", "d8343c", "ffffff"),
    "Ninja": ("6b6b78", "1c1c24", "c8202c", "1c1c24", "c8202c", "1c1c24"),
    "Pirate": ("e0ac69", "c8202c", "f4f4f4", "6b4423", "1c1c24", "e8c547"),
    "Robot": ("a9b4c2", "7d8896", "3fd0e0", "59626e", "a9b4c2", "e04040"),
    "Astronaut": ("bfe6ff", "f4f4f4", "ff8c1a", "d8d8e0", "f4f4f4", "3d7dd8"),
    "Chef": ("f1c27d", "fafafa", "c8202c", "303038", "fafafa", "dddddd"),
}


def draw_head(face, skin):
    def draw(c, x, y, w, h):
        c.outlined(x, y, w, h, rgb(face), OUTLINE)
        if skin == "Ninja":
            c.rect(x + 1, y + 1, w - 2, 5, rgb("1c1c24"))
            c.rect(x + 1, y + 10, w - 2, 5, rgb("1c1c24"))
        if skin == "Astronaut":
            c.rect(x + 3, y + 4, w - 6, 8, rgb("7fb8e8"))
        if skin == "Robot":
            c.rect(x + 4, y + 11, w - 8, 2, rgb("3fd0e0"))
        if skin == "Pirate":
            c.rect(x + 9, y + 5, 4, 3, rgb("1c1c24"))
    return draw


def draw_torso(shirt, trim, skin):
    def draw(c, x, y, w, h):
        c.outlined(x, y, w, h, rgb(shirt), OUTLINE)
        if skin == "Pirate":
            for j in range(y + 3, y + h - 1, 3):
                c.rect(x + 1, j, w - 2, 1, rgb(trim))
        else:
            c.rect(x + w // 2 - 1, y + 1, 2, h - 2, rgb(trim))
        c.rect(x + 1, y + h - 3, w - 2, 2, rgb("3a3a44"))
    return draw


def draw_limb(color, end):
    def draw(c, x, y, w, h):
        c.outlined(x, y, w, h, rgb(color), OUTLINE)
        c.rect(x + 1, y + h - 3, w - 2, 2, rgb(end))
    return draw


def draw_hat(color, trim, skin):
    def draw(c, x, y, w, h):
        if skin == "Chef":
            c.outlined(x + 2, y, w - 4, h, rgb(color), OUTLINE)
            c.rect(x + 3, y + h - 3, w - 6, 1, rgb(trim))
        elif skin == "Robot":
            c.rect(x + w // 2 - 1, y + 2, 2, h - 2, OUTLINE)
            c.outlined(x + w // 2 - 2, y, 4, 4, rgb(trim), OUTLINE)
        elif skin == "Ninja":
            c.outlined(x, y + h - 4, w, 4, rgb(color), OUTLINE)
            c.rect(x + w - 3, y + h - 8, 2, 4, rgb(color))
        elif skin == "Astronaut":
            c.outlined(x + 1, y + 2, w - 2, h - 2, rgb("d8eeff", 160), rgb("f4f4f4"))
            c.rect(x + 3, y + 3, 3, 2, rgb("ffffff"))
        elif skin == "Pirate":
            c.outlined(x, y + h - 4, w, 4, rgb(color), OUTLINE)
            c.outlined(x + 3, y + 1, w - 6, h - 4, rgb(color), OUTLINE)
            c.rect(x + w // 2 - 1, y + 3, 2, 2, rgb(trim))
        else:
            c.outlined(x + 2, y + 2, w - 4, h - 2, rgb(color), OUTLINE)
            c.rect(x, y + h - 3, w - 4, 3, rgb(color))
            c.rect(x + w // 2 - 1, y + 3, 2, 2, rgb(trim))
    return draw


def draw_eyes(closed):
    def draw(c, x, y, w, h):
        if closed:
            c.rect(x, y + h - 1, 3, 1, OUTLINE)
            c.rect(x + w - 3, y + h - 1, 3, 1, OUTLINE)
        else:
            c.rect(x, y, 3, h, OUTLINE)
            c.rect(x + w - 3, y, 3, h, OUTLINE)
            c.put(x + 1, y, rgb("ffffff"))
            c.put(x + w - 2, y, rgb("ffffff"))
    return draw


def draw_shadow(c, x, y, w, h):
    c.rect(x + 2, y, w - 4, h, rgb("000000", 70))
    c.rect(x, y + 1, w, h - 2, rgb("000000", 70))


def hero():
    canvas = Canvas(128, 96)
    packer = Packer(canvas, 16)
    for skin, (face, shirt, trim, pants, hat, hat_trim) in SKINS.items():
        packer.add(skin + "/head", 16, 15, draw_head(face, skin))
        packer.add(skin + "/torso", 12, 15, draw_torso(shirt, trim, skin))
        packer.add(skin + "/arm", 5, 12, draw_limb(shirt, face if skin not in ("Robot", "Astronaut") else trim))
        packer.add(skin + "/leg", 5, 16, draw_limb(pants, "1c1c24"))
        packer.add(skin + "/hat", 14, 10, draw_hat(hat, hat_trim, skin))
    packer.add("eyes_open", 10, 3, draw_eyes(False))
    packer.add("eyes_closed", 10, 3, draw_eyes(True))
    packer.add("shadow", 16, 4, draw_shadow)
    folder = os.path.join(HERE, "Hero")
    write_png(os.path.join(folder, "Hero.png"), canvas.width, canvas.height, canvas.pixels)
    atlas = {"image": "Hero.png", "pixelsPerUnit": 100, "tag": "SpriteAt_Hero", "sprites": packer.sprites}
    with open(os.path.join(folder, "Hero.atlas.json"), "w") as f:
        json.dump(atlas, f, indent=1)
        f.write("\n")

    bones = [
        {"name": "root"},
        {"name": "hip", "parent": "root", "y": 70},
        {"name": "torso", "parent": "hip", "rotation": 0, "length": 60},
        {"name": "head", "parent": "torso", "y": 60, "length": 56},
        {"name": "hat", "parent": "head", "y": 50},
        {"name": "arm_l", "parent": "torso", "x": -27, "y": 52, "length": 48},
        {"name": "arm_r", "parent": "torso", "x": 27, "y": 52, "length": 48},
        {"name": "leg_l", "parent": "hip", "x": -11, "length": 66},
        {"name": "leg_r", "parent": "hip", "x": 11, "length": 66},
    ]
    slots = [
        {"name": "shadow", "bone": "root", "attachment": "shadow"},
        {"name": "arm_l", "bone": "arm_l", "attachment": "arm", "color": [0.85, 0.85, 0.85, 1]},
        {"name": "leg_l", "bone": "leg_l", "attachment": "leg"},
        {"name": "leg_r", "bone": "leg_r", "attachment": "leg"},
        {"name": "torso", "bone": "torso", "attachment": "torso"},
        {"name": "head", "bone": "head", "attachment": "head"},
        {"name": "eyes", "bone": "head", "attachment": "eyes_open"},
        {"name": "hat", "bone": "hat", "attachment": "hat"},
        {"name": "arm_r", "bone": "arm_r", "attachment": "arm"},
        {"name": "body", "bone": "torso", "attachment": "body"},
    ]

    def parts(skin):
        return [
            {"slot": "head", "name": "head", "region": skin + "/head", "y": 28, "width": 62, "height": 58},
            {"slot": "torso", "name": "torso", "region": skin + "/torso", "y": 30, "width": 48, "height": 62},
            {"slot": "arm_l", "name": "arm", "region": skin + "/arm", "y": -22, "width": 18, "height": 50},
            {"slot": "arm_r", "name": "arm", "region": skin + "/arm", "y": -22, "width": 18, "height": 50},
            {"slot": "leg_l", "name": "leg", "region": skin + "/leg", "y": -33, "width": 18, "height": 68},
            {"slot": "leg_r", "name": "leg", "region": skin + "/leg", "y": -33, "width": 18, "height": 68},
            {"slot": "hat", "name": "hat", "region": skin + "/hat", "y": 10, "width": 58, "height": 40},
        ]

    shared = [
        {"slot": "shadow", "name": "shadow", "region": "shadow", "width": 80, "height": 16},
        {"slot": "eyes", "name": "eyes_open", "region": "eyes_open", "y": 30, "width": 34, "height": 9},
        {"slot": "eyes", "name": "eyes_closed", "region": "eyes_closed", "y": 30, "width": 34, "height": 9},
        {"slot": "body", "name": "body", "type": "boundingbox",
         "vertices": [[-26, -70], [26, -70], [28, 60], [31, 120], [0, 136], [-31, 120], [-28, 60]]},
    ]
    skins = [{"name": "default", "attachments": shared + parts("Classic")}]
    skins += [{"name": name, "attachments": parts(name)} for name in SKINS]

    ease = [0.42, 0, 0.58, 1]
    animations = [
        {"name": "idle", "duration": 1.6,
         "bones": [
             {"bone": "torso", "scale": [{"time": 0, "x": 1, "y": 1, "curve": ease},
                                         {"time": 0.8, "x": 1.02, "y": 1.04, "curve": ease},
                                         {"time": 1.6, "x": 1, "y": 1}]},
             {"bone": "head", "rotate": [{"time": 0, "angle": 0, "curve": ease}, {"time": 0.8, "angle": 3, "curve": ease},
                                         {"time": 1.6, "angle": 0}]},
             {"bone": "arm_l", "rotate": [{"time": 0, "angle": -2, "curve": ease}, {"time": 0.8, "angle": -6, "curve": ease},
                                          {"time": 1.6, "angle": -2}]},
             {"bone": "arm_r", "rotate": [{"time": 0, "angle": 2, "curve": ease}, {"time": 0.8, "angle": 6, "curve": ease},
                                          {"time": 1.6, "angle": 2}]},
         ],
         "slots": [{"slot": "eyes", "attachment": [{"time": 0, "name": "eyes_open"}, {"time": 1.3, "name": "eyes_closed"},
                                                   {"time": 1.45, "name": "eyes_open"}]}]},
        {"name": "walk", "duration": 0.8,
         "bones": [
             {"bone": "hip", "translate": [{"time": 0, "y": 0}, {"time": 0.2, "y": 5}, {"time": 0.4, "y": 0},
                                           {"time": 0.6, "y": 5}, {"time": 0.8, "y": 0}]},
             {"bone": "leg_l", "rotate": [{"time": 0, "angle": 25}, {"time": 0.4, "angle": -25}, {"time": 0.8, "angle": 25}]},
             {"bone": "leg_r", "rotate": [{"time": 0, "angle": -25}, {"time": 0.4, "angle": 25}, {"time": 0.8, "angle": -25}]},
             {"bone": "arm_l", "rotate": [{"time": 0, "angle": -20}, {"time": 0.4, "angle": 20}, {"time": 0.8, "angle": -20}]},
             {"bone": "arm_r", "rotate": [{"time": 0, "angle": 20}, {"time": 0.4, "angle": -20}, {"time": 0.8, "angle": 20}]},
             {"bone": "torso", "rotate": [{"time": 0, "angle": -4}]},
         ],
         "events": [{"time": 0, "name": "footstep", "string": "left"}, {"time": 0.4, "name": "footstep", "string": "right"}]},
        {"name": "win", "duration": 1.0,
         "bones": [
             {"bone": "hip", "translate": [{"time": 0, "y": 0, "curve": [0.2, 0.6, 0.4, 1]}, {"time": 0.3, "y": 36, "curve": [0.6, 0, 0.8, 0.4]},
                                           {"time": 0.6, "y": 0}, {"time": 1.0, "y": 0}]},
             {"bone": "arm_l", "rotate": [{"time": 0, "angle": 0, "curve": ease}, {"time": 0.25, "angle": -155}, {"time": 0.6, "angle": -145},
                                          {"time": 1.0, "angle": -155}]},
             {"bone": "arm_r", "rotate": [{"time": 0, "angle": 0, "curve": ease}, {"time": 0.25, "angle": 155}, {"time": 0.6, "angle": 145},
                                          {"time": 1.0, "angle": 155}]},
             {"bone": "leg_l", "rotate": [{"time": 0, "angle": 0}, {"time": 0.3, "angle": -12}, {"time": 0.6, "angle": 0}]},
             {"bone": "leg_r", "rotate": [{"time": 0, "angle": 0}, {"time": 0.3, "angle": 12}, {"time": 0.6, "angle": 0}]},
             {"bone": "head", "rotate": [{"time": 0, "angle": 0}, {"time": 0.3, "angle": 6}, {"time": 0.6, "angle": 0}]},
         ],
         "slots": [{"slot": "eyes", "attachment": [{"time": 0, "name": "eyes_closed"}]}],
         "events": [{"time": 0.3, "name": "cheer"}]},
        {"name": "fail", "duration": 1.0,
         "bones": [
             {"bone": "head", "rotate": [{"time": 0, "angle": 0, "curve": ease}, {"time": 0.5, "angle": -18}]},
             {"bone": "torso", "rotate": [{"time": 0, "angle": 0, "curve": ease}, {"time": 0.5, "angle": -8}],
              "scale": [{"time": 0, "x": 1, "y": 1, "curve": ease}, {"time": 0.5, "x": 1.03, "y": 0.94}]},
             {"bone": "hip", "translate": [{"time": 0, "y": 0, "curve": ease}, {"time": 0.5, "y": -4}]},
             {"bone": "arm_l", "rotate": [{"time": 0, "angle": 0, "curve": ease}, {"time": 0.5, "angle": 8}]},
             {"bone": "arm_r", "rotate": [{"time": 0, "angle": 0, "curve": ease}, {"time": 0.5, "angle": -8}]},
         ],
         "slots": [
             {"slot": "eyes", "attachment": [{"time": 0, "name": "eyes_closed"}]},
             {"slot": "head", "color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.5, "color": [0.78, 0.84, 1, 1]}]},
         ]},
    ]
    skeleton = {
        "format": "kelvra-skeleton", "version": 1, "name": "Hero", "scale": 0.01, "atlas": "Hero/Hero.atlas.json",
        "bones": bones, "slots": slots, "skins": skins,
        "events": [{"name": "footstep", "string": ""}, {"name": "cheer"}],
        "animations": animations,
    }
    with open(os.path.join(HERE, "Hero.json"), "w") as f:
        json.dump(skeleton, f, indent=1)
        f.write("\n")
    return skeleton, canvas, packer


# ---- GiftBox ----------------------------------------------------------------------

def giftbox():
    canvas = Canvas(32, 32)
    packer = Packer(canvas, 16)

    def box(c, x, y, w, h):
        c.outlined(x, y, w, h, rgb("e84a7a"), OUTLINE)
        c.rect(x + w // 2 - 1, y + 1, 3, h - 2, rgb("f6cf3f"))

    def lid(c, x, y, w, h):
        c.outlined(x, y, w, h, rgb("f0608f"), OUTLINE)
        c.rect(x + w // 2 - 1, y + 1, 3, h - 2, rgb("f6cf3f"))

    def bow(c, x, y, w, h):
        c.outlined(x, y, w // 2, h, rgb("f6cf3f"), OUTLINE)
        c.outlined(x + w // 2, y, w // 2, h, rgb("f6cf3f"), OUTLINE)

    def glow(c, x, y, w, h):
        for j in range(h):
            for i in range(w):
                d = abs(i - w / 2 + 0.5) + abs(j - h / 2 + 0.5)
                if d < w / 2:
                    c.put(x + i, y + j, rgb("fff3a0", int(200 * (1 - d / (w / 2)))))

    packer.add("box", 14, 11, box)
    packer.add("lid", 16, 5, lid)
    packer.add("bow", 10, 5, bow)
    packer.add("glow", 16, 16, glow)
    folder = os.path.join(HERE, "GiftBox")
    write_png(os.path.join(folder, "GiftBox.png"), canvas.width, canvas.height, canvas.pixels)
    atlas = {"image": "GiftBox.png", "pixelsPerUnit": 100, "tag": "SpriteAt_GiftBox", "sprites": packer.sprites}
    with open(os.path.join(folder, "GiftBox.atlas.json"), "w") as f:
        json.dump(atlas, f, indent=1)
        f.write("\n")

    skeleton = {
        "format": "kelvra-skeleton", "version": 1, "name": "GiftBox", "scale": 0.01, "atlas": "GiftBox/GiftBox.atlas.json",
        "bones": [
            {"name": "root"},
            {"name": "box", "parent": "root"},
            {"name": "lid", "parent": "box", "y": 92},
            {"name": "glow", "parent": "box", "y": 90},
        ],
        "slots": [
            {"name": "glow", "bone": "glow", "color": [1, 1, 1, 0]},
            {"name": "box", "bone": "box", "attachment": "box"},
            {"name": "lid", "bone": "lid", "attachment": "lid"},
            {"name": "bow", "bone": "lid", "attachment": "bow"},
        ],
        "skins": [{"name": "default", "attachments": [
            {"slot": "glow", "name": "glow", "width": 160, "height": 160},
            {"slot": "box", "name": "box", "y": 44, "width": 112, "height": 88},
            {"slot": "lid", "name": "lid", "y": 10, "width": 128, "height": 40},
            {"slot": "bow", "name": "bow", "y": 44, "width": 80, "height": 40},
        ]}],
        "events": [{"name": "open"}],
        "animations": [
            {"name": "Idle", "duration": 1.2, "bones": [
                {"bone": "lid", "translate": [{"time": 0, "y": 0}, {"time": 0.6, "y": 4}, {"time": 1.2, "y": 0}]}]},
            {"name": "XuatHien_Hop_Mo", "duration": 0.6, "bones": [
                {"bone": "box", "scale": [{"time": 0, "x": 0, "y": 0, "curve": [0.3, 1.4, 0.6, 1]}, {"time": 0.6, "x": 1, "y": 1}]}]},
            {"name": "Idle_Hop_Mo_FX", "duration": 1.0, "bones": [
                {"bone": "lid", "translate": [{"time": 0, "y": 60}, {"time": 0.5, "y": 66}, {"time": 1.0, "y": 60}],
                 "rotate": [{"time": 0, "angle": 12}]}],
             "slots": [{"slot": "glow", "attachment": [{"time": 0, "name": "glow"}],
                        "color": [{"time": 0, "color": [1, 1, 1, 0.6]}, {"time": 0.5, "color": [1, 1, 1, 1]},
                                  {"time": 1.0, "color": [1, 1, 1, 0.6]}]}]},
            {"name": "Dong_Hop", "duration": 0.4, "bones": [
                {"bone": "lid", "translate": [{"time": 0, "y": 60}, {"time": 0.4, "y": 0}],
                 "rotate": [{"time": 0, "angle": 12}, {"time": 0.4, "angle": 0}]}]},
            {"name": "LuckyGift", "duration": 1.2, "bones": [
                {"bone": "box", "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.2, "x": 1.1, "y": 0.9},
                                          {"time": 0.35, "x": 0.95, "y": 1.05}, {"time": 0.5, "x": 1, "y": 1}]},
                {"bone": "lid", "translate": [{"time": 0, "y": 0}, {"time": 0.35, "y": 0, "curve": [0.2, 0.8, 0.4, 1]},
                                              {"time": 0.7, "y": 140}],
                 "rotate": [{"time": 0.35, "angle": 0}, {"time": 0.7, "angle": 25}]}],
             "slots": [{"slot": "glow", "attachment": [{"time": 0.35, "name": "glow"}],
                        "color": [{"time": 0.35, "color": [1, 1, 1, 0]}, {"time": 0.7, "color": [1, 1, 1, 1]}]}],
             "events": [{"time": 0.35, "name": "open"}]},
            {"name": "Mix", "duration": 1.5, "bones": [
                {"bone": "box", "rotate": [{"time": 0, "angle": 0}, {"time": 0.15, "angle": 10}, {"time": 0.3, "angle": -10},
                                           {"time": 0.45, "angle": 10}, {"time": 0.6, "angle": -10}, {"time": 0.75, "angle": 0}],
                 "translate": [{"time": 0.75, "y": 0}, {"time": 1.1, "y": 40}, {"time": 1.5, "y": 0}]}]},
            {"name": "Mix_Idle", "duration": 0.5, "bones": [
                {"bone": "box", "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.25, "x": 1.05, "y": 0.95},
                                          {"time": 0.5, "x": 1, "y": 1}]}]},
        ],
    }
    with open(os.path.join(HERE, "GiftBox.json"), "w") as f:
        json.dump(skeleton, f, indent=1)
        f.write("\n")


# ---- TutorialHand -----------------------------------------------------------------

# The hint hand shows a level's solving touches. The hint puts it on the layout point "root",
# so every stroke is the recorded solution's drag, taken from screen pixels to the world
# (the camera framed 7.2 units wide on "CameraHome", 100 pixels a unit) and then made
# relative to "root".
ROOT = os.path.join(HERE, "..", "..")
SOLUTIONS = os.path.join(ROOT, "tests", "e2e", "solutions")
LAYOUTS = os.path.join(HERE, "..", "Layouts")
TUTORIAL_LEVELS = range(1, 31)
REFERENCE_SIZE = (720, 1280)
PIXELS_PER_UNIT = 100

# A white glove pointing up; its fingertip (the top of the index finger) is what touches.
HAND_ROWS = [
    ".....oo.........",
    "....owwo........",
    "....owwo........",
    "....owwo........",
    "....owwo........",
    "....owwo........",
    "....owwooooo....",
    "....owwowwowoo..",
    "..ooowwowwowwwo.",
    ".owwowwowwowwwo.",
    ".owwowwwwwwwwwo.",
    ".owwwwwwwwwwwwo.",
    ".owwwwwwwwwwwwo.",
    ".owwwwwwwwwwwso.",
    "..owwwwwwwwwsso.",
    "..owwwwwwwwwso..",
    "...owwwwwwwwso..",
    "...owwwwwwwwo...",
    "...occcccccco...",
    "...occcccccco...",
    "...occcccccco...",
    "...oooooooooo...",
]
HAND_COLOURS = {"o": OUTLINE, "w": rgb("ffffff"), "s": rgb("c9ccd8"), "c": rgb("3d7dd8")}
HAND_TIP = (6, 0.5)  # pixels from the picture's top left
HAND_PIXEL = 5  # file units per picture pixel: a hand 0.8 units wide

# One stroke, in seconds from its start: fade in over the drag's start, press, drag,
# release, fade out; the hand jumps to the next stroke while it cannot be seen.
STROKE = 1.5
FADE_IN, PRESSED, MOVE_END, RELEASED = 0.15, 0.3, 1.1, 1.25
PRESS_SCALE = 0.8


def layout_point(level, name):
    with open(os.path.join(LAYOUTS, "Level%d.json" % level)) as f:
        layout = json.load(f)
    for point in layout.get("listPoints", []):
        if point.get("Name") == name:
            p = point["Point"]
            return (p.get("x", 0), p.get("y", 0))
    raise SystemExit("Layouts/Level%d.json has no point %r" % (level, name))


# Taps on these screen points are the level-complete, skin and rate screens' buttons, not the level's.
SCREEN_BUTTONS = {(360, 310), (360, 380), (220, 470)}


def simplified(path):
    """The path's corners: points on a straight line between two others are dropped."""
    corners = [path[0]]
    for here, after in zip(path[1:], path[2:]):
        before = corners[-1]
        cross = (here[0] - before[0]) * (after[1] - before[1]) - (here[1] - before[1]) * (after[0] - before[0])
        # More than a pixel and a half off the line: the rounding of the recorded points is less.
        if abs(cross) > 1.5 * math.dist(before, after):
            corners.append(here)
    if path[-1] != corners[-1] or len(corners) == 1:
        corners.append(path[-1])
    return corners


def solving_moves(level):
    """The touches of the recorded solution, in order, each as its path of screen pixels
    (a tap is a path that stays on one point), until the first tap on a screen's button."""
    with open(os.path.join(SOLUTIONS, "Level%d.json" % level)) as f:
        events = json.load(f)["events"]
    moves, path = [], None
    for e in events:
        at = (e["x"], e["y"])
        if e["phase"] == "down":
            if at in SCREEN_BUTTONS:
                break
            path = [at]
        elif path is not None:
            path.append(at)
            if e["phase"] == "up":
                moves.append(simplified(path))
                path = None
    if not moves:
        raise SystemExit("the solution of Level%d has no move" % level)
    return moves


def hand_strokes(level):
    """Each solving touch in file units, relative to the layout's "root"."""
    home = layout_point(level, "CameraHome")
    root = layout_point(level, "root")

    def local(pixel):
        x = (pixel[0] - REFERENCE_SIZE[0] / 2) / PIXELS_PER_UNIT + home[0] - root[0]
        y = (pixel[1] - REFERENCE_SIZE[1] / 2) / PIXELS_PER_UNIT + home[1] - root[1]
        return (round(x * 100, 1), round(y * 100, 1))

    return [[local(p) for p in path] for path in solving_moves(level)]


def tutorial_animation(name, strokes):
    ease = [0.42, 0, 0.58, 1]
    translate, scale, color = [], [], []
    for i, path in enumerate(strokes):
        t = i * STROKE

        def at(s):
            return round(t + s, 3)

        (x0, y0) = path[0]
        translate += [{"time": at(0), "x": x0, "y": y0}, {"time": at(PRESSED), "x": x0, "y": y0, "curve": ease}]
        # A path of several legs is followed at one pace, corner by corner.
        legs = [math.dist(a, b) for a, b in zip(path, path[1:])]
        total = sum(legs) or 1.0
        done = 0.0
        for leg, (x1, y1) in zip(legs[:-1], path[1:-1]):
            done += leg
            translate.append({"time": at(PRESSED + (MOVE_END - PRESSED) * done / total), "x": x1, "y": y1})
        (x1, y1) = path[-1]
        translate.append({"time": at(MOVE_END), "x": x1, "y": y1, "curve": "stepped"})
        scale += [{"time": at(0), "x": 1, "y": 1}, {"time": at(FADE_IN), "x": 1, "y": 1},
                  {"time": at(PRESSED), "x": PRESS_SCALE, "y": PRESS_SCALE},
                  {"time": at(MOVE_END), "x": PRESS_SCALE, "y": PRESS_SCALE}, {"time": at(RELEASED), "x": 1, "y": 1}]
        color += [{"time": at(0), "color": [1, 1, 1, 0]}, {"time": at(FADE_IN), "color": [1, 1, 1, 1]},
                  {"time": at(RELEASED), "color": [1, 1, 1, 1]}, {"time": at(STROKE), "color": [1, 1, 1, 0]}]
    return {"name": name, "duration": round(len(strokes) * STROKE, 3),
            "bones": [{"bone": "hand", "translate": translate, "scale": scale}],
            "slots": [{"slot": "hand", "color": color}]}


def tutorial_hand():
    width, height = len(HAND_ROWS[0]), len(HAND_ROWS)
    assert all(len(row) == width for row in HAND_ROWS), "the hand's rows differ in width"
    canvas = Canvas(width, height)
    for y, row in enumerate(HAND_ROWS):
        for x, key in enumerate(row):
            if key != ".":
                canvas.put(x, y, HAND_COLOURS[key])
    folder = os.path.join(HERE, "TutorialHand")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "TutorialHand.png"), canvas.width, canvas.height, canvas.pixels)
    atlas = {"image": "TutorialHand.png", "pixelsPerUnit": 100, "tag": "SpriteAt_TutorialHand",
             "sprites": [{"name": "hand", "x": 0, "y": 0, "w": width, "h": height}]}
    with open(os.path.join(folder, "TutorialHand.atlas.json"), "w") as f:
        json.dump(atlas, f, indent=1)
        f.write("\n")

    # The hand bone sits on the fingertip, so a press shrinks the hand towards what it touches.
    centre = ((width / 2 - HAND_TIP[0]) * HAND_PIXEL, (HAND_TIP[1] - height / 2) * HAND_PIXEL)
    animations = [
        {"name": "idle", "duration": 1.0, "bones": [
            {"bone": "hand", "translate": [{"time": 0, "y": 0, "curve": [0.42, 0, 0.58, 1]},
                                           {"time": 0.5, "y": 12, "curve": [0.42, 0, 0.58, 1]},
                                           {"time": 1.0, "y": 0}]}]},
    ]
    animations += [tutorial_animation("L%d_Tut" % level, hand_strokes(level)) for level in TUTORIAL_LEVELS]
    skeleton = {
        "format": "kelvra-skeleton", "version": 1, "name": "TutorialHand", "scale": 0.01,
        "atlas": "TutorialHand/TutorialHand.atlas.json",
        "bones": [{"name": "root"}, {"name": "hand", "parent": "root", "rotation": 12}],
        "slots": [{"name": "hand", "bone": "hand", "attachment": "hand"}],
        "skins": [{"name": "default", "attachments": [
            {"slot": "hand", "name": "hand", "x": centre[0], "y": centre[1],
             "width": width * HAND_PIXEL, "height": height * HAND_PIXEL}]}],
        "animations": animations,
    }
    with open(os.path.join(HERE, "TutorialHand.json"), "w") as f:
        json.dump(skeleton, f, indent=1)
        f.write("\n")


# ---- Residents ----------------------------------------------------------------------

# The mansion's residents share one atlas. Every picture faces left: a walking resident's
# graphic turns 180 degrees about y to face right. Renters and the owner stand on one
# two-legged rig, the cat and the dog on a four-legged one, the parrot on its own.
RESIDENTS = os.path.join(HERE, "Residents")
ROOT_ASSETS = os.path.join(HERE, "..")

# name: face, hair, shirt, pants, trim
PEOPLE = {
    "Bonnie": ("f1c27d", "d8843c", "e84a7a", "3d4a7a", "ffffff"),
    "Marco": ("c68642", "2b2b33", "3d9d5a", "4a3a2a", "f6cf3f"),
    "Lila": ("ffdbac", "7a4ad8", "f6cf3f", "6b6b78", "e84a7a"),
    "Otto": ("e0ac69", "b0b0b8", "6b4423", "2b2f4a", "c8202c"),
    "Pia": ("ffdbac", "f6cf3f", "3d7dd8", "2b2b33", "ffffff"),
    "Jonas": ("8d5524", "1c1c24", "c8202c", "3d4a7a", "f6cf3f"),
    "Rosa": ("f1c27d", "a8322c", "3db04a", "6b4423", "f4e0c0"),
    "Teo": ("e0ac69", "5a3a1a", "7a4ad8", "2b2b33", "b0b0b8"),
    "Verrit": ("f1c27d", "202028", "1c1c24", "1c1c24", "d8343c"),
}
RENTERS = ["Bonnie", "Marco", "Lila", "Otto", "Pia", "Jonas", "Rosa", "Teo"]
OWNER = "Verrit"
# name: body, dark, belly
PETS = {
    "Cat": ("e8a040", "a86a20", "f4e0c0"),
    "Dog": ("a87a50", "6b4423", "e8d8c0"),
    "Parrot": ("3db04a", "c8202c", "f6cf3f"),
}
EASE = [0.42, 0, 0.58, 1]


def draw_person_head(face, hair):
    def draw(c, x, y, w, h):
        c.outlined(x, y + 2, w, h - 2, rgb(face), OUTLINE)
        c.rect(x + 1, y + 2, w - 2, 3, rgb(hair))       # fringe
        c.rect(x + w - 4, y + 2, 3, h - 6, rgb(hair))   # hair at the back (the right: faces left)
        c.put(x, y + 8, rgb(face))                      # nose
    return draw


def draw_body(shirt, trim):
    def draw(c, x, y, w, h):
        c.outlined(x, y, w, h, rgb(shirt), OUTLINE)
        c.rect(x + 2, y + 1, 2, h - 2, rgb(trim))
    return draw


def draw_part(color, end):
    def draw(c, x, y, w, h):
        c.outlined(x, y, w, h, rgb(color), OUTLINE)
        c.rect(x + 1, y + h - 3, w - 2, 2, rgb(end))
    return draw


def draw_eye(closed):
    def draw(c, x, y, w, h):
        if closed:
            c.rect(x, y + h - 1, w, 1, OUTLINE)
        else:
            c.rect(x, y, w, h, OUTLINE)
            c.put(x, y, rgb("ffffff"))
    return draw


def draw_coin(c, x, y, w, h):
    c.outlined(x, y, w, h, rgb("f6cf3f"), rgb("a87a20"))
    c.rect(x + w // 2, y + 2, 1, h - 4, rgb("a87a20"))


def draw_zzz(c, x, y, w, h):
    """A big Z and a small one above it."""
    white = rgb("ffffff")
    c.rect(x, y + 5, 4, 1, white)
    c.put(x + 2, y + 6, white)
    c.put(x + 1, y + 7, white)
    c.rect(x, y + 8, 4, 1, white)
    c.rect(x + 4, y, 3, 1, white)
    c.put(x + 5, y + 1, white)
    c.rect(x + 4, y + 2, 3, 1, white)


def draw_pet_body(body, belly):
    def draw(c, x, y, w, h):
        c.outlined(x, y, w, h, rgb(body), OUTLINE)
        c.rect(x + 2, y + h - 3, w - 4, 2, rgb(belly))
    return draw


def draw_pet_head(body, dark, kind):
    def draw(c, x, y, w, h):
        c.outlined(x, y + 2, w, h - 2, rgb(body), OUTLINE)
        if kind == "Cat":
            c.rect(x + 1, y, 2, 3, OUTLINE)
            c.rect(x + w - 3, y, 2, 3, OUTLINE)
        elif kind == "Dog":
            c.rect(x + w - 3, y + 2, 3, 6, rgb(dark))
        else:
            c.rect(x - 0, y + 6, 3, 3, rgb(dark))  # the parrot's beak
    return draw


def resident_atlas():
    canvas = Canvas(128, 128)
    packer = Packer(canvas, 16)
    for name, (face, hair, shirt, pants, trim) in PEOPLE.items():
        packer.add(name + "/head", 12, 13, draw_person_head(face, hair))
        packer.add(name + "/torso", 10, 12, draw_body(shirt, trim))
        packer.add(name + "/arm", 4, 10, draw_part(shirt, face))
        packer.add(name + "/leg", 4, 12, draw_part(pants, "1c1c24"))
    for name, (body, dark, belly) in PETS.items():
        packer.add(name + "/body", 14, 8, draw_pet_body(body, belly))
        packer.add(name + "/head", 9, 9, draw_pet_head(body, dark, name))
        packer.add(name + "/leg", 3, 6, draw_part(dark, dark))
        packer.add(name + "/tail", 3, 9, draw_part(body, dark))
    packer.add("Parrot/wing", 8, 6, draw_pet_body(PETS["Parrot"][1], PETS["Parrot"][2]))
    packer.add("eye_open", 2, 2, draw_eye(False))
    packer.add("eye_closed", 2, 2, draw_eye(True))
    packer.add("shadow", 16, 4, draw_shadow)
    packer.add("coin", 7, 7, draw_coin)
    packer.add("zzz", 7, 9, draw_zzz)
    os.makedirs(RESIDENTS, exist_ok=True)
    write_png(os.path.join(RESIDENTS, "Residents.png"), canvas.width, canvas.height, canvas.pixels)
    atlas = {"image": "Residents.png", "pixelsPerUnit": 100, "tag": "SpriteAt_Residents", "sprites": packer.sprites}
    with open(os.path.join(RESIDENTS, "Residents.atlas.json"), "w") as f:
        json.dump(atlas, f, indent=1)
        f.write("\n")
    return canvas, packer


def loop_keys(kind, points, duration, curve=EASE):
    """Keys of one timeline through `points` (values at evenly spaced times), back to the
    first at `duration`, so that a looping animation has no seam."""
    step = duration / len(points)
    keys = []
    for i, value in enumerate(points + [points[0]]):
        key = {"time": round(i * step, 3)}
        if kind == "rotate":
            key["angle"] = value
        else:
            key["x"], key["y"] = value
        if i < len(points):
            key["curve"] = curve
        keys.append(key)
    return keys


def sleeping_zzz(duration):
    """The zzz rising and fading on its own bone over one loop."""
    return ({"bone": "zzz", "translate": [{"time": 0, "x": 0, "y": 0}, {"time": duration, "x": 8, "y": 30}]},
            {"slot": "zzz", "attachment": [{"time": 0, "name": "zzz"}],
             "color": [{"time": 0, "color": [1, 1, 1, 0]}, {"time": duration * 0.3, "color": [1, 1, 1, 1]},
                       {"time": duration, "color": [1, 1, 1, 0]}]})


def person_skeleton(name, renter):
    bones = [
        {"name": "root"},
        {"name": "hip", "parent": "root", "y": 48},
        {"name": "torso", "parent": "hip", "length": 44},
        {"name": "head", "parent": "torso", "y": 44, "length": 50},
        {"name": "arm_l", "parent": "torso", "x": -14, "y": 40, "length": 36},
        {"name": "arm_r", "parent": "torso", "x": 14, "y": 40, "length": 36},
        {"name": "hand", "parent": "arm_l", "y": -36},
        {"name": "leg_l", "parent": "hip", "x": -8, "length": 48},
        {"name": "leg_r", "parent": "hip", "x": 8, "length": 48},
        {"name": "zzz", "parent": "head", "x": 10, "y": 60},
    ]
    slots = [
        {"name": "shadow", "bone": "root", "attachment": "shadow"},
        {"name": "arm_r", "bone": "arm_r", "attachment": "arm", "color": [0.8, 0.8, 0.8, 1]},
        {"name": "leg_r", "bone": "leg_r", "attachment": "leg", "color": [0.85, 0.85, 0.85, 1]},
        {"name": "leg_l", "bone": "leg_l", "attachment": "leg"},
        {"name": "torso", "bone": "torso", "attachment": "torso"},
        {"name": "head", "bone": "head", "attachment": "head"},
        {"name": "eye", "bone": "head", "attachment": "eye_open"},
        {"name": "arm_l", "bone": "arm_l", "attachment": "arm"},
        {"name": "coin", "bone": "hand"},
        {"name": "zzz", "bone": "zzz"},
    ]
    attachments = [
        {"slot": "shadow", "name": "shadow", "width": 60, "height": 14},
        {"slot": "head", "name": "head", "region": name + "/head", "y": 24, "width": 48, "height": 52},
        {"slot": "eye", "name": "eye_open", "region": "eye_open", "x": -12, "y": 26, "width": 8, "height": 8},
        {"slot": "eye", "name": "eye_closed", "region": "eye_closed", "x": -12, "y": 26, "width": 8, "height": 8},
        {"slot": "torso", "name": "torso", "region": name + "/torso", "y": 22, "width": 40, "height": 48},
        {"slot": "arm_l", "name": "arm", "region": name + "/arm", "y": -18, "width": 14, "height": 38},
        {"slot": "arm_r", "name": "arm", "region": name + "/arm", "y": -18, "width": 14, "height": 38},
        {"slot": "leg_l", "name": "leg", "region": name + "/leg", "y": -24, "width": 14, "height": 50},
        {"slot": "leg_r", "name": "leg", "region": name + "/leg", "y": -24, "width": 14, "height": 50},
        {"slot": "coin", "name": "coin", "width": 20, "height": 20},
        {"slot": "zzz", "name": "zzz", "width": 24, "height": 30},
    ]
    zzz_bone, zzz_slot = sleeping_zzz(2.0)
    animations = [
        {"name": "idle", "duration": 1.6,
         "bones": [{"bone": "torso", "scale": loop_keys("scale", [(1, 1), (1.02, 1.04)], 1.6)},
                   {"bone": "head", "rotate": loop_keys("rotate", [0, 3], 1.6)},
                   {"bone": "arm_l", "rotate": loop_keys("rotate", [-2, -6], 1.6)},
                   {"bone": "arm_r", "rotate": loop_keys("rotate", [2, 6], 1.6)}],
         "slots": [{"slot": "eye", "attachment": [{"time": 0, "name": "eye_open"}, {"time": 1.3, "name": "eye_closed"},
                                                  {"time": 1.45, "name": "eye_open"}]}]},
        {"name": "walk", "duration": 0.8,
         "bones": [{"bone": "hip", "translate": loop_keys("translate", [(0, 0), (0, 4), (0, 0), (0, 4)], 0.8, "linear")},
                   {"bone": "leg_l", "rotate": loop_keys("rotate", [25, -25], 0.8, "linear")},
                   {"bone": "leg_r", "rotate": loop_keys("rotate", [-25, 25], 0.8, "linear")},
                   {"bone": "arm_l", "rotate": loop_keys("rotate", [-20, 20], 0.8, "linear")},
                   {"bone": "arm_r", "rotate": loop_keys("rotate", [20, -20], 0.8, "linear")}],
         "events": [{"time": 0, "name": "footstep", "string": "left"},
                    {"time": 0.4, "name": "footstep", "string": "right"}]},
        {"name": "sleep", "duration": 2.0,
         "bones": [{"bone": "hip", "translate": [{"time": 0, "x": 0, "y": -6}]},
                   {"bone": "torso", "rotate": [{"time": 0, "angle": 8}],
                    "scale": loop_keys("scale", [(1, 1), (1.03, 1.05)], 2.0)},
                   {"bone": "head", "rotate": [{"time": 0, "angle": 18}]},
                   {"bone": "arm_l", "rotate": [{"time": 0, "angle": -10}]},
                   {"bone": "arm_r", "rotate": [{"time": 0, "angle": 10}]},
                   zzz_bone],
         "slots": [{"slot": "eye", "attachment": [{"time": 0, "name": "eye_closed"}]}, zzz_slot]},
    ]
    events = [{"name": "footstep", "string": ""}]
    if renter:
        animations.append(
            {"name": "pay", "duration": 1.0,
             "bones": [{"bone": "arm_l", "rotate": loop_keys("rotate", [-20, -75, -65, -75], 1.0)},
                       {"bone": "hip", "translate": loop_keys("translate", [(0, 0), (0, 0), (0, 6), (0, 0)], 1.0)}],
             "slots": [{"slot": "coin", "attachment": [{"time": 0, "name": "coin"}]}],
             "events": [{"time": 0.5, "name": "pay"}]})
        events.append({"name": "pay"})
    return bones, slots, attachments, animations, events


def pet_skeleton(name):
    if name == "Parrot":
        bones = [
            {"name": "root"},
            {"name": "body", "parent": "root", "y": 26},
            {"name": "head", "parent": "body", "x": -8, "y": 22},
            {"name": "wing", "parent": "body", "x": 4, "y": 8},
            {"name": "tail", "parent": "body", "x": 16, "y": -4, "rotation": -60},
            {"name": "leg_f", "parent": "body", "x": -4, "y": -12},
            {"name": "leg_b", "parent": "body", "x": 4, "y": -12},
            {"name": "zzz", "parent": "head", "x": 4, "y": 30},
        ]
        body = {"slot": "body", "name": "body", "region": "Parrot/body", "width": 40, "height": 30, "rotation": 30}
    else:
        bones = [
            {"name": "root"},
            {"name": "body", "parent": "root", "y": 26},
            {"name": "head", "parent": "body", "x": -26, "y": 12},
            {"name": "tail", "parent": "body", "x": 26, "y": 6, "rotation": -30},
            {"name": "leg_f", "parent": "body", "x": -16, "y": -8},
            {"name": "leg_b", "parent": "body", "x": 16, "y": -8},
            {"name": "zzz", "parent": "head", "x": 4, "y": 30},
        ]
        body = {"slot": "body", "name": "body", "region": name + "/body", "width": 64, "height": 32}
    slots = [
        {"name": "shadow", "bone": "root", "attachment": "shadow"},
        {"name": "leg_fb", "bone": "leg_f", "attachment": "leg", "color": [0.8, 0.8, 0.8, 1]},
        {"name": "leg_bb", "bone": "leg_b", "attachment": "leg", "color": [0.8, 0.8, 0.8, 1]},
        {"name": "tail", "bone": "tail", "attachment": "tail"},
        {"name": "body", "bone": "body", "attachment": "body"},
        {"name": "leg_f", "bone": "leg_f", "attachment": "leg"},
        {"name": "leg_b", "bone": "leg_b", "attachment": "leg"},
        {"name": "head", "bone": "head", "attachment": "head"},
        {"name": "eye", "bone": "head", "attachment": "eye_open"},
        {"name": "zzz", "bone": "zzz"},
    ]
    attachments = [
        {"slot": "shadow", "name": "shadow", "width": 70 if name != "Parrot" else 40, "height": 12},
        body,
        {"slot": "head", "name": "head", "region": name + "/head", "y": 6, "width": 34, "height": 34},
        {"slot": "eye", "name": "eye_open", "region": "eye_open", "x": -6, "y": 10, "width": 6, "height": 6},
        {"slot": "eye", "name": "eye_closed", "region": "eye_closed", "x": -6, "y": 10, "width": 6, "height": 6},
        {"slot": "tail", "name": "tail", "region": name + "/tail", "y": 14, "width": 10, "height": 32},
        {"slot": "zzz", "name": "zzz", "width": 20, "height": 26},
    ]
    for slot in ("leg_f", "leg_b", "leg_fb", "leg_bb"):
        attachments.append({"slot": slot, "name": "leg", "region": name + "/leg", "y": -10, "width": 10, "height": 22})
    moving = [{"bone": "leg_f", "rotate": loop_keys("rotate", [20, -20], 0.6, "linear")},
              {"bone": "leg_b", "rotate": loop_keys("rotate", [-20, 20], 0.6, "linear")},
              {"bone": "body", "translate": loop_keys("translate", [(0, 0), (0, 3), (0, 0), (0, 3)], 0.6, "linear")},
              {"bone": "tail", "rotate": loop_keys("rotate", [-8, 8], 0.6)}]
    idle_bones = [{"bone": "tail", "rotate": loop_keys("rotate", [-10, 10], 1.2)},
                  {"bone": "head", "rotate": loop_keys("rotate", [0, 4], 1.2)}]
    if name == "Parrot":
        slots.insert(5, {"name": "wing", "bone": "wing", "attachment": "wing"})
        attachments.append({"slot": "wing", "name": "wing", "region": "Parrot/wing", "width": 30, "height": 22, "rotation": 20})
        moving.append({"bone": "wing", "rotate": loop_keys("rotate", [0, 25], 0.6)})
        idle_bones.append({"bone": "wing", "rotate": loop_keys("rotate", [0, 6], 1.2)})
    zzz_bone, zzz_slot = sleeping_zzz(2.4)
    animations = [
        {"name": "idle", "duration": 1.2, "bones": idle_bones,
         "slots": [{"slot": "eye", "attachment": [{"time": 0, "name": "eye_open"}, {"time": 1.0, "name": "eye_closed"},
                                                  {"time": 1.1, "name": "eye_open"}]}]},
        {"name": "walk", "duration": 0.6, "bones": moving,
         "events": [{"time": 0, "name": "footstep"}, {"time": 0.3, "name": "footstep"}]},
        {"name": "sleep", "duration": 2.4,
         "bones": [{"bone": "body", "translate": [{"time": 0, "x": 0, "y": -10}],
                    "scale": loop_keys("scale", [(1, 1), (1.02, 1.06)], 2.4)},
                   {"bone": "leg_f", "rotate": [{"time": 0, "angle": -80}]},
                   {"bone": "leg_b", "rotate": [{"time": 0, "angle": 80}]},
                   {"bone": "head", "rotate": [{"time": 0, "angle": 12}]},
                   {"bone": "tail", "rotate": [{"time": 0, "angle": -50}]},
                   zzz_bone],
         "slots": [{"slot": "eye", "attachment": [{"time": 0, "name": "eye_closed"}]}, zzz_slot]},
    ]
    return bones, slots, attachments, animations, [{"name": "footstep", "string": ""}]


def write_resident_skeleton(name, parts):
    bones, slots, attachments, animations, events = parts
    skeleton = {
        "format": "kelvra-skeleton", "version": 1, "name": name, "scale": 0.01, "atlas": "Residents.atlas.json",
        "bones": bones, "slots": slots, "skins": [{"name": "default", "attachments": attachments}],
        "events": events, "animations": animations,
    }
    with open(os.path.join(RESIDENTS, name + ".json"), "w") as f:
        json.dump(skeleton, f, indent=1)
        f.write("\n")


def resident_template(name, actor, skeleton, size, speed, durations, renter):
    """An object template of a resident. The actor comes before the mover, so that a state
    change and the mover's step of the same frame agree."""
    idle, sleep, walk, move_chance = durations
    components = [
        {"type": "SkeletalAnimationEngine"},
        {"type": "SkeletalGraphicEngine"},
        {"type": actor, "width": size[0], "height": size[1]} | ({"mover": ""} if actor != "Actor" else {}),
        {"type": "IdleState", "idleAnim": "idle", "minDuration": idle[0], "maxDuration": idle[1],
         "moveChance": move_chance},
        {"type": "SleepState", "sleepAnim": "sleep", "minDuration": sleep[0], "maxDuration": sleep[1]},
        {"type": "MoveWaypointState", "walkAnim": "walk", "minDuration": walk[0], "maxDuration": walk[1]}
        | ({"mover": ""} if actor != "Actor" else {}),
    ]
    if renter:
        components.append({"type": "PayRentDueState", "anim": "pay"})
    if actor != "Actor":
        components.append({"type": "WaypointMover", "speed": speed})
    if actor == "PetActor":
        components.append({"type": "PetView", "skeletonAnimation": "Graphic/Skeleton", "mover": ""})
    return {
        "name": name,
        "components": components,
        "children": [{"name": "Graphic", "children": [{"name": "Skeleton", "components": [
            {"type": "SkeletonAnimation", "skeletonData": "Skeletons/Residents/" + skeleton, "animationName": "idle",
             "loop": True, "sortingLayerName": "Default", "sortingOrder": 10}]}]}],
    }


def write_template(relative, template):
    path = os.path.join(ROOT_ASSETS, relative + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(template, f, indent=1)
        f.write("\n")


def residents():
    canvas, packer = resident_atlas()
    icons = []
    for name in RENTERS:
        parts = person_skeleton(name, True)
        write_resident_skeleton(name, parts)
        bones, slots, attachments = parts[:3]
        skeleton = {"bones": bones, "slots": slots, "skins": [{"name": "default", "attachments": attachments}]}
        icons.append(("RenterIcon_" + name, (skeleton, canvas, packer), "default", 4))
        write_template("Renters/Actor_" + name,
                       resident_template("Actor_" + name, "RenterActor", name, (0.5, 1.5), 0.5,
                                         ((2, 5), (3, 6), (3, 7), 0.6), True))
    # The owner stands in the rent-due screen: a plain actor that idles for good.
    write_resident_skeleton(OWNER, person_skeleton(OWNER, False))
    write_template("Renters/Actor_" + OWNER,
                   resident_template("Actor_" + OWNER, "Actor", OWNER, (0.5, 1.5), 0, ((99999, 99999), (3, 6), (3, 7), 0),
                                     False))
    # The offer screen's portraits, "SpriteAt_RenterIcons" under Sprites/Icons.
    write_sheet(os.path.join(ROOT_ASSETS, "Sprites", "Icons"), "RenterIcons", "SpriteAt_RenterIcons", icons, (40, 44))
    for name in PETS:
        write_resident_skeleton(name, pet_skeleton(name))
        write_template("Prefabs/Pets/" + name,
                       resident_template(name, "PetActor", name, (0.7, 0.6), 0.7, ((1.5, 4), (4, 8), (2, 6), 0.5), False))


# ---- Pets ---------------------------------------------------------------------------

PET_PIXEL = 4  # skeleton units per picture pixel


def pet_part(fill, trim=None, mark=None):
    def draw(c, x, y, w, h):
        c.outlined(x, y, w, h, rgb(fill), OUTLINE)
        if trim:
            c.rect(x + 1, y + h - 2, w - 2, 1, rgb(trim))
        if mark == "eye":
            c.rect(x + w - 3, y + 2, 1, 2, OUTLINE)
        elif mark == "ears":
            c.rect(x + 1, y - 2, 2, 2, OUTLINE)
            c.rect(x + w - 3, y - 2, 2, 2, OUTLINE)
        elif mark == "pointed":
            # Two pointed ears over the head: the box is the space they stand in.
            c.rect(x, y, w, h, CLEAR)
            for k in range(h):
                c.rect(x + k // 2, y + k, 3 - k // 2 + k // 2 + 1, 1, rgb(fill))
                c.rect(x + w - 4 - k // 2 + k // 2, y + k, 4, 1, rgb(fill))
            c.rect(x, y + h - 1, w, 1, OUTLINE)
        elif mark == "beak":
            c.rect(x + w - 1, y + 3, 1, 2, rgb("f2a31b"))
            c.rect(x + w - 3, y + 2, 1, 1, OUTLINE)
    return draw


# name: colours, then parts: region (w, h, fill, trim, mark), bone, bone offset, attachment y.
SHOP_PETS = {
    "Cat": {
        "parts": [
            ("tail", 3, 9, "e8923a", None, None, "body", (-30, 10), 18),
            ("leg_back", 2, 5, "d07a28", None, None, "body", (-18, -10), -10),
            ("leg_front", 2, 5, "d07a28", None, None, "body", (18, -10), -10),
            ("body", 14, 7, "e8923a", "f6c98b", None, "root", (0, 34), 0),
            ("head", 9, 8, "f0a04b", "f6c98b", "eye", "body", (32, 18), 12),
            ("ears", 9, 3, "d07a28", None, "pointed", "head", (0, 26), 4),
        ],
    },
    "Dog": {
        "parts": [
            ("tail", 3, 6, "9a6a3c", None, None, "body", (-34, 14), 10),
            ("leg_back", 3, 6, "7d532c", None, None, "body", (-20, -12), -12),
            ("leg_front", 3, 6, "7d532c", None, None, "body", (20, -12), -12),
            ("body", 16, 8, "b07a46", "e2c090", None, "root", (0, 38), 0),
            ("head", 9, 9, "b88450", "e2c090", "eye", "body", (36, 20), 14),
            ("ears", 3, 6, "6b4423", None, None, "head", (-10, 22), -6),
        ],
    },
    "Parrot": {
        "parts": [
            ("tail", 4, 9, "2f7fd8", None, None, "body", (-12, -14), -16),
            ("leg_back", 1, 3, "f2a31b", None, None, "body", (-4, -22), -6),
            ("leg_front", 1, 3, "f2a31b", None, None, "body", (6, -22), -6),
            ("body", 8, 11, "3fb04c", "e8d83a", None, "root", (0, 50), 0),
            ("head", 7, 7, "e04040", None, "beak", "body", (6, 26), 10),
            ("ears", 5, 8, "2f9e3e", None, None, "body", (-4, 2), 0),
        ],
    },
}


def pet(name):
    design = SHOP_PETS[name]
    canvas = Canvas(48, 32)
    packer = Packer(canvas, 16)
    bones = [{"name": "root"}]
    slots, attachments = [], []
    for region, w, h, fill, trim, mark, parent, (bx, by), ay in design["parts"]:
        packer.add(region, w, h, pet_part(fill, trim, mark))
        bones.append({"name": region, "parent": parent, "x": bx, "y": by})
        slots.append({"name": region, "bone": region, "attachment": region})
        attachments.append({"slot": region, "name": region, "region": region, "y": ay,
                            "width": w * PET_PIXEL, "height": h * PET_PIXEL})
    folder = os.path.join(HERE, "Pets")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, name + ".png"), canvas.width, canvas.height, canvas.pixels)
    atlas = {"image": name + ".png", "pixelsPerUnit": 100, "tag": "SpriteAt_" + name, "sprites": packer.sprites}
    with open(os.path.join(folder, name + ".atlas.json"), "w") as f:
        json.dump(atlas, f, indent=1)
        f.write("\n")
    # Parents before their children, whatever the drawing order.
    ordered, placed = [bones[0]], {"root"}
    while len(ordered) < len(bones):
        for bone in bones:
            if bone["name"] not in placed and bone["parent"] in placed:
                ordered.append(bone)
                placed.add(bone["name"])
    bones = ordered
    swing = [{"time": 0, "angle": 20}, {"time": 0.3, "angle": -20}, {"time": 0.6, "angle": 20}]
    skeleton = {
        "format": "kelvra-skeleton", "version": 1, "name": name, "scale": 0.01,
        "atlas": name + ".atlas.json",
        "bones": bones, "slots": slots, "skins": [{"name": "default", "attachments": attachments}],
        "animations": [
            {"name": "idle", "duration": 1.4, "bones": [
                {"bone": "body", "scale": [{"time": 0, "x": 1, "y": 1, "curve": [0.42, 0, 0.58, 1]},
                                           {"time": 0.7, "x": 1.03, "y": 1.06, "curve": [0.42, 0, 0.58, 1]},
                                           {"time": 1.4, "x": 1, "y": 1}]},
                {"bone": "tail", "rotate": [{"time": 0, "angle": -8}, {"time": 0.7, "angle": 8}, {"time": 1.4, "angle": -8}]}]},
            {"name": "walk", "duration": 0.6, "bones": [
                {"bone": "leg_front", "rotate": swing},
                {"bone": "leg_back", "rotate": [dict(k, angle=-k["angle"]) for k in swing]},
                {"bone": "body", "translate": [{"time": 0, "y": 0}, {"time": 0.15, "y": 3}, {"time": 0.3, "y": 0},
                                               {"time": 0.45, "y": 3}, {"time": 0.6, "y": 0}]}]},
        ],
    }
    with open(os.path.join(folder, name + ".json"), "w") as f:
        json.dump(skeleton, f, indent=1)
        f.write("\n")
    return skeleton, canvas, packer


# ---- Shop previews ----------------------------------------------------------------

def setup_pose(skeleton, canvas, packer, skin, pixel, size):
    """The skeleton in its setup pose wearing `skin`, as a picture of `size` pixels: each
    region attachment at its bone's setup place, `pixel` skeleton units to a picture pixel,
    the root at the bottom middle. The setup poses here have no rotation or scale."""
    width, height = size
    out = Canvas(width, height)
    regions = {sprite["name"]: sprite for sprite in packer.sprites}
    bones = {bone["name"]: bone for bone in skeleton["bones"]}

    def place(name):
        bone = bones[name]
        x, y = bone.get("x", 0), bone.get("y", 0)
        if "parent" in bone:
            px, py = place(bone["parent"])
            x, y = x + px, y + py
        return x, y

    worn = {}
    for s in skeleton["skins"]:
        if s["name"] in ("default", skin):
            for a in s["attachments"]:
                worn[(a["slot"], a["name"])] = a
    for slot in skeleton["slots"]:
        a = worn.get((slot["name"], slot.get("attachment")))
        if not a or a.get("type", "region") != "region":
            continue
        region = regions[a.get("region", a["name"])]
        bx, by = place(slot["bone"])
        cx, cy = bx + a.get("x", 0), by + a.get("y", 0)
        w, h = a["width"] / pixel, a["height"] / pixel
        left, top = width / 2 + cx / pixel - w / 2, height - 2 - (cy / pixel + h / 2)
        tint = slot.get("color", [1, 1, 1, 1])
        for j in range(int(round(h))):
            for i in range(int(round(w))):
                sx = region["x"] + min(region["w"] - 1, int(i * region["w"] / w))
                sy = region["y"] + min(region["h"] - 1, int(j * region["h"] / h))
                r, g, b, al = canvas.pixels[sy * canvas.width + sx]
                if al == 0:
                    continue
                c = (int(r * tint[0]), int(g * tint[1]), int(b * tint[2]), al)
                out.put(int(round(left)) + i, int(round(top)) + j, c)
    return out


def previews(hero_parts, pet_parts):
    """One atlas picture per preview atlas, the previews side by side."""
    folder = os.path.join(HERE, "..", "Sprites", "Previews")
    os.makedirs(folder, exist_ok=True)
    cell = (40, 60)
    skin_atlases = [["Classic"], ["Ninja", "Pirate"], ["Robot"], ["Astronaut"], ["Chef"]]
    sheets = [("SkinPreview%d" % i, "SpriteAt_SkinPreview%d" % i,
               [("SkinPreview_" + name, hero_parts, name, 4) for name in names])
              for i, names in enumerate(skin_atlases)]
    sheets.append(("PetPreview", "SpriteAt_PetPreview",
                   [("PetPreview_" + name, pet_parts[name], "default", 3) for name in SHOP_PETS]))
    for stem, tag, entries in sheets:
        write_sheet(folder, stem, tag, entries, cell)


def write_sheet(folder, stem, tag, entries, cell):
    """One atlas of setup-pose pictures side by side, a cell each."""
    os.makedirs(folder, exist_ok=True)
    sheet = Canvas(cell[0] * len(entries), cell[1])
    sprites = []
    for k, (sprite, (skeleton, canvas, packer), skin, pixel) in enumerate(entries):
        picture = setup_pose(skeleton, canvas, packer, skin, pixel, cell)
        for j in range(cell[1]):
            for i in range(cell[0]):
                sheet.put(k * cell[0] + i, j, picture.pixels[j * cell[0] + i])
        sprites.append({"name": sprite, "x": k * cell[0], "y": 0, "w": cell[0], "h": cell[1]})
    write_png(os.path.join(folder, stem + ".png"), sheet.width, sheet.height, sheet.pixels)
    atlas = {"image": stem + ".png", "pixelsPerUnit": 25, "tag": tag, "sprites": sprites}
    with open(os.path.join(folder, stem + ".json"), "w") as f:
        json.dump(atlas, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    hero_parts = hero()
    giftbox()
    tutorial_hand()
    residents()
    pet_parts = {name: pet(name) for name in SHOP_PETS}
    previews(hero_parts, pet_parts)
