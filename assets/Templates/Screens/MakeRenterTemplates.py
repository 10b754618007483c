#!/usr/bin/env python3
"""Writes the object templates of the renter screens: the renter offer with its pooled
option, the new renter's acceptance overlay and the rent collection. The screens bind their
widgets by the object paths given here; the blocks come from the menu's generator.

Run from anywhere: python3 assets/Templates/Screens/MakeRenterTemplates.py
"""
import sys

sys.dont_write_bytecode = True  # nothing but templates lands in assets

from MakeMenuTemplates import (  # noqa: E402
    GOLD, INK, PANEL, PANEL_LIGHT, UI, WHITE, at, button, dim, icon, label, node, stretch, view_root, write)

COIN = [1.0, 0.82, 0.2, 1]


def coin_flight(name, root_path, x, y):
    """Five coins that fly to the view's coin icon, with their sound."""
    coins = []
    for i, (cx, cy) in enumerate([(-30, 30), (0, 0), (30, 30), (60, 0), (-60, 0)]):
        coins.append({"name": "Coin%d" % (i + 1), "transform": {"scale": 0},
                      "components": [dict(type="RectTransform", sizeDelta=[40, 40], anchoredPosition=[cx, cy]),
                                     {"type": "Image", "color": COIN, "raycastTarget": False},
                                     {"type": "MoveTargetTransition", "outDuration": 0.6, "outEase": "InQuad",
                                      "outDelay": 0.05 * (i + 1)}]})
    coins.append({"name": "Sound", "active": False,
                  "components": [{"type": "PlaySoundOnEnable", "soundId": "ClaimCoin", "volume": 1}]})
    return node(name, at(x, y, 10, 10), [{"type": "ScopeTransition", "scope": root_path},
                                         {"type": "CoinTransition", "sound": root_path + "/Sound"}], coins)


# ---- Renter offer ------------------------------------------------------------------

def renter_option():
    portrait = node("Portrait", at(0, 0, 190, 190), [], [
        node("Frame", stretch(), [{"type": "Image", "color": PANEL_LIGHT, "raycastTarget": False}], [
            node("Avatar", at(0, 0, 160, 160), [{"type": "Image", "color": WHITE, "raycastTarget": False}]),
        ]),
    ])
    info = node("Info", at(0, 0, 390, 190), [], [
        label("Name", "Renter", at(0, 62, 370, 56), 40, GOLD, align="LowerLeft"),
        label("Talk", "", at(0, -10, 370, 90), 28, WHITE, align="UpperLeft"),
    ])
    row = node("Row", at(0, 20, 620, 190), [
        {"type": "HorizontalLayoutGroup", "spacing": 20, "childAlignment": "MiddleCenter"}], [portrait, info])
    claim = button("Claim", dict(anchorMin=[0, 0], anchorMax=[0, 0], pivot=[0, 0], sizeDelta=[220, 64],
                                 anchoredPosition=[0, 0]), UI + "ButtonCoin", children=[
        node("Video", at(-70, 0, 52, 42), [{"type": "Image", "color": WHITE, "sprite": UI + "Video",
                                             "raycastTarget": False}]),
        icon("Coin", "Coin", at(-20, 0, 40, 40)),
        label("Amount", "0", at(50, 0, 110, 56), 34, INK),
    ])
    fields = {"avatar": "Row/Portrait/Frame/Avatar", "nameShort": "Row/Info/Name", "talk": "Row/Info/Talk",
              "coin": "Claim/Amount", "claim": "Claim", "asd": "Claim/Video", "coinTransition": "CoinFlight"}
    write("Renters/RenterOption", node("RenterOption", at(0, 0, 640, 290), [
        {"type": "Image", "color": [1, 1, 1, 0.06]}, dict(type="RenterOptionView", **fields)],
        [row, claim, coin_flight("CoinFlight", "CoinFlight", 0, 0)]))


def renter_view():
    coin_bar = node("CoinBar", at(0, 560, 300, 76), [{"type": "Image", "color": [0, 0, 0, 0.35]}], [
        icon("Coin", "Coin", at(-110, 0, 56, 56)),
        label("Amount", "0", at(30, 0, 200, 70), 44),
    ])
    offers = node("Offers", at(0, -20, 680, 1000), [], [
        label("Title", "NewRenter", at(0, 440, 660, 90), 44, GOLD, localized=True),
        node("Options", at(0, -60, 660, 880), [
            {"type": "VerticalLayoutGroup", "spacing": 24, "childAlignment": "UpperCenter"}], [
            button("NoThanks", at(0, 0, 320, 80), UI + "TabInactive", children=[
                label("Label", "NoThanks", at(0, 0, 300, 70), 36, localized=True)]),
        ]),
    ], active=False)
    full = node("Full", at(0, 0, 640, 500), [{"type": "Image", "color": PANEL}], [
        label("Title", "RoomsFull", at(0, 90, 600, 200), 44, GOLD, localized=True),
        button("NoThanks", at(0, -150, 320, 80), UI + "TabInactive", children=[
            label("Label", "NoThanks", at(0, 0, 300, 70), 36, localized=True)]),
    ], active=False)
    children = [dim("Bg"), node("Background", at(0, -20, 700, 1040), [{"type": "Image", "color": PANEL}]),
                coin_bar, offers, full]
    fields = {"currentCoinText": "CoinBar/Amount", "optionsTransform": "Offers/Options",
              "noThanksRenter": "Offers/Options/NoThanks", "noThanksRenterFull": "Full/NoThanks",
              "renterPanel": "Offers", "renterFullPanel": "Full",
              "renterOptionsPrefab": "Templates/Screens/Renters/RenterOption", "Bg": "Bg",
              "Background": "Background", "coinIcon": "CoinBar/Coin"}
    write("Renters/RenterView", view_root("RenterView", "RenterView", 60, children, fields))


if __name__ == "__main__":
    renter_option()
    renter_view()
