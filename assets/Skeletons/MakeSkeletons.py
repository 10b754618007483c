#!/usr/bin/env python3
"""Writes the shipped skeletons and their atlases: Hero (six skins), GiftBox, TutorialHand and
the pets (Cat, Dog, Parrot), and the shop's preview pictures drawn from them: the hero in each
skin and each pet, in their setup pose, in the atlases "SpriteAt_SkinPreview0" to "4" and
"SpriteAt_PetPreview" under Sprites/Previews.

Run from anywhere: python3 assets/Skeletons/MakeSkeletons.py
The pictures are tiny pixel art drawn here; the skeleton files are written from the
tables below so that regions, attachments and skins stay in step.
"""
import json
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

# The hint hand shows a level's solving drags. The hint puts it on the layout point "root",
# so every stroke is the recorded solution's drag, taken from screen pixels to the world
# (the camera framed 7.2 units wide on "CameraHome", 100 pixels a unit) and then made
# relative to "root".
ROOT = os.path.join(HERE, "..", "..")
SOLUTIONS = os.path.join(ROOT, "tests", "e2e", "solutions")
LAYOUTS = os.path.join(HERE, "..", "Layouts")
TUTORIAL_LEVELS = range(1, 7)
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


def solving_drags(level):
    """The drags of the recorded solution, in order, as ((x, y), (x, y)) screen pixels.
    A touch that ends where it began is a tap (the level-complete screen's buttons)."""
    with open(os.path.join(SOLUTIONS, "Level%d.json" % level)) as f:
        events = json.load(f)["events"]
    drags, down = [], None
    for e in events:
        if e["phase"] == "down":
            down = (e["x"], e["y"])
        elif e["phase"] == "up" and down is not None:
            if (e["x"], e["y"]) != down:
                drags.append((down, (e["x"], e["y"])))
            down = None
    if not drags:
        raise SystemExit("the solution of Level%d has no drag" % level)
    return drags


def hand_strokes(level):
    """Each solving drag in file units, relative to the layout's "root"."""
    home = layout_point(level, "CameraHome")
    root = layout_point(level, "root")

    def local(pixel):
        x = (pixel[0] - REFERENCE_SIZE[0] / 2) / PIXELS_PER_UNIT + home[0] - root[0]
        y = (pixel[1] - REFERENCE_SIZE[1] / 2) / PIXELS_PER_UNIT + home[1] - root[1]
        return (round(x * 100, 1), round(y * 100, 1))

    return [(local(a), local(b)) for a, b in solving_drags(level)]


def tutorial_animation(name, strokes):
    ease = [0.42, 0, 0.58, 1]
    translate, scale, color = [], [], []
    for i, ((x0, y0), (x1, y1)) in enumerate(strokes):
        t = i * STROKE

        def at(s):
            return round(t + s, 3)

        translate += [{"time": at(0), "x": x0, "y": y0}, {"time": at(PRESSED), "x": x0, "y": y0, "curve": ease},
                      {"time": at(MOVE_END), "x": x1, "y": y1, "curve": "stepped"}]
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
PETS = {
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
    spec = PETS[name]
    canvas = Canvas(48, 32)
    packer = Packer(canvas, 16)
    bones = [{"name": "root"}]
    slots, attachments = [], []
    for region, w, h, fill, trim, mark, parent, (bx, by), ay in spec["parts"]:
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
                   [("PetPreview_" + name, pet_parts[name], "default", 3) for name in PETS]))
    for stem, tag, entries in sheets:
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
    pet_parts = {name: pet(name) for name in PETS}
    previews(hero_parts, pet_parts)
