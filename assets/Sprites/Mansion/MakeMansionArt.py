#!/usr/bin/env python3
"""Draws the mansion's pixel art: the decor items (one atlas per decor room, tagged
"SpriteAt_Decor0" to "SpriteAt_Decor2", whose sprites are both the offer icons and the
placed items), the room backdrops, the roof and garden, the lock panel, the tutorial hand
and the intro's garden path. 20 pixels make one local unit of the scenery.

Run from anywhere: python3 assets/Sprites/Mansion/MakeMansionArt.py
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "art"))
import pixels  # noqa: E402
from pixels import CLEAR, rgb, write_png  # noqa: E402

PPU = 20
LINE = rgb("2a2430")


class Canvas(pixels.Canvas):
    def box(self, x, y, w, h, fill, line=LINE):
        self.outlined(x, y, w, h, fill, line)

    def disc(self, cx, cy, r, fill, line=LINE):
        for j in range(int(cy - r) - 1, int(cy + r) + 2):
            for i in range(int(cx - r) - 1, int(cx + r) + 2):
                d = ((i + 0.5 - cx) ** 2 + (j + 0.5 - cy) ** 2) ** 0.5
                if d <= r:
                    self.put(i, j, fill if d <= r - 1 else line)


def write_atlas(stem, canvas, sprites, tag=None):
    write_png(os.path.join(HERE, stem + ".png"), canvas.width, canvas.height, canvas.pixels)
    atlas = {"image": stem + ".png", "pixelsPerUnit": PPU}
    if tag:
        atlas["tag"] = tag
    atlas["sprites"] = sprites
    with open(os.path.join(HERE, stem + ".json"), "w") as f:
        json.dump(atlas, f, indent=1)
        f.write("\n")


# ---- Decor items, each drawn in a 24 x 24 cell --------------------------------------

def sofa(c, x, y):
    c.box(x + 2, y + 8, 20, 10, rgb("c0504d"))
    c.box(x + 1, y + 12, 5, 9, rgb("a8403d"))
    c.box(x + 18, y + 12, 5, 9, rgb("a8403d"))
    c.box(x + 5, y + 14, 14, 6, rgb("d9736f"))
    c.rect(x + 3, y + 21, 2, 2, LINE)
    c.rect(x + 19, y + 21, 2, 2, LINE)


def lamp(c, x, y):
    c.box(x + 6, y + 2, 12, 8, rgb("f2d36b"))
    c.rect(x + 11, y + 10, 2, 10, LINE)
    c.box(x + 7, y + 19, 10, 4, rgb("7b6a58"))


def rug(c, x, y):
    c.box(x + 1, y + 9, 22, 10, rgb("5b7fc7"))
    c.rect(x + 4, y + 12, 16, 4, rgb("f0c05a"))
    c.rect(x + 7, y + 13, 10, 2, rgb("c95b5b"))


def painting(c, x, y):
    c.box(x + 2, y + 3, 20, 16, rgb("b08a4a"))
    c.rect(x + 4, y + 5, 16, 12, rgb("9fd3ef"))
    c.rect(x + 4, y + 12, 16, 5, rgb("6cb56c"))
    c.disc(x + 16, y + 8, 2.2, rgb("ffe27a"), rgb("ffe27a"))


def plant(c, x, y):
    for cx, cy, r in ((12, 7, 5), (7, 10, 4), (17, 10, 4)):
        c.disc(x + cx, y + cy, r, rgb("4fa35a"))
    c.box(x + 7, y + 14, 10, 9, rgb("c7743c"))


def table(c, x, y):
    c.box(x + 1, y + 9, 22, 4, rgb("a0703c"))
    c.rect(x + 3, y + 13, 2, 10, LINE)
    c.rect(x + 19, y + 13, 2, 10, LINE)
    c.box(x + 9, y + 5, 6, 4, rgb("f4f4f4"))


def fridge(c, x, y):
    c.box(x + 5, y + 1, 14, 22, rgb("e8eef2"))
    c.rect(x + 6, y + 9, 12, 1, LINE)
    c.rect(x + 16, y + 4, 1, 4, LINE)
    c.rect(x + 16, y + 12, 1, 5, LINE)


def stove(c, x, y):
    c.box(x + 3, y + 6, 18, 17, rgb("5d6470"))
    c.rect(x + 6, y + 12, 12, 8, rgb("2b2f36"))
    for cx in (8, 16):
        c.disc(x + cx, y + 8, 1.8, rgb("e05a3a"), rgb("e05a3a"))


def bed(c, x, y):
    c.box(x + 1, y + 12, 22, 8, rgb("6f8fd6"))
    c.box(x + 1, y + 6, 4, 16, rgb("8a5a34"))
    c.box(x + 5, y + 9, 6, 4, rgb("f6f6f6"))
    c.rect(x + 20, y + 19, 2, 4, LINE)


def wardrobe(c, x, y):
    c.box(x + 4, y + 1, 16, 22, rgb("9a6a3e"))
    c.rect(x + 12, y + 2, 1, 20, LINE)
    c.rect(x + 10, y + 10, 1, 3, rgb("f0d070"))
    c.rect(x + 14, y + 10, 1, 3, rgb("f0d070"))


def mirror(c, x, y):
    for j in range(2, 20):
        for i in range(6, 18):
            dx, dy = (i + 0.5 - 12) / 6, (j + 0.5 - 11) / 9
            d = dx * dx + dy * dy
            if d <= 1:
                c.put(x + i, y + j, LINE if d > 0.8 else rgb("cfe8f5"))
    c.rect(x + 9, y + 6, 1, 5, rgb("ffffff"))
    c.box(x + 8, y + 20, 8, 3, rgb("b08a4a"))


def desk(c, x, y):
    c.box(x + 1, y + 10, 22, 4, rgb("7a5634"))
    c.box(x + 14, y + 14, 8, 9, rgb("8a6642"))
    c.rect(x + 3, y + 14, 2, 9, LINE)
    c.box(x + 4, y + 4, 8, 6, rgb("3a4150"))


ROOMS = [
    ("Decor0", "SpriteAt_Decor0", [("Sofa", sofa), ("Lamp", lamp), ("Rug", rug), ("Painting", painting),
                                   ("Plant", plant)]),
    ("Decor1", "SpriteAt_Decor1", [("Table", table), ("Fridge", fridge), ("Stove", stove)]),
    ("Decor2", "SpriteAt_Decor2", [("Bed", bed), ("Wardrobe", wardrobe), ("Mirror", mirror), ("Desk", desk)]),
]


def decor_atlases():
    for stem, tag, items in ROOMS:
        c = Canvas(24 * len(items), 24)
        sprites = []
        for i, (name, draw) in enumerate(items):
            draw(c, 24 * i, 0)
            sprites.append({"name": "DecorIcon_" + name, "x": 24 * i, "y": 0, "w": 24, "h": 24})
        write_atlas(stem, c, sprites, tag)


# ---- Scenery -----------------------------------------------------------------------

ROOM_W, ROOM_H = 76, 68
WALLS = {
    "LivingRoom": ("f3d9a4", "e6c68a"),
    "GuestRoom": ("cfe3c4", "b9d3ab"),
    "Kitchen": ("f6f0dc", "e0d8bc"),
    "Bedroom": ("d9d0f0", "c4b8e6"),
    "Attic": ("e9cfc0", "d8b8a4"),
    "Studio": ("c8e0ec", "aecfe0"),
}


def room(c, x, y, wall, stripe):
    c.rect(x, y, ROOM_W, ROOM_H, rgb(wall))
    for i in range(x + 4, x + ROOM_W, 10):
        c.rect(i, y, 3, ROOM_H - 14, rgb(stripe))
    c.rect(x, y + ROOM_H - 14, ROOM_W, 14, rgb("b98a5a"))
    for i in range(x, x + ROOM_W, 12):
        c.rect(i, y + ROOM_H - 14, 1, 14, rgb("a0764a"))
    c.rect(x, y + ROOM_H - 15, ROOM_W, 1, LINE)
    # The window.
    c.box(x + 26, y + 10, 24, 20, rgb("a8d8f0"))
    c.rect(x + 37, y + 11, 2, 18, LINE)
    c.rect(x + 27, y + 19, 22, 2, LINE)


def scenery():
    names = list(WALLS)
    c = Canvas(ROOM_W * len(names), ROOM_H * 2 + 60)
    sprites = []
    for i, name in enumerate(names):
        room(c, ROOM_W * i, 0, *WALLS[name])
        sprites.append({"name": "Room_" + name, "x": ROOM_W * i, "y": 0, "w": ROOM_W, "h": ROOM_H})
    # The lock panel: a dark veil with a padlock.
    y = ROOM_H
    c.rect(0, y, ROOM_W, ROOM_H, rgb("101420", 190))
    c.box(30, y + 30, 16, 14, rgb("f0c040"))
    for i in range(32, 44):
        for j in range(y + 20, y + 31):
            d = ((i + 0.5 - 38) ** 2 + (j + 0.5 - (y + 30)) ** 2) ** 0.5
            if 4 <= d <= 6 and j < y + 30:
                c.put(i, j, LINE)
    sprites.append({"name": "LockPanel", "x": 0, "y": y, "w": ROOM_W, "h": ROOM_H})
    # The roof, drawn as a strip that is scaled across the whole mansion.
    rx = ROOM_W
    for j in range(30):
        half = 6 + j * 2
        for i in range(38 - half, 38 + half):
            c.put(rx + 38 + (i - 38), y + j, rgb("b5493f") if j < 29 else LINE)
    for j in range(0, 30, 5):
        c.rect(rx, y + j, ROOM_W, 1, rgb("9c3b33"))
    sprites.append({"name": "Roof", "x": rx, "y": y, "w": ROOM_W, "h": 30})
    # The walls' edge, the garden, the sky-lit hedge.
    c.rect(rx * 2, y, ROOM_W, ROOM_H, rgb("d8cbb8"))
    c.rect(rx * 2, y, 3, ROOM_H, LINE)
    sprites.append({"name": "Wall", "x": rx * 2, "y": y, "w": ROOM_W, "h": ROOM_H})
    c.rect(rx * 3, y, ROOM_W, 20, rgb("6cbf5a"))
    c.rect(rx * 3, y, ROOM_W, 2, rgb("4f9a44"))
    sprites.append({"name": "Grass", "x": rx * 3, "y": y, "w": ROOM_W, "h": 20})
    for cx in range(8, ROOM_W, 16):
        c.disc(rx * 4 + cx, y + 12, 9, rgb("3f8f45"), rgb("2f6f35"))
    sprites.append({"name": "Hedge", "x": rx * 4, "y": y, "w": ROOM_W, "h": 22})
    # The garden path of the intro, and a gate.
    c.rect(rx * 5, y, ROOM_W, ROOM_H, rgb("d9c7a0"))
    for j in range(y + 4, y + ROOM_H, 9):
        for i in range(rx * 5 + (j % 2) * 6, rx * 6, 14):
            c.box(i, j, 10, 6, rgb("c4b088"), rgb("b09c74"))
    sprites.append({"name": "GardenPath", "x": rx * 5, "y": y, "w": ROOM_W, "h": ROOM_H})
    # The pointing hand of the tutorial.
    hy = y + ROOM_H
    c.box(8, hy + 2, 8, 22, rgb("ffd9b8"))
    c.box(4, hy + 16, 18, 20, rgb("ffd9b8"))
    for k in range(3):
        c.rect(6 + k * 5, hy + 16, 1, 6, LINE)
    c.rect(4, hy + 36, 18, 8, rgb("4a78c8"))
    sprites.append({"name": "Hand", "x": 0, "y": hy, "w": 26, "h": 46})
    write_atlas("Scenery", c, sprites)


if __name__ == "__main__":
    decor_atlases()
    scenery()
