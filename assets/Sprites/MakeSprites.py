#!/usr/bin/env python3
"""Writes the sprites the actor sheet names: props, the mom, the background room and the
plain box of mock actors. Each sprite is a small PNG with a one-sprite atlas beside it that
sets its pixels per unit, so a prop is about one world unit across.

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


def main():
    for name, draw in PROPS.items():
        save("Props/" + name, prop(draw), 32)
    save("Characters/Mom", mom(), 32, pivot=(0.5, 0.0))
    # Ten world units high: the height the level camera shows.
    save("Backgrounds/Room", room(), 12.8)
    save("Mock", mock(), 32)


if __name__ == "__main__":
    main()
