#!/usr/bin/env python3
"""Writes the mansion's object templates: the mansion screen's view (offer bar, home and
next-level buttons), one offer button, the star burst, the mansion scenery with its floors,
rooms, decor points, lock overlays and the residents' paths, the placed decor items, and
the tutorial hand. The scenery follows the room and decor rows of the game-data sheet:
rooms are named after their rows, decor points after their decor rows.

Run from anywhere: python3 assets/Templates/Screens/MakeMansionTemplates.py
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
from MakeMenuTemplates import (GOLD, INK, PANEL, UI, WHITE, at, button, icon, image, label, node,  # noqa: E402
                               stretch, view_root, write)

SCENERY = "Sprites/Mansion/Scenery#"
ROOM_W, ROOM_H = 3.8, 3.4
# Room name -> (floor, column); the columns run -1, 0, 1 from the left.
LAYOUT = {"LivingRoom": (1, -1), "GuestRoom": (1, 0), "Kitchen": (1, 1),
          "Bedroom": (2, -1), "Attic": (2, 0), "Studio": (2, 1)}
# Where each decor stands in its room (local to the room's centre), and its atlas.
DECOR = {
    "Sofa": (-1.0, -0.75, 0), "Lamp": (0.9, 0.55, 0), "Rug": (0.5, -1.05, 0), "Painting": (-1.2, 0.65, 0),
    "Plant": (1.45, -0.75, 0),
    "Table": (-0.6, -0.75, 1), "Fridge": (-1.45, -0.75, 1), "Stove": (1.2, -0.75, 1),
    "Bed": (-0.9, -0.75, 2), "Wardrobe": (1.45, -0.75, 2), "Mirror": (0.45, 0.55, 2), "Desk": (0.5, -0.75, 2),
}
PET_PATHS = {"LivingRoom": "CatPath", "Kitchen": "DogPath", "Bedroom": "ParrotPath"}
FLOOR_Y = -1.25


def obj(name, position=None, components=(), children=(), scale=None, active=None):
    out = {"name": name}
    transform = {}
    if position is not None:
        transform["position"] = list(position)
    if scale is not None:
        transform["scale"] = [scale, scale, 1] if isinstance(scale, (int, float)) else scale
    if transform:
        out["transform"] = transform
    if active is not None:
        out["active"] = active
    out["components"] = list(components)
    if children:
        out["children"] = list(children)
    return out


def sprite(ref, layer="Background", order=0, color=None):
    out = {"type": "SpriteRenderer", "sprite": ref, "sortingLayerName": layer, "sortingOrder": order}
    if color:
        out["color"] = color
    return out


def write_asset(relative, template):
    path = os.path.join(ASSETS, relative + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(template, f, indent=1, ensure_ascii=False)
        f.write("\n")


def sheet_rows():
    with open(os.path.join(ASSETS, "Data", "GameData.json")) as f:
        data = json.load(f)
    return data["Room"], data["Decor"]


# ---- Screen ------------------------------------------------------------------------

def offer_button():
    children = [
        node("Icon", at(0, 22, 96, 96), [image(WHITE, None)]),
        node("Price", at(0, -58, 140, 46), [image(WHITE, UI + "TabActive")], [
            node("Coin", at(-44, 0, 36, 36), [image(WHITE, UI + "Coin")]),
            label("Amount", "0", at(14, 0, 90, 44), 30, INK),
        ]),
        node("Video", at(50, 56, 44, 44), [image(WHITE, UI + "Video")]),
        node("Lock", at(0, -58, 140, 46), [image([0.2, 0.2, 0.26, 1], UI + "TabInactive")], [
            node("Padlock", at(0, 0, 40, 40), [image(WHITE, UI + "Lock")])], active=False),
        node("Glow", stretch(), [image([1, 0.9, 0.45, 0.35])], active=False),
    ]
    root = node("DecorOffer", at(0, 0, 150, 170), [
        image(PANEL, raycast=True), {"type": "Button"}, {"type": "OfferPulse"},
        {"type": "DecorOfferView", "ads": "Video", "icon": "Icon", "coin": "Price/Amount", "coinImg": "Price/Coin",
         "button": "", "lockGroup": "Lock", "controlGroup": "Price", "transitionScale": "", "fx": "Glow",
         "spriteCoin": UI + "TabActive", "spriteFree": UI + "TabInactive"}], children)
    write("Mansion/DecorOffer", root)


def mansion_view():
    bar = node("DecorBar", dict(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[0, 200],
                                anchoredPosition=[0, 16]), [
        image([0.1, 0.12, 0.2, 0.7]),
        {"type": "HorizontalLayoutGroup", "spacing": 24, "childAlignment": "MiddleCenter"}])
    home = button("HomeButton", at(300, 570, 96, 96), UI + "TabActive",
                  children=[icon("Icon", "Back", at(0, 0, 64, 64))])
    next_level = button("NextLevelButton", at(230, -330, 200, 90), UI + "TabActive",
                        children=[label("Label", "Mansion_NextLevel", at(-18, 0, 130, 70), 36, INK, localized=True),
                                  icon("Arrow", "Arrow", at(66, 0, 44, 44))], active=False)
    fields = {"world": "Templates/Mansion/MansionWorld", "floorRoot": "Floors", "containerDecor": "DecorBar",
              "btnGoHome": "HomeButton", "nextLevelButton": "NextLevelButton",
              "prefabDecor": "Templates/Screens/Mansion/DecorOffer",
              "starExplodeFxPrefab": "Templates/Mansion/StarBurst"}
    write("Mansion/MansionView", view_root("MansionView", "MansionView", 12, [bar, home, next_level], fields))


# ---- Scenery -----------------------------------------------------------------------

def lock_overlay(prefix):
    text = {"type": "Text", "text": "", "fontSize": 44, "alignment": "MiddleCenter", "color": GOLD,
            "raycastTarget": False}
    label_canvas = obj("Label", (0, -0.75, 0), [
        {"type": "RectTransform", "sizeDelta": [360, 90]},
        {"type": "Canvas", "renderMode": "WorldSpace", "sortingLayerName": "Foreground", "sortingOrder": 61}], [
        {"name": "Text", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [0, 0]}, text]}], scale=0.01)
    return obj("Overlay", (0, 0, 0), [
        # Object paths start at the template's root.
        {"type": "DecorRoomView", "lockPanel": prefix + "/Panel", "canvas": prefix + "/Label",
         "textUnlock": prefix + "/Label/Text"}], [
        obj("Panel", (0, 0, 0), [sprite(SCENERY + "LockPanel", "Foreground", 60)]), label_canvas])


def path(name, points):
    return obj(name, (0, 0, 0), [{"type": "WaypointPath", "waypoints": points, "loop": "PingPong"}])


def room(row, decors):
    name = row["Name"]
    floor, column = LAYOUT[name]
    children = [obj("Backdrop", (0, 0, 0), [sprite(SCENERY + "Room_" + name, "Background", 2)])]
    if row["RoomType"] == "Decor":
        points = []
        for decor in decors:
            x, y, _ = DECOR[decor["Name"]]
            points.append(obj(decor["Name"], (x, y, 0)))
        children.append(obj("Points", (0, 0, 0), children=points))
        pet = PET_PATHS.get(name)
        if pet:
            children.append(obj("PetPaths", (0, 0, 0), children=[path(pet, [[-1.4, FLOOR_Y], [1.4, FLOOR_Y]])]))
    else:
        capacity = max(1, int(row["RenterCapacity"]))
        paths = []
        for i in range(capacity):
            left = -1.5 + i * 3.0 / capacity
            paths.append(path("Path" + str(i), [[left + 0.2, FLOOR_Y], [left + 3.0 / capacity - 0.2, FLOOR_Y]]))
        children.append(obj("RenterPaths", (0, 0, 0), children=paths))
    children.append(lock_overlay("Floors/Floor%d/%s/Overlay" % (floor, name)))
    return obj(name, (column * ROOM_W, 0, 0), children=children)


def mansion_world():
    rooms, decors = sheet_rows()
    floors = {}
    for row in rooms:
        floor, _ = LAYOUT[row["Name"]]
        own = [d for d in decors if d["RoomId"] == row["Id"]]
        floors.setdefault(floor, []).append(room(row, own))
    floor_objects = [obj("Floor" + str(f), (0, (f - 1.5) * ROOM_H, 0), children=floors[f]) for f in sorted(floors)]
    width = ROOM_W * 3
    top = ROOM_H
    scenery = [
        obj("Roof", (0, top + 0.75, 0), [sprite(SCENERY + "Roof", "Background", 1)], scale=[3.2, 1, 1]),
        obj("Grass", (0, -ROOM_H - 0.5, 0), [sprite(SCENERY + "Grass", "Background", 1)], scale=[4.5, 1, 1]),
        obj("HedgeLeft", (-width / 2 - 1.2, -ROOM_H - 0.2, 0), [sprite(SCENERY + "Hedge", "Background", 3)],
            scale=[0.6, 1, 1]),
        obj("HedgeRight", (width / 2 + 1.2, -ROOM_H - 0.2, 0), [sprite(SCENERY + "Hedge", "Background", 3)],
            scale=[0.6, 1, 1]),
    ]
    # Twice the size of the authored units, so the residents read well at the mansion's zoom.
    world = obj("MansionWorld", (0, 2, 0), [], scenery + [obj("Floors", (0, 0, 0), children=floor_objects)], scale=2)
    write_asset("Templates/Mansion/MansionWorld", world)


def decor_items():
    _, decors = sheet_rows()
    for decor in decors:
        atlas = DECOR[decor["Name"]][2]
        ref = "Sprites/Mansion/Decor%d#DecorIcon_%s" % (atlas, decor["Name"])
        scale = 0.8 if decor["Name"] == "Rug" else 1
        write_asset(decor["ResourcePath"], obj(decor["Name"], None, [sprite(ref, "Default", 5)], scale=scale))


def star_burst():
    stars = [obj("Star%d" % i, (0, 0, 0), [sprite("Sprites/Props/Star", "Foreground", 80, [1, 0.92, 0.4, 1])])
             for i in range(8)]
    write_asset("Templates/Mansion/StarBurst", obj("StarBurst", None, [
        {"type": "MansionStarBurst", "duration": 0.8, "speed": 2.5},
        {"type": "ParticleAutoDestruct", "duration": 0.9}], stars))


def tutorial_hand():
    # A screen overlay of its own, pointing at the bar's one visible offer.
    hand = node("Hand", at(40, -300, 78, 138), [image(WHITE, SCENERY + "Hand"), {"type": "OfferPulse",
                                                                                  "amplitude": 0.12,
                                                                                  "period": 0.9}])
    root = node("TutorialHandScale", stretch(), [{"type": "Canvas", "sortingOrder": 60, "overrideSorting": True}],
                [hand])
    write_asset("Prefabs/Mansion/TutorialHandScale", root)


def intro():
    # The intro's view has no widgets of its own: the scene is the script's, then the
    # mansion screen's.
    fields = {"world": "Templates/Mansion/IntroWorld", "worldView": "WorldView", "forcusTrans": "FocusTrans"}
    write("Mansion/MansionIntroView", view_root("MansionIntroView", "MansionIntroView", 11, [], fields))
    # The script loads its layout under WorldView; the camera follows FocusTrans once the
    # mansion shows, framing it with the garden in front.
    write_asset("Templates/Mansion/IntroWorld", obj("IntroWorld", None, [], [
        obj("WorldView", (0, 0, 0)), obj("FocusTrans", (0, 0, 0))]))


if __name__ == "__main__":
    intro()
    offer_button()
    mansion_view()
    mansion_world()
    decor_items()
    star_burst()
    tutorial_hand()
