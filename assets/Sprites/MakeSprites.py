#!/usr/bin/env python3
"""Writes the sprites the actor sheet names: props, the mom, the backgrounds of the room and
of the six levels, and the plain box of mock actors. Each sprite is a small PNG with a
one-sprite atlas beside it that sets its pixels per unit, so a small prop is about one world
unit across and a level background exactly fills the level camera (7.2 x 12.8 units).

Run from anywhere: python3 assets/Sprites/MakeSprites.py
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "art"))
import pixels  # noqa: E402
from pixels import CLEAR, rgb, write_png  # noqa: E402


OUTLINE = rgb("202028")


class Canvas(pixels.Canvas):
    def outlined(self, x, y, w, h, fill, line=OUTLINE):
        super().outlined(x, y, w, h, fill, line)

    def disc(self, cx, cy, r, fill, line=OUTLINE):
        for j in range(self.height):
            for i in range(self.width):
                d = math.hypot(i + 0.5 - cx, j + 0.5 - cy)
                if d <= r:
                    self.put(i, j, fill if d <= r - 1 else line)

    def ellipse(self, cx, cy, rx, ry, fill, line=None):
        """A filled ellipse; with `line`, its outermost pixel ring in that colour."""
        for j in range(self.height):
            for i in range(self.width):
                d = math.hypot((i + 0.5 - cx) / rx, (j + 0.5 - cy) / ry)
                if d <= 1:
                    edge = line is not None and d > 1 - 1.2 / min(rx, ry)
                    self.put(i, j, line if edge else fill)

    def poly(self, points, fill):
        """A filled polygon (even-odd rule at pixel centres)."""
        for j in range(self.height):
            y = j + 0.5
            for i in range(self.width):
                x = i + 0.5
                inside = False
                for k in range(len(points)):
                    (x1, y1), (x2, y2) = points[k], points[k - 1]
                    if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                        inside = not inside
                if inside:
                    self.put(i, j, fill)

    def vgradient(self, x, y, w, h, top, bottom):
        for j in range(h):
            t = j / max(h - 1, 1)
            c = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
            self.rect(x, y + j, w, 1, c)


def save(relative, canvas, pixels_per_unit, pivot=(0.5, 0.5)):
    folder, stem = os.path.split(relative)
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    write_png(os.path.join(HERE, folder, stem + ".png"), canvas.width, canvas.height, canvas.pixels)
    atlas = {
        "image": stem + ".png",
        "pixelsPerUnit": pixels_per_unit,
        "sprites": [{"name": stem, "x": 0, "y": 0, "w": canvas.width, "h": canvas.height,
                     "pivotX": pivot[0], "pivotY": pivot[1]}],
    }
    with open(os.path.join(HERE, folder, stem + ".json"), "w") as f:
        json.dump(atlas, f, indent=1)
        f.write("\n")


def prop(draw):
    c = Canvas(32, 32)
    draw(c)
    return c


PROPS = {
    "Box": lambda c: (c.outlined(4, 6, 24, 22, rgb("c08a4a")), c.rect(5, 16, 22, 2, rgb("8a5a2a"))),
    "Key": lambda c: (c.disc(10, 16, 6, rgb("e8c547")), c.outlined(15, 14, 14, 4, rgb("e8c547")),
                      c.rect(24, 18, 3, 5, OUTLINE)),
    "Door": lambda c: (c.outlined(7, 2, 18, 29, rgb("8a5a2a")), c.disc(20, 17, 2, rgb("e8c547"))),
    "Apple": lambda c: (c.disc(16, 18, 11, rgb("d8343c")), c.rect(15, 3, 2, 6, rgb("6b4423")),
                        c.rect(18, 4, 5, 3, rgb("3fa34d"))),
    "Ball": lambda c: (c.disc(16, 16, 13, rgb("3d7dd8")), c.rect(4, 15, 24, 2, rgb("ffffff"))),
    "Cake": lambda c: (c.outlined(4, 14, 24, 15, rgb("f4c6d6")), c.rect(5, 20, 22, 2, rgb("ffffff")),
                       c.rect(15, 7, 2, 7, rgb("f4f4f4")), c.rect(15, 4, 2, 3, rgb("ff8c1a"))),
    "Phone": lambda c: (c.outlined(9, 3, 14, 26, rgb("303038")), c.rect(11, 6, 10, 18, rgb("7fb8e8"))),
    "Lamp": lambda c: (c.outlined(8, 4, 16, 10, rgb("f4e27a")), c.rect(15, 14, 2, 12, OUTLINE),
                       c.outlined(9, 26, 14, 4, rgb("59626e"))),
    "Star": lambda c: [c.rect(16 - w, y, 2 * w, 1, rgb("e8c547"))
                       for y, w in enumerate([1, 1, 2, 2, 3, 4, 12, 12, 11, 9, 8, 7, 7, 8, 8, 9, 10, 5, 3, 1], start=6)],
    "Rock": lambda c: (c.disc(16, 20, 11, rgb("8a8f98")), c.rect(3, 27, 26, 4, CLEAR)),
    "Bottle": lambda c: (c.outlined(10, 12, 12, 18, rgb("3fa34d")), c.outlined(13, 3, 6, 10, rgb("3fa34d"))),
    "Cup": lambda c: (c.outlined(7, 10, 16, 18, rgb("f4f4f4")), c.outlined(22, 14, 6, 8, rgb("f4f4f4"))),
    "Coin": lambda c: (c.disc(16, 16, 12, rgb("e8c547")), c.rect(15, 9, 2, 14, rgb("c89a27"))),
    "Bucket": lambda c: (c.outlined(6, 10, 20, 19, rgb("7d8896")), c.rect(8, 4, 16, 2, OUTLINE)),
}


def mom():
    c = Canvas(32, 64)
    c.disc(16, 12, 9, rgb("f1c27d"))
    c.rect(8, 3, 16, 5, rgb("6b4423"))
    c.outlined(8, 22, 16, 26, rgb("c8447c"))
    c.outlined(9, 48, 6, 15, rgb("2b2f4a"))
    c.outlined(17, 48, 6, 15, rgb("2b2f4a"))
    return c


def room():
    c = Canvas(72, 128)
    c.rect(0, 0, 72, 88, rgb("e9dcc4"))
    for x in range(0, 72, 12):
        c.rect(x, 0, 1, 88, rgb("dccdb1"))
    c.rect(0, 88, 72, 40, rgb("a77b52"))
    c.rect(0, 88, 72, 2, rgb("6b4423"))
    c.outlined(22, 20, 28, 30, rgb("9fd3f0"), rgb("f4f4f4"))
    c.rect(35, 20, 2, 30, rgb("f4f4f4"))
    return c


def mock():
    c = Canvas(32, 32)
    c.rect(0, 0, 32, 32, (255, 255, 255, 255))
    return c


# ---- Level art --------------------------------------------------------------------
# Backgrounds are 72 x 128 pixels at 10 per unit: the 7.2 x 12.8 units the level camera shows.
# The ground every level stands on is world y -3.5, which is pixel row 99.
GROUND = 99
SKY_DAY = (rgb("8fd0f5"), rgb("d9f1fb"))
NIGHT = (rgb("0f1633"), rgb("2a2f5c"))


def porch():
    c = Canvas(72, 128)
    c.vgradient(0, 0, 72, 24, *SKY_DAY)
    c.disc(62, 9, 5, rgb("fff1a8"), rgb("f6d75a"))
    # The house wall: siding boards under a roof edge.
    c.rect(0, 20, 72, GROUND - 20, rgb("e9d3a9"))
    for y in range(26, GROUND, 5):
        c.rect(0, y, 72, 1, rgb("d3b985"))
    c.rect(0, 18, 72, 4, rgb("8a3b32"))
    c.rect(0, 22, 72, 1, rgb("5e2620"))
    # A window with a flower box, left of the door.
    c.outlined(6, 48, 20, 18, rgb("9fd3f0"), rgb("f4f4f4"))
    c.rect(15, 48, 2, 18, rgb("f4f4f4"))
    c.rect(6, 56, 20, 2, rgb("f4f4f4"))
    c.outlined(5, 66, 22, 4, rgb("8a5a2a"))
    for x in range(7, 26, 4):
        c.disc(x + 1, 65, 2, rgb("e84a7a"), rgb("a0304f"))
    # The doorway the door closes: warm light inside, a frame around it.
    c.rect(36, 70, 20, GROUND - 70, rgb("5b4636"))
    c.rect(38, 72, 16, GROUND - 72, rgb("f6d98a"))
    c.rect(38, 90, 16, GROUND - 90, rgb("e7b868"))
    c.rect(41, 76, 5, 8, rgb("fff4c8"))
    # A lamp beside the door.
    c.outlined(58, 72, 5, 7, rgb("f4e27a"))
    c.rect(60, 69, 1, 3, OUTLINE)
    # Porch boards, a step and the lawn.
    c.rect(0, GROUND, 72, 6, rgb("a77b52"))
    for x in range(0, 72, 9):
        c.rect(x, GROUND, 1, 6, rgb("7b5634"))
    c.rect(0, GROUND, 72, 1, rgb("6b4423"))
    c.rect(0, GROUND + 6, 72, 128 - GROUND - 6, rgb("6cbf4e"))
    for x in range(2, 72, 5):
        c.rect(x, GROUND + 8 + (x * 7) % 15, 1, 2, rgb("4f9a37"))
    return c


def campsite():
    c = Canvas(72, 128)
    c.vgradient(0, 0, 72, GROUND, *NIGHT)
    for x, y in ((5, 8), (17, 22), (30, 6), (44, 17), (58, 9), (66, 30), (9, 40), (39, 35), (52, 48), (24, 52)):
        c.put(x, y, rgb("fff6c8"))
    c.disc(60, 16, 6, rgb("f4f0d8"), rgb("d9d3b0"))
    c.disc(63, 14, 5, NIGHT[0], NIGHT[0])
    # Pine trees against the sky.
    for base, h in ((4, 40), (18, 30), (62, 44), (70, 28)):
        c.poly([(base - 9, GROUND - 6), (base + 9, GROUND - 6), (base, GROUND - 6 - h)], rgb("16302a"))
        c.rect(base - 1, GROUND - 7, 3, 7, rgb("2b1d14"))
    # The tent on the left.
    c.poly([(6, GROUND), (30, GROUND), (18, GROUND - 22)], rgb("e8823a"))
    c.poly([(15, GROUND), (21, GROUND), (18, GROUND - 10)], rgb("5a2c12"))
    c.rect(0, GROUND, 72, 128 - GROUND, rgb("2f5a2a"))
    c.rect(0, GROUND, 72, 1, rgb("1e3d1b"))
    for x in range(1, 72, 6):
        c.rect(x, GROUND + 5 + (x * 5) % 17, 2, 1, rgb("3f7436"))
    return c


def study():
    c = Canvas(72, 128)
    c.rect(0, 0, 72, GROUND, rgb("b9c7d9"))
    for x in range(0, 72, 8):
        c.rect(x, 0, 1, GROUND, rgb("a9b8cc"))
    c.rect(0, GROUND - 6, 72, 6, rgb("8a6a4a"))
    # A bookshelf, a picture and a door frame.
    c.outlined(4, 44, 22, 49, rgb("8a5a2a"))
    for i, y in enumerate(range(48, 92, 11)):
        for k in range(6):
            c.rect(6 + k * 3, y, 2, 8, rgb(("d8343c", "3d7dd8", "3fa34d", "e8c547")[(i + k) % 4]))
        c.rect(5, y + 8, 20, 1, rgb("5e3b1c"))
    c.outlined(34, 28, 16, 12, rgb("f4e27a"), rgb("8a5a2a"))
    c.poly([(36, 38), (41, 31), (45, 38)], rgb("3fa34d"))
    c.outlined(56, 50, 14, GROUND - 50, rgb("c8a070"), rgb("6b4423"))
    c.disc(67, 76, 1, rgb("e8c547"), rgb("e8c547"))
    c.rect(0, GROUND, 72, 128 - GROUND, rgb("9a6b45"))
    for y in range(GROUND + 4, 128, 6):
        c.rect(0, y, 72, 1, rgb("7b5634"))
    c.outlined(24, GROUND + 8, 26, 10, rgb("c8447c"), rgb("8a2c55"))
    return c


def orchard():
    c = Canvas(72, 128)
    c.vgradient(0, 0, 72, GROUND, *SKY_DAY)
    c.disc(10, 12, 6, rgb("fff1a8"), rgb("f6d75a"))
    for cx, cy, r in ((20, 40, 7), (26, 38, 6), (54, 26, 5), (59, 27, 6)):
        c.disc(cx, cy, r, rgb("ffffff"), rgb("ffffff"))
    c.ellipse(14, GROUND + 4, 30, 22, rgb("8ccf6a"))
    c.ellipse(60, GROUND + 6, 30, 18, rgb("7cc35c"))
    # A fence behind the lawn.
    for x in range(0, 72, 6):
        c.rect(x, GROUND - 10, 2, 10, rgb("f4f4f4"))
    c.rect(0, GROUND - 7, 72, 1, rgb("f4f4f4"))
    c.rect(0, GROUND, 72, 128 - GROUND, rgb("6cbf4e"))
    c.rect(0, GROUND, 72, 1, rgb("4f9a37"))
    for x in range(3, 72, 7):
        c.rect(x, GROUND + 6 + (x * 3) % 19, 1, 2, rgb("4f9a37"))
    return c


def bedroom():
    c = Canvas(72, 128)
    c.rect(0, 0, 72, GROUND, rgb("c9b7e0"))
    for y in range(4, GROUND, 10):
        for x in range((y // 10 % 2) * 5, 72, 10):
            c.put(x, y, rgb("b3a0cf"))
    # The window the curtain covers: morning sky behind it.
    c.outlined(8, 32, 26, 30, rgb("ffe39a"), rgb("f4f4f4"))
    c.disc(21, 52, 6, rgb("fff6c8"), rgb("ffd35a"))
    c.rect(20, 32, 2, 30, rgb("f4f4f4"))
    c.rect(8, 46, 26, 2, rgb("f4f4f4"))
    c.rect(5, 30, 32, 2, rgb("6b4423"))
    # A shelf with a plant on the right.
    c.outlined(50, 40, 16, 3, rgb("8a5a2a"))
    c.outlined(55, 34, 6, 6, rgb("c0703a"))
    c.disc(58, 31, 4, rgb("3fa34d"), rgb("2c7a37"))
    c.rect(0, GROUND, 72, 128 - GROUND, rgb("b98a5a"))
    for y in range(GROUND + 5, 128, 7):
        c.rect(0, y, 72, 1, rgb("9a6b45"))
    return c


def street():
    c = Canvas(72, 128)
    c.vgradient(0, 0, 72, 30, *SKY_DAY)
    # A brick wall behind the pavement.
    c.rect(0, 30, 72, GROUND - 30, rgb("b8614a"))
    for row, y in enumerate(range(30, GROUND, 4)):
        c.rect(0, y, 72, 1, rgb("8e4534"))
        for x in range((row % 2) * 4, 72, 8):
            c.rect(x, y, 1, 4, rgb("8e4534"))
    c.outlined(4, 44, 18, 12, rgb("f4f4f4"), rgb("59626e"))
    c.rect(7, 48, 12, 2, rgb("3d7dd8"))
    c.rect(7, 51, 8, 2, rgb("d8343c"))
    c.rect(0, GROUND, 72, 8, rgb("a9b4c2"))
    for x in range(0, 72, 12):
        c.rect(x, GROUND, 1, 8, rgb("7d8896"))
    c.rect(0, GROUND + 8, 72, 128 - GROUND - 8, rgb("4a4f58"))
    for x in range(4, 72, 16):
        c.rect(x, GROUND + 18, 8, 2, rgb("e8e8e8"))
    return c


# Level props: (canvas, pixels per unit).
def door():
    c = Canvas(32, 52)
    c.outlined(0, 0, 32, 52, rgb("a0522d"))
    for x, y, w, h in ((4, 4, 10, 18), (18, 4, 10, 18), (4, 28, 10, 20), (18, 28, 10, 20)):
        c.outlined(x, y, w, h, rgb("b8683b"), rgb("7a3b1d"))
    c.disc(26, 25, 2.5, rgb("e8c547"))
    # The keyhole under the knob.
    c.disc(26, 31, 1.6, OUTLINE, OUTLINE)
    c.rect(25, 31, 2, 4, OUTLINE)
    return c


def mat():
    c = Canvas(40, 12)
    c.outlined(0, 0, 40, 12, rgb("8a6a3a"))
    for x in range(2, 38, 3):
        c.rect(x, 2, 1, 8, rgb("6b4f28"))
    c.rect(6, 5, 28, 2, rgb("c89a50"))
    return c


def glow():
    c = Canvas(16, 16)
    for j in range(16):
        for i in range(16):
            d = math.hypot(i + 0.5 - 8, j + 0.5 - 8)
            if 4 <= d <= 7.5:
                c.put(i, j, rgb("8cff8c", int(230 * (1 - abs(d - 5.8) / 1.8))))
    return c


def fire():
    c = Canvas(24, 28)
    c.rect(2, 22, 20, 3, rgb("6b4423"))
    c.rect(5, 25, 14, 3, rgb("4a2e17"))
    c.poly([(3, 23), (21, 23), (17, 8), (13, 13), (12, 1), (9, 11), (6, 7)], rgb("f08c1a"))
    c.poly([(7, 23), (17, 23), (15, 13), (12, 16), (11, 8), (9, 15)], rgb("ffd23a"))
    c.poly([(10, 23), (14, 23), (12, 17)], rgb("fff4c8"))
    return c


def cloud():
    c = Canvas(40, 20)
    for cx, cy, r in ((10, 12, 7), (20, 9, 9), (30, 12, 7)):
        c.disc(cx, cy, r, rgb("9aa6b8"), rgb("6b7688"))
    for cx, cy, r in ((10, 12, 6), (20, 9, 8), (30, 12, 6)):
        c.disc(cx, cy, r, rgb("c3ccd9"), rgb("c3ccd9"))
    c.rect(4, 12, 32, 6, rgb("c3ccd9"))
    c.rect(4, 18, 32, 1, rgb("6b7688"))
    return c


def rain():
    c = Canvas(28, 64)
    for k in range(40):
        x = (k * 11) % 26 + 1
        y = (k * 17) % 60
        c.rect(x, y, 1, 3, rgb("7fb8e8", 220))
    return c


def oilcan():
    c = Canvas(24, 28)
    c.outlined(4, 8, 16, 19, rgb("2d6b45"))
    c.rect(5, 14, 14, 7, rgb("e8c547"))
    c.rect(9, 16, 6, 3, OUTLINE)
    c.outlined(7, 4, 5, 5, rgb("59626e"))
    c.poly([(12, 5), (23, 0), (23, 2), (13, 8)], rgb("59626e"))
    c.outlined(15, 2, 7, 3, rgb("2d6b45"))
    return c


def smoke():
    c = Canvas(24, 32)
    for cx, cy, r, a in ((12, 26, 5, 150), (9, 18, 6, 120), (14, 10, 6, 90), (11, 4, 4, 60)):
        c.disc(cx, cy, r, rgb("b8bcc4", a), rgb("b8bcc4", a))
    return c


def dark():
    c = Canvas(72, 128)
    c.rect(0, 0, 72, 128, rgb("05060d", 238))
    return c


def switch():
    c = Canvas(12, 16)
    c.outlined(0, 0, 12, 16, rgb("f4f4f4"), rgb("8890a0"))
    c.outlined(4, 3, 4, 10, rgb("d8d8e0"), rgb("59626e"))
    c.rect(5, 4, 2, 4, rgb("ffffff"))
    return c


def tree():
    c = Canvas(40, 60)
    c.outlined(16, 30, 8, 30, rgb("7a4a24"))
    c.rect(18, 34, 1, 20, rgb("5e3515"))
    c.poly([(20, 40), (10, 30), (12, 28), (20, 36)], rgb("7a4a24"))
    for cx, cy, r in ((20, 14, 13), (9, 22, 9), (31, 22, 9), (14, 8, 8), (27, 8, 8)):
        c.disc(cx, cy, r, rgb("3fa34d"), rgb("2c7a37"))
    for cx, cy, r in ((20, 14, 12), (9, 22, 8), (31, 22, 8), (14, 8, 7), (27, 8, 7)):
        c.disc(cx, cy, r, rgb("4cb85a"), rgb("4cb85a"))
    for x, y in ((8, 18), (28, 12), (16, 24), (31, 26), (12, 10)):
        c.rect(x, y, 2, 2, rgb("7fd47f"))
    return c


def basket():
    c = Canvas(28, 18)
    c.poly([(0, 5), (28, 5), (24, 18), (4, 18)], rgb("c08a4a"))
    for y in range(7, 18, 3):
        c.rect(2, y, 24, 1, rgb("8a5a2a"))
    for x in range(4, 26, 4):
        c.rect(x, 6, 1, 12, rgb("9a6a35"))
    c.outlined(0, 3, 28, 3, rgb("a0703a"))
    return c


def bed():
    c = Canvas(40, 16)
    c.outlined(0, 0, 4, 16, rgb("8a5a2a"))
    c.outlined(36, 4, 4, 12, rgb("8a5a2a"))
    c.outlined(3, 6, 34, 6, rgb("f4f4f4"), rgb("a9b4c2"))
    c.outlined(4, 4, 9, 4, rgb("ffffff"), rgb("a9b4c2"))
    c.outlined(12, 5, 25, 6, rgb("3d7dd8"), rgb("2b5ea8"))
    c.rect(3, 12, 34, 2, rgb("8a5a2a"))
    return c


def curtain():
    c = Canvas(26, 34)
    c.rect(0, 0, 26, 2, rgb("6b4423"))
    c.rect(0, 2, 26, 32, rgb("2b4a8a"))
    for x in range(2, 26, 4):
        c.rect(x, 2, 1, 32, rgb("1c3366"))
    c.rect(0, 31, 26, 3, rgb("e8c547"))
    return c


def sunbeam():
    c = Canvas(30, 60)
    for j in range(60):
        half = 4 + j * 11 // 60
        for i in range(15 - half, 15 + half):
            c.put(i, j, rgb("fff2a0", int(120 * (1 - j / 70))))
    return c


def clock():
    c = Canvas(20, 20)
    c.disc(5, 4, 3.5, rgb("e8c547"))
    c.disc(15, 4, 3.5, rgb("e8c547"))
    c.disc(10, 11, 8, rgb("d8343c"))
    c.disc(10, 11, 6, rgb("fafafa"), rgb("fafafa"))
    c.rect(10, 6, 1, 5, OUTLINE)
    c.rect(10, 11, 4, 1, OUTLINE)
    c.rect(4, 18, 2, 2, OUTLINE)
    c.rect(14, 18, 2, 2, OUTLINE)
    return c


def zzz():
    c = Canvas(16, 16)
    for x, y, s in ((1, 9, 5), (7, 4, 4), (11, 0, 3)):
        c.rect(x, y, s, 1, rgb("f4f4f4"))
        for k in range(s):
            c.put(x + s - 1 - k, y + k, rgb("f4f4f4"))
        c.rect(x, y + s - 1, s, 1, rgb("f4f4f4"))
    return c


def machine():
    c = Canvas(30, 50)
    c.outlined(0, 0, 30, 50, rgb("d8343c"))
    c.outlined(3, 3, 17, 30, rgb("bfe6ff"), rgb("59626e"))
    for row, y in enumerate(range(5, 30, 8)):
        for k in range(3):
            c.outlined(5 + k * 5, y, 4, 6, rgb(("3d7dd8", "e8c547", "3fa34d", "f08c1a")[(row + k) % 4]))
        c.rect(4, y + 6, 15, 1, rgb("59626e"))
    # Coin slot, buttons, the tray and the coin return cup.
    c.outlined(22, 10, 5, 8, rgb("303038"), rgb("a9b4c2"))
    c.rect(24, 11, 1, 6, rgb("e8c547"))
    c.outlined(22, 20, 5, 3, rgb("f4f4f4"))
    c.outlined(22, 24, 5, 3, rgb("f4f4f4"))
    c.outlined(4, 37, 18, 8, rgb("303038"), rgb("a9b4c2"))
    c.outlined(23, 38, 5, 5, rgb("303038"), rgb("a9b4c2"))
    c.rect(0, 47, 30, 3, rgb("8a1f25"))
    return c


def lever():
    c = Canvas(10, 10)
    c.disc(5, 5, 4.5, rgb("e8c547"))
    c.rect(3, 3, 2, 2, rgb("fff4c8"))
    return c


def can():
    c = Canvas(12, 20)
    c.outlined(1, 1, 10, 18, rgb("3d7dd8"))
    c.rect(2, 1, 8, 2, rgb("d8d8e0"))
    c.rect(2, 7, 8, 5, rgb("f4f4f4"))
    c.rect(4, 8, 4, 3, rgb("d8343c"))
    return c


LEVEL_PROPS = {
    "FrontDoor": (door, 20), "Mat": (mat, 20), "Glow": (glow, 20), "Fire": (fire, 20), "Cloud": (cloud, 20),
    "Rain": (rain, 20), "OilCan": (oilcan, 24), "Smoke": (smoke, 20), "Dark": (dark, 10), "Switch": (switch, 20),
    "Tree": (tree, 10), "Basket": (basket, 20), "Bed": (bed, 10), "Curtain": (curtain, 10),
    "Sunbeam": (sunbeam, 10), "Clock": (clock, 20), "Zzz": (zzz, 20), "Machine": (machine, 10),
    "Lever": (lever, 20), "Can": (can, 20),
}

LEVEL_BACKGROUNDS = {
    "Porch": porch, "Campsite": campsite, "Study": study, "Orchard": orchard, "Bedroom": bedroom,
    "Street": street,
}


# ---- Art of the puzzle-mechanic levels (7 to 18) ---------------------------------------
def kitchen():
    c = Canvas(72, 128)
    c.rect(0, 0, 72, GROUND, rgb("f2e6c9"))
    for y in range(0, GROUND, 6):
        for x in range((y // 6 % 2) * 3, 72, 6):
            c.rect(x, y, 1, 1, rgb("e6d6b0"))
    # A window over the counter, and the high shelf on the right.
    c.outlined(6, 30, 22, 18, rgb("9fd3f0"), rgb("f4f4f4"))
    c.rect(16, 30, 2, 18, rgb("f4f4f4"))
    c.outlined(2, 66, 30, 8, rgb("d0d5dc"), rgb("8890a0"))
    c.outlined(3, 74, 28, GROUND - 74, rgb("a0703a"), rgb("6b4423"))
    c.rect(16, 76, 1, GROUND - 78, rgb("6b4423"))
    c.outlined(44, 44, 28, 4, rgb("a0703a"), rgb("6b4423"))
    c.rect(48, 48, 2, 5, rgb("6b4423"))
    c.rect(66, 48, 2, 5, rgb("6b4423"))
    c.rect(0, GROUND, 72, 128 - GROUND, rgb("d9c29a"))
    for x in range(0, 72, 8):
        c.rect(x, GROUND, 1, 128 - GROUND, rgb("c2a878"))
    c.rect(0, GROUND, 72, 1, rgb("8a6a4a"))
    return c


def living_room():
    c = Canvas(72, 128)
    c.rect(0, 0, 72, GROUND, rgb("cfe3d0"))
    for x in range(3, 72, 9):
        c.rect(x, 0, 2, GROUND, rgb("bfd6c0"))
    # The television on its cabinet, a lamp, and the sofa on the left.
    c.outlined(40, 46, 28, 20, rgb("303038"), rgb("1a1a20"))
    c.rect(43, 49, 22, 14, rgb("4a5060"))
    c.outlined(42, 66, 24, 8, rgb("8a5a2a"))
    c.rect(44, 74, 3, GROUND - 74, rgb("6b4423"))
    c.rect(61, 74, 3, GROUND - 74, rgb("6b4423"))
    c.outlined(4, 70, 32, 12, rgb("c8447c"), rgb("8a2c55"))
    c.outlined(2, 78, 36, 14, rgb("d8548c"), rgb("8a2c55"))
    c.rect(4, 92, 3, GROUND - 92, rgb("5e3b1c"))
    c.rect(33, 92, 3, GROUND - 92, rgb("5e3b1c"))
    c.rect(0, GROUND, 72, 128 - GROUND, rgb("b98a5a"))
    for y in range(GROUND + 5, 128, 7):
        c.rect(0, y, 72, 1, rgb("9a6b45"))
    return c


def bathroom():
    c = Canvas(72, 128)
    c.rect(0, 0, 72, GROUND, rgb("dff1f4"))
    for y in range(0, GROUND, 8):
        c.rect(0, y, 72, 1, rgb("c4e0e6"))
        for x in range((y // 8 % 2) * 4, 72, 8):
            c.rect(x, y, 1, 8, rgb("c4e0e6"))
    # The sink under the window, a towel on its rail.
    c.outlined(20, 70, 26, 8, rgb("f4f4f4"), rgb("a9b4c2"))
    c.rect(31, 78, 4, GROUND - 78, rgb("d0d5dc"))
    c.rect(31, 66, 4, 4, rgb("a9b4c2"))
    c.rect(54, 50, 14, 1, rgb("8890a0"))
    c.outlined(56, 51, 10, 18, rgb("e8823a"), rgb("a0502a"))
    c.rect(0, GROUND, 72, 128 - GROUND, rgb("8fb8c8"))
    for x in range(0, 72, 6):
        c.rect(x, GROUND, 1, 128 - GROUND, rgb("7aa3b4"))
    return c


def playground():
    c = Canvas(72, 128)
    c.vgradient(0, 0, 72, GROUND, *SKY_DAY)
    c.disc(60, 12, 6, rgb("fff1a8"), rgb("f6d75a"))
    for cx, cy, r in ((14, 20, 6), (20, 18, 7), (26, 21, 5)):
        c.disc(cx, cy, r, rgb("ffffff"), rgb("ffffff"))
    c.ellipse(50, GROUND + 2, 34, 14, rgb("8ccf6a"))
    c.rect(0, GROUND, 72, 128 - GROUND, rgb("d9b77a"))
    c.rect(0, GROUND, 72, 1, rgb("a8844a"))
    for x in range(2, 72, 5):
        c.put(x, GROUND + 4 + (x * 7) % 20, rgb("b8965a"))
    return c


def shop():
    c = Canvas(72, 128)
    c.rect(0, 0, 72, GROUND, rgb("f6e0a8"))
    # Shelves of goods behind the counter.
    for y in (18, 34, 50):
        c.outlined(4, y + 10, 64, 3, rgb("a0703a"), rgb("6b4423"))
        for x in range(6, 66, 6):
            c.outlined(x, y + 2, 5, 8, rgb(("d8343c", "3d7dd8", "3fa34d", "e8c547", "f08c1a")[(x + y) % 5]))
    c.outlined(0, 78, 72, GROUND - 78, rgb("c08a4a"), rgb("6b4423"))
    c.rect(0, 78, 72, 3, rgb("8a5a2a"))
    c.rect(0, GROUND, 72, 128 - GROUND, rgb("9a8a7a"))
    for x in range(0, 72, 9):
        c.rect(x, GROUND, 1, 128 - GROUND, rgb("7d6e60"))
    return c


def stool():
    c = Canvas(32, 24)
    c.outlined(0, 0, 32, 5, rgb("c08a4a"))
    for x in (3, 25):
        c.outlined(x, 5, 4, 19, rgb("a0703a"))
    c.rect(5, 13, 22, 2, rgb("8a5a2a"))
    return c


def cookie_jar():
    c = Canvas(20, 24)
    c.outlined(6, 0, 8, 4, rgb("c8447c"))
    c.outlined(2, 4, 16, 20, rgb("cfe8f4"), rgb("8890a0"))
    for x, y in ((5, 10), (10, 14), (6, 18), (12, 8)):
        c.disc(x + 1.5, y + 1.5, 2.5, rgb("c08a4a"), rgb("8a5a2a"))
    return c


def food_can():
    c = Canvas(14, 20)
    c.outlined(1, 3, 12, 17, rgb("f08c1a"))
    c.rect(2, 1, 10, 3, rgb("d8d8e0"))
    c.rect(2, 9, 10, 5, rgb("f4f4f4"))
    c.rect(4, 10, 6, 3, rgb("3d7dd8"))
    return c


def fishbowl():
    c = Canvas(36, 30)
    c.ellipse(18, 17, 17, 13, rgb("bfe6ff", 170), rgb("8890a0"))
    c.rect(4, 6, 28, 3, CLEAR)
    c.rect(7, 5, 22, 2, rgb("8890a0"))
    c.rect(5, 21, 26, 4, rgb("e8c547", 200))
    return c


def fish():
    c = Canvas(16, 10)
    c.ellipse(7, 5, 6, 4, rgb("f08c1a"), rgb("a0502a"))
    c.poly([(12, 5), (16, 1), (16, 9)], rgb("f08c1a"))
    c.put(4, 4, OUTLINE)
    return c


def flakes():
    c = Canvas(12, 16)
    for x, y in ((2, 2), (7, 4), (4, 8), (9, 10), (3, 13), (8, 14)):
        c.rect(x, y, 2, 1, rgb("e8c547"))
    return c


def mosquito():
    c = Canvas(16, 12)
    c.ellipse(8, 7, 4, 2, rgb("59626e"), OUTLINE)
    c.ellipse(5, 3, 3, 2, rgb("f4f4f4", 190), rgb("a9b4c2"))
    c.ellipse(11, 3, 3, 2, rgb("f4f4f4", 190), rgb("a9b4c2"))
    c.rect(0, 7, 4, 1, OUTLINE)
    for x in (6, 9, 11):
        c.rect(x, 9, 1, 3, OUTLINE)
    return c


def cushion():
    c = Canvas(32, 14)
    c.ellipse(16, 7, 15.5, 6.5, rgb("f4c6d6"), rgb("c8447c"))
    c.rect(15, 3, 2, 8, rgb("e0a0b8"))
    return c


def remote():
    c = Canvas(22, 10)
    c.outlined(0, 1, 22, 8, rgb("303038"), OUTLINE)
    c.rect(2, 3, 3, 4, rgb("d8343c"))
    for x in range(7, 20, 3):
        c.rect(x, 3, 2, 2, rgb("a9b4c2"))
        c.rect(x, 6, 2, 1, rgb("a9b4c2"))
    return c


def tv_glow():
    c = Canvas(22, 14)
    c.vgradient(0, 0, 22, 14, rgb("7fd4ff"), rgb("3d7dd8"))
    c.disc(7, 7, 3, rgb("ffffff"), rgb("ffffff"))
    c.rect(12, 5, 7, 2, rgb("ffffff"))
    c.rect(12, 8, 5, 2, rgb("ffffff"))
    return c


def suitcase():
    c = Canvas(44, 32)
    c.outlined(14, 0, 16, 5, rgb("59626e"))
    c.outlined(0, 4, 44, 28, rgb("8a5a2a"), rgb("4a2e17"))
    c.rect(1, 16, 42, 2, rgb("6b4423"))
    c.rect(10, 5, 2, 26, rgb("c89a50"))
    c.rect(32, 5, 2, 26, rgb("c89a50"))
    return c


DIGITS = {
    "1": ["..#.", ".##.", "..#.", "..#.", "..#.", ".###"],
    "2": [".##.", "#..#", "...#", "..#.", ".#..", "####"],
    "3": ["###.", "...#", ".##.", "...#", "...#", "###."],
    "4": ["#..#", "#..#", "####", "...#", "...#", "...#"],
}


def digit_panel(text, colour):
    c = Canvas(12, 16)
    for j, row in enumerate(DIGITS[text]):
        for i, k in enumerate(row):
            if k == "#":
                c.rect(2 + i * 2, 2 + j * 2, 2, 2, colour)
    return c


def reel_frame():
    c = Canvas(26, 24)
    c.outlined(0, 0, 26, 24, CLEAR, rgb("e8c547"))
    c.rect(1, 1, 24, 1, rgb("c89a27"))
    c.rect(1, 22, 24, 1, rgb("c89a27"))
    c.rect(0, 10, 2, 4, rgb("d8343c"))
    c.rect(24, 10, 2, 4, rgb("d8343c"))
    return c


def reel_cell():
    c = Canvas(20, 20)
    c.outlined(0, 0, 20, 20, rgb("f4f4f4"), rgb("a9b4c2"))
    c.rect(1, 1, 18, 3, rgb("dde2ea"))
    c.rect(1, 16, 18, 3, rgb("dde2ea"))
    return c


def reel_tick():
    c = Canvas(12, 12)
    c.disc(6, 6, 6, rgb("3fa34d"), rgb("2c7a37"))
    for k in range(4):
        c.put(2 + k, 5 + k, rgb("ffffff"))
    for k in range(5):
        c.put(5 + k, 8 - k * 1 - 1, rgb("ffffff"))
    return c


def reel_cross():
    c = Canvas(12, 12)
    c.disc(6, 6, 6, rgb("d8343c"), rgb("8a1f25"))
    for k in range(6):
        c.put(3 + k, 3 + k, rgb("ffffff"))
        c.put(8 - k, 3 + k, rgb("ffffff"))
    return c


def sticky_note():
    c = Canvas(20, 20)
    c.outlined(0, 0, 20, 20, rgb("fff27a"), rgb("d6c34a"))
    for j, row in enumerate(DIGITS["3"]):
        for i, k in enumerate(row):
            if k == "#":
                c.rect(6 + i * 2, 4 + j * 2, 2, 2, rgb("3d7dd8"))
    return c


def signal(colour, shape):
    c = Canvas(16, 16)
    c.outlined(0, 0, 16, 16, rgb("303038"), OUTLINE)
    for j, row in enumerate(shape):
        for i, k in enumerate(row):
            if k == "#":
                c.put(4 + i, 2 + j, colour)
    return c


STOP_HAND = ["..#.#...", ".######.", ".######.", ".######.", "#######.", ".######.", "..####..",
             "..####..", "..####..", "..####..", "........", "........"]
WAIT_DOTS = ["........", "..####..", ".######.", ".######.", ".######.", ".######.", "..####..",
             "........", "........", "........", "........", "........"]
WALK_MAN = ["...##...", "...##...", "........", "..####..", ".#.##.#.", "#..##..#", "...##...",
            "..#..#..", ".#....#.", "#......#", "........", "........"]


def signal_post():
    c = Canvas(12, 60)
    c.rect(5, 20, 2, 40, rgb("59626e"))
    c.outlined(1, 0, 10, 22, rgb("303038"), OUTLINE)
    c.disc(6, 6, 3, rgb("d8343c", 120))
    c.disc(6, 15, 3, rgb("3fa34d", 120))
    return c


def car():
    c = Canvas(40, 20)
    c.outlined(8, 0, 22, 10, rgb("bfe6ff"), rgb("2b5ea8"))
    c.outlined(0, 8, 40, 8, rgb("3d7dd8"), rgb("2b5ea8"))
    c.disc(9, 16, 4, rgb("303038"))
    c.disc(31, 16, 4, rgb("303038"))
    return c


def star_mark():
    c = Canvas(12, 12)
    for j in range(12):
        for i in range(12):
            d = math.hypot(i + 0.5 - 6, j + 0.5 - 6)
            if d <= 5.5:
                c.put(i, j, rgb("fff6c8", int(255 * max(0.0, 1 - d / 5.5) ** 0.6)))
    c.rect(5, 2, 2, 8, rgb("ffffff"))
    c.rect(2, 5, 8, 2, rgb("ffffff"))
    return c


def sparkle():
    c = Canvas(8, 8)
    c.rect(3, 0, 2, 8, rgb("fff27a"))
    c.rect(0, 3, 8, 2, rgb("fff27a"))
    c.rect(3, 3, 2, 2, rgb("ffffff"))
    return c


def constellation():
    c = Canvas(72, 40)
    # A dog of stars: what the five stars turn out to be.
    points = [(10, 30), (22, 10), (36, 24), (50, 10), (62, 30)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        for k in range(41):
            t = k / 40
            c.put(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t), rgb("bfe6ff", 160))
    c.ellipse(36, 33, 10, 4, rgb("bfe6ff", 60))
    c.poly([(58, 20), (66, 14), (64, 24)], rgb("bfe6ff", 90))
    return c


def teddy():
    c = Canvas(48, 56)
    c.disc(10, 8, 7, rgb("c08a4a"), rgb("8a5a2a"))
    c.disc(38, 8, 7, rgb("c08a4a"), rgb("8a5a2a"))
    c.disc(24, 16, 14, rgb("c08a4a"), rgb("8a5a2a"))
    c.ellipse(24, 20, 6, 4, rgb("e8c89a"))
    c.rect(23, 17, 3, 2, OUTLINE)
    c.rect(18, 11, 2, 2, OUTLINE)
    c.rect(29, 11, 2, 2, OUTLINE)
    c.ellipse(24, 42, 16, 14, rgb("c08a4a"), rgb("8a5a2a"))
    c.ellipse(24, 44, 9, 8, rgb("e8c89a"))
    c.disc(9, 50, 6, rgb("c08a4a"), rgb("8a5a2a"))
    c.disc(39, 50, 6, rgb("c08a4a"), rgb("8a5a2a"))
    return c


def tear():
    c = Canvas(12, 28)
    points = [(6, 0), (3, 5), (8, 10), (3, 15), (8, 20), (5, 27)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        for k in range(21):
            t = k / 20
            x, y = round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t)
            c.rect(x - 1, y, 3, 1, rgb("5e3515"))
    return c


def needle():
    c = Canvas(16, 16)
    for k in range(12):
        c.put(2 + k, 13 - k, rgb("d0d5dc"))
        c.put(3 + k, 13 - k, rgb("8890a0"))
    c.put(13, 2, CLEAR)
    c.rect(12, 1, 2, 2, rgb("f4f4f4"))
    c.rect(0, 14, 3, 2, rgb("d8343c"))
    return c


def ledge():
    c = Canvas(40, 8)
    c.outlined(0, 0, 40, 8, rgb("8a8f98"), rgb("59626e"))
    for x in range(3, 40, 6):
        c.rect(x, 2, 3, 1, rgb("a9b4c2"))
    return c


def hoop():
    c = Canvas(28, 24)
    c.rect(0, 0, 28, 3, rgb("f08c1a"))
    for x in range(2, 28, 4):
        for y in range(3, 24):
            c.put(x + (y // 4) % 2, y, rgb("f4f4f4"))
    c.rect(2, 21, 24, 3, rgb("f4f4f4"))
    c.rect(0, 3, 2, 21, rgb("f4f4f4"))
    c.rect(26, 3, 2, 21, rgb("f4f4f4"))
    return c


def go_button():
    c = Canvas(16, 12)
    c.outlined(0, 6, 16, 6, rgb("59626e"))
    c.ellipse(8, 6, 6, 4, rgb("d8343c"), rgb("8a1f25"))
    return c


def feeder():
    c = Canvas(24, 30)
    c.rect(11, 6, 2, 24, rgb("6b4423"))
    c.outlined(0, 2, 24, 5, rgb("c08a4a"), rgb("6b4423"))
    c.rect(0, 0, 2, 3, rgb("6b4423"))
    c.rect(22, 0, 2, 3, rgb("6b4423"))
    return c


def bird():
    c = Canvas(16, 14)
    c.ellipse(8, 8, 6, 5, rgb("3d7dd8"), rgb("2b5ea8"))
    c.disc(11, 5, 3, rgb("3d7dd8"), rgb("2b5ea8"))
    c.poly([(13, 5), (16, 6), (13, 7)], rgb("f08c1a"))
    c.put(11, 4, OUTLINE)
    c.rect(6, 13, 1, 1, rgb("f08c1a"))
    c.rect(9, 13, 1, 1, rgb("f08c1a"))
    return c


def scratch_card():
    c = Canvas(80, 44)
    c.outlined(0, 0, 80, 44, rgb("f4f4f4"), rgb("d8343c"))
    c.rect(2, 2, 76, 6, rgb("d8343c"))
    for x in range(6, 74, 10):
        c.rect(x, 3, 5, 4, rgb("e8c547"))
    c.outlined(4, 12, 72, 28, rgb("fff6c8"), rgb("e8c547"))
    return c


def card_star():
    c = Canvas(16, 16)
    for y, w in enumerate([1, 1, 2, 3, 7, 7, 6, 5, 5, 6, 7, 3, 1], start=1):
        c.rect(8 - w, y, 2 * w, 1, rgb("e8c547"))
    c.rect(7, 3, 2, 2, rgb("fff6c8"))
    return c


def foggy_window():
    c = Canvas(70, 70)
    c.outlined(0, 0, 70, 70, CLEAR, rgb("f4f4f4"))
    c.rect(1, 1, 68, 3, rgb("d0d5dc"))
    c.rect(34, 1, 2, 68, rgb("f4f4f4"))
    c.rect(1, 34, 68, 2, rgb("f4f4f4"))
    c.rect(0, 66, 70, 4, rgb("c8a070"))
    return c


def window_view():
    c = Canvas(68, 64)
    c.vgradient(0, 0, 68, 40, rgb("7fc4ee"), rgb("cdebfb"))
    c.rect(0, 40, 68, 24, rgb("6cbf4e"))
    c.outlined(0, 52, 68, 6, rgb("b98a5a"), rgb("8a5a2a"))
    return c


def kitty():
    c = Canvas(24, 20)
    c.poly([(4, 6), (7, 0), (10, 5)], rgb("f08c1a"))
    c.poly([(14, 5), (17, 0), (20, 6)], rgb("f08c1a"))
    c.disc(12, 9, 8, rgb("f08c1a"), rgb("a0502a"))
    c.rect(8, 8, 2, 2, OUTLINE)
    c.rect(15, 8, 2, 2, OUTLINE)
    c.rect(11, 12, 2, 1, rgb("e84a7a"))
    c.ellipse(12, 18, 9, 3, rgb("f08c1a"), rgb("a0502a"))
    return c


def grime():
    """The eraser's cover: a silvery grey coat with a speckle, repeated over its area."""
    c = Canvas(16, 16)
    for j in range(16):
        for i in range(16):
            n = (i * 73 + j * 151 + (i * j) % 7 * 29) % 11
            c.put(i, j, rgb(("b8bec8", "c6ccd5", "aeb4be", "d2d7de")[n % 4]))
    for i, j in ((3, 4), (11, 2), (7, 12), (14, 9), (1, 14)):
        c.put(i, j, rgb("eef1f5"))
    return c


