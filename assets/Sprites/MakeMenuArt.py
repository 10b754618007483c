#!/usr/bin/env python3
"""Writes the menu's pictures: the icons and faces of the menu screens (Sprites/UI/Menu, one
atlas), and the worded pictures of each of the five languages under
Objects/SelectLanguage/UI/{language}/ (tap to play, the level and skin buttons, the confirm
button, the settings' on and off faces), set in our pixel font.

Run from anywhere: python3 assets/Sprites/MakeMenuArt.py
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..")
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "art"))
import pixelfont  # noqa: E402
from pixels import CLEAR, Canvas, rgb, write_png  # noqa: E402

OUTLINE = rgb("202028")
WHITE = rgb("ffffff")
SHADOW = rgb("202028", 200)


def write_atlas(relative, canvas, sprites, pixels_per_unit, tag=None):
    path = os.path.join(ASSETS, relative)
    folder, stem = os.path.split(path)
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, stem + ".png"), canvas.width, canvas.height, canvas.pixels)
    atlas = {"image": stem + ".png", "pixelsPerUnit": pixels_per_unit}
    if tag:
        atlas["tag"] = tag
    atlas["sprites"] = sprites
    with open(os.path.join(folder, stem + ".json"), "w") as f:
        json.dump(atlas, f, indent=1)
        f.write("\n")


# ---- Icons and faces ---------------------------------------------------------------

def disc(c, x, y, d, fill, line=OUTLINE):
    r = d / 2
    for j in range(d):
        for i in range(d):
            e = math.hypot(i + 0.5 - r, j + 0.5 - r)
            if e <= r:
                c.put(x + i, y + j, fill if e <= r - 1 else line)


def icon_gear(c, x, y):
    for j in range(16):
        for i in range(16):
            dx, dy = i + 0.5 - 8, j + 0.5 - 8
            d = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            tooth = 7 if math.cos(a * 8) > 0.3 else 5.5
            if d <= tooth:
                c.put(x + i, y + j, OUTLINE if d > tooth - 1 or d < 3 else rgb("c8ccd8"))


def icon_globe(c, x, y):
    disc(c, x, y, 16, rgb("4aa8e8"))
    for j in range(2, 14):
        c.put(x + 8, y + j, rgb("2a6aa8"))
    for i in range(2, 14):
        c.put(x + i, y + 8, rgb("2a6aa8"))
    for j in range(3, 13):
        w = int(3.2 * math.sin(math.pi * (j - 2) / 11))
        c.put(x + 8 - w, y + j, rgb("2a6aa8"))
        c.put(x + 8 + w, y + j, rgb("2a6aa8"))
    c.rect(x + 4, y + 4, 3, 3, rgb("5cc35c"))
    c.rect(x + 10, y + 9, 3, 3, rgb("5cc35c"))


def icon_close(c, x, y):
    for k in range(12):
        for t in (0, 1):
            c.put(x + 2 + k + t, y + 2 + k, WHITE)
            c.put(x + 13 - k - t, y + 2 + k, WHITE)


def icon_back(c, x, y):
    for k in range(6):
        c.rect(x + 7 - k, y + 2 + k, 2, 1, WHITE)
        c.rect(x + 7 - k, y + 13 - k, 2, 1, WHITE)
    c.rect(x + 3, y + 7, 11, 2, WHITE)


def icon_lock(c, x, y):
    c.outlined(x + 4, y + 1, 8, 8, CLEAR, rgb("d8d8e0"))
    c.rect(x + 5, y + 2, 6, 6, CLEAR)
    c.outlined(x + 2, y + 7, 12, 8, rgb("e8b830"), OUTLINE)
    c.rect(x + 7, y + 9, 2, 4, OUTLINE)


def icon_coin(c, x, y):
    disc(c, x, y, 16, rgb("ffd23f"))
    disc(c, x + 3, y + 3, 10, rgb("f2b21b"), rgb("f2b21b"))
    c.rect(x + 7, y + 5, 2, 6, rgb("fff0a0"))


def icon_video(c, x, y):
    c.outlined(x + 1, y + 3, 14, 10, rgb("f04868"), OUTLINE)
    for k in range(5):
        c.rect(x + 6, y + 5 + k, 1 + (k if k < 3 else 4 - k) * 2 // 2 + 1, 1, WHITE)


def icon_star(c, x, y):
    for j in range(16):
        for i in range(16):
            dx, dy = i + 0.5 - 8, j + 0.5 - 8
            a = math.atan2(dy, dx)
            r = 3.5 + 4.5 * (0.5 + 0.5 * math.cos(a * 5 + math.pi / 2)) ** 2
            if math.hypot(dx, dy) <= r:
                c.put(x + i, y + j, rgb("fff06a"))


def icon_arrow(c, x, y):
    for k in range(6):
        c.rect(x + 2 + k, y + 5 + k, 12 - 2 * k, 1, WHITE)


def icon_check(c, x, y):
    for k in range(4):
        c.rect(x + 2 + k, y + 7 + k, 2, 2, WHITE)
    for k in range(8):
        c.rect(x + 6 + k, y + 10 - k, 2, 2, WHITE)


def icon_house(c, x, y):
    for k in range(7):
        c.rect(x + 8 - k - 1, y + 1 + k, 2 * k + 2, 1, rgb("d8434a"))
    c.outlined(x + 3, y + 8, 10, 7, rgb("f4e0b0"), OUTLINE)
    c.rect(x + 7, y + 10, 3, 5, rgb("8a5a2a"))


def icon_renter(c, x, y):
    disc(c, x + 4, y + 1, 8, rgb("f1c27d"))
    c.outlined(x + 3, y + 9, 10, 6, rgb("5a9a5a"), OUTLINE)
    c.rect(x + 11, y + 3, 4, 2, rgb("ffd23f"))
    c.rect(x + 13, y + 5, 1, 2, rgb("ffd23f"))


def icon_levels(c, x, y):
    for j in range(3):
        for i in range(3):
            c.outlined(x + 1 + i * 5, y + 1 + j * 5, 4, 4, rgb("ffd23f") if (i + j) % 2 == 0 else WHITE, OUTLINE)


def icon_shirt(c, x, y):
    c.rect(x + 4, y + 2, 8, 12, rgb("4a8ae8"))
    c.rect(x + 1, y + 2, 3, 5, rgb("4a8ae8"))
    c.rect(x + 12, y + 2, 3, 5, rgb("4a8ae8"))
    c.rect(x + 6, y + 2, 4, 2, rgb("2a5aa8"))


def icon_mark(c, x, y):
    disc(c, x, y, 16, rgb("f03030"), WHITE)
    c.rect(x + 7, y + 3, 2, 7, WHITE)
    c.rect(x + 7, y + 11, 2, 2, WHITE)


def icon_dot(c, x, y):
    disc(c, x, y, 16, WHITE)


def icon_tail(c, x, y):
    # A speech bubble's tail, its tip down and to the right; mirrored for the other side.
    for j in range(16):
        left = j * 10 // 15
        right = 10 + j * 5 // 15
        for i in range(left, right + 1):
            edge = i == left or i == right or j == 15
            c.put(x + i, y + j, OUTLINE if edge else WHITE)


def face(fill, light, dark, border=None):
    """A 32 x 32 face: a lighter top band, a darker bottom edge and an optional border."""
    def draw(c, x, y):
        c.rect(x, y, 32, 32, rgb(fill))
        c.rect(x, y, 32, 3, rgb(light))
        c.rect(x, y + 28, 32, 4, rgb(dark))
        if border:
            for k in range(2):
                c.rect(x + k, y + k, 32 - 2 * k, 1, rgb(border))
                c.rect(x + k, y + 31 - k, 32 - 2 * k, 1, rgb(border))
                c.rect(x + k, y + k, 1, 32 - 2 * k, rgb(border))
                c.rect(x + 31 - k, y + k, 1, 32 - 2 * k, rgb(border))
    return draw


def locked(draw_face):
    """The face with a small lock in its lower right corner."""
    def draw(c, x, y):
        draw_face(c, x, y)
        lx, ly = x + 23, y + 18
        c.outlined(lx + 1, ly, 5, 4, CLEAR, rgb("d8d8e0"))
        c.rect(lx + 2, ly + 1, 3, 3, rgb("4a5070"))
        c.outlined(lx, ly + 3, 7, 6, rgb("e8b830"), OUTLINE)
        c.put(lx + 3, ly + 5, OUTLINE)
    return draw


ICONS = [
    ("Gear", icon_gear), ("Globe", icon_globe), ("Close", icon_close), ("Back", icon_back),
    ("Lock", icon_lock), ("Coin", icon_coin), ("Video", icon_video), ("Star", icon_star),
    ("Arrow", icon_arrow), ("Check", icon_check), ("House", icon_house), ("Renter", icon_renter),
    ("Levels", icon_levels), ("Shirt", icon_shirt), ("Mark", icon_mark),
]
# Drawn in the free corner under the faces.
SPARE = [("Dot", icon_dot), ("Tail", icon_tail)]
FACES = [
    # The shop's cell backgrounds, tabs and claim buttons; the level buttons' three looks.
    ("StageSelected", face("fff2c0", "fffae0", "e8c860", "f0a020")),
    ("StageUnselected", face("3a4470", "4a5688", "2a3258")),
    ("TabActive", face("f5a02f", "ffc060", "c07010")),
    ("TabInactive", face("2e3658", "3a4470", "20263e")),
    ("ButtonCoin", face("34be5a", "5cd87c", "1f8a3c")),
    ("ButtonFree", face("9a4ae8", "b878ff", "6a2ab0")),
    ("LevelPassed", face("34be5a", "5cd87c", "1f8a3c")),
    ("LevelCurrent", face("f5c02f", "ffe070", "c08a10", "ffffff")),
    ("LevelLocked", locked(face("4a5070", "5a6088", "30344a"))),
]


def menu_atlas():
    canvas = Canvas(128, 128)
    sprites = []
    for k, (name, draw) in enumerate(ICONS):
        x, y = (k % 8) * 16, (k // 8) * 16
        draw(canvas, x, y)
        sprites.append({"name": name, "x": x, "y": y, "w": 16, "h": 16})
    for k, (name, draw) in enumerate(FACES):
        x, y = (k % 4) * 32, 32 + (k // 4) * 32
        draw(canvas, x, y)
        sprites.append({"name": name, "x": x, "y": y, "w": 32, "h": 32})
    for k, (name, draw) in enumerate(SPARE):
        x, y = 32 + k * 16, 96
        draw(canvas, x, y)
        sprites.append({"name": name, "x": x, "y": y, "w": 16, "h": 16})
    write_atlas("Sprites/UI/Menu", canvas, sprites, 25)


# ---- Worded pictures --------------------------------------------------------------

WORDS = {
    # language: tap to play, levels, skins, confirm, play, on, off
    "English": ("TAP TO PLAY", "LEVELS", "SKINS", "CONFIRM", "PLAY", "ON", "OFF"),
    "Spanish": ("TOCA PARA JUGAR", "NIVELES", "ASPECTOS", "CONFIRMAR", "JUGAR", "SÍ", "NO"),
    "French": ("TOUCHE POUR JOUER", "NIVEAUX", "TENUES", "CONFIRMER", "JOUER", "OUI", "NON"),
    "Portuguese": ("TOQUE PARA JOGAR", "NÍVEIS", "VISUAIS", "CONFIRMAR", "JOGAR", "SIM", "NÃO"),
    "Vietnamese": ("CHẠM ĐỂ CHƠI", "MÀN CHƠI", "TRANG PHỤC", "XÁC NHẬN", "CHƠI", "BẬT", "TẮT"),
}


def word(text, color, pad=1):
    """The text with a shadow, on a clear picture just large enough for it."""
    w, h = pixelfont.size(text)
    c = Canvas(w + 2 * pad + 1, h + 2 * pad + 1)
    pixelfont.draw(c, text, pad, pad, color, shadow=SHADOW)
    return c


def pill(text, fill, dark):
    """A switch face: the word centred on a rounded bar, 40 x 17."""
    c = Canvas(40, 17)
    c.rect(1, 0, 38, 17, rgb(dark))
    c.rect(0, 1, 40, 15, rgb(dark))
    c.rect(2, 1, 36, 13, rgb(fill))
    c.rect(1, 2, 38, 11, rgb(fill))
    w, _ = pixelfont.size(text)
    pixelfont.draw(c, text, (40 - w) // 2, 0, WHITE)
    return c


def worded_pictures():
    for language, (tap, levels, skins, confirm, play, on, off) in WORDS.items():
        root = "Objects/SelectLanguage/UI/" + language + "/"
        pictures = [
            ("Home/TapToStart", word(tap, rgb("ffe04a"))),
            ("Home/Levels", word(levels, WHITE)),
            ("Home/Skins", word(skins, WHITE)),
            ("Home/Confirm", word(confirm, WHITE)),
            ("SelectLanguage/ButtonPlay", word(play, WHITE)),
            ("Settings/On", pill(on, "34be5a", "1f8a3c")),
            ("Settings/Off", pill(off, "7a8098", "4a5068")),
        ]
        for relative, canvas in pictures:
            stem = relative.split("/")[-1]
            sprite = {"name": stem, "x": 0, "y": 0, "w": canvas.width, "h": canvas.height}
            write_atlas(root + relative, canvas, [sprite], 25)


if __name__ == "__main__":
    menu_atlas()
    worded_pictures()