MECHANIC_PROPS = {
    "Stool": (stool, 20), "CookieJar": (cookie_jar, 20), "FoodCan": (food_can, 20), "Fishbowl": (fishbowl, 20),
    "Fish": (fish, 20), "Flakes": (flakes, 20), "Mosquito": (mosquito, 20), "Cushion": (cushion, 20),
    "Remote": (remote, 20), "TVGlow": (tv_glow, 10), "Suitcase": (suitcase, 20), "ReelFrame": (reel_frame, 20),
    "ReelCell": (reel_cell, 20), "ReelTick": (reel_tick, 20), "ReelCross": (reel_cross, 20),
    "StickyNote": (sticky_note, 20), "SignalPost": (signal_post, 10), "Car": (car, 12),
    "StarMark": (star_mark, 20), "Sparkle": (sparkle, 20), "Constellation": (constellation, 10),
    "Teddy": (teddy, 20), "Tear": (tear, 20), "Needle": (needle, 20), "Ledge": (ledge, 20), "Hoop": (hoop, 20),
    "GoButton": (go_button, 20), "Feeder": (feeder, 20), "Bird": (bird, 20), "ScratchCard": (scratch_card, 20),
    "CardStar": (card_star, 20), "FoggyWindow": (foggy_window, 20), "WindowView": (window_view, 20),
    "Kitty": (kitty, 20),
}

MECHANIC_BACKGROUNDS = {
    "Kitchen": kitchen, "LivingRoom": living_room, "Bathroom": bathroom, "Playground": playground, "Shop": shop,
}


def mechanic_art():
    for name, (draw, pixels_per_unit) in MECHANIC_PROPS.items():
        save("Props/" + name, draw(), pixels_per_unit)
    for digit in DIGITS:
        save("Props/Digit" + digit, digit_panel(digit, rgb("303038")), 20)
    for name, colour, shape in (("SignStop", rgb("d8343c"), STOP_HAND), ("SignWait", rgb("f08c1a"), WAIT_DOTS),
                                ("SignWalk", rgb("3fa34d"), WALK_MAN)):
        save("Props/" + name, signal(colour, shape), 20)
    for name, draw in MECHANIC_BACKGROUNDS.items():
        save("Backgrounds/" + name, draw(), 10)
    # Not a sprite: the scratch cover's art, read as a picture by the eraser's template.
    grime_canvas = grime()
    folder = os.path.join(HERE, "..", "Objects", "Eraser")
    write_png(os.path.join(folder, "Grime.png"), grime_canvas.width, grime_canvas.height, grime_canvas.pixels)


def main():
    for name, draw in PROPS.items():
        save("Props/" + name, prop(draw), 32)
    save("Characters/Mom", mom(), 32, pivot=(0.5, 0.0))
    # Ten world units high: the height the developer's camera shows.
    save("Backgrounds/Room", room(), 12.8)
    save("Mock", mock(), 32)
    for name, draw in LEVEL_BACKGROUNDS.items():
        save("Backgrounds/" + name, draw(), 10)
    for name, (draw, pixels_per_unit) in LEVEL_PROPS.items():
        save("Props/" + name, draw(), pixels_per_unit)
    mechanic_art()


if __name__ == "__main__":
    main()
