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
                                 anchoredPosition=[0, 0]), None, children=[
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


# ---- New renter acceptance ---------------------------------------------------------

def accept_new_renter():
    banner = node("Banner", dict(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], sizeDelta=[640, 110],
                                 anchoredPosition=[0, -130]), [{"type": "Image", "color": [0, 0, 0, 0.45]}], [
        label("Title", "NewRenter", at(0, 0, 620, 100), 40, GOLD, localized=True),
    ], active=False)
    next_button = button("NextLevel", dict(anchorMin=[1, 0], anchorMax=[1, 0], pivot=[1, 0], sizeDelta=[220, 90],
                                           anchoredPosition=[-24, 200]), UI + "ButtonCoin", children=[
        label("Label", "Next", at(0, 0, 200, 80), 40, INK, localized=True)], active=False)
    fields = {"homeRoot": "Banner", "nextLevelButton": "NextLevel"}
    write("Renters/AcceptNewRenterView", view_root("AcceptNewRenterView", "AcceptNewRenterView", 30,
                                                   [banner, next_button], fields))


# ---- Rent due ----------------------------------------------------------------------

def rent_due():
    def stand(name, x):
        # The residents are drawn small for the mansion; here they stand close to the camera.
        return {"name": name, "transform": {"position": [x, -1.2, 0], "scale": [1.8, 1.8, 1]}, "components": []}

    props = [
        {"name": "Background", "transform": {"scale": [1.25, 1.25, 1]}, "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Backgrounds/Study", "sortingLayerName": "Background"}]},
        {"name": "Lamp", "transform": {"position": [-3.2, 0.2, 0]}, "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Props/Lamp", "sortingOrder": 2}]},
        {"name": "Stool", "transform": {"position": [0, -1.0, 0]}, "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Props/Stool", "sortingOrder": 2}]},
        stand("Owner", -1.7), stand("Renter", 1.7),
    ]
    # Drawn for the camera the screen widens by 8 (to 14.4 from the scenes' 6.4).
    write("Renters/RentDueRoom", {"name": "RentDueRoom", "transform": {"scale": [2.25, 2.25, 1]}, "components": [],
                                  "children": props})

    panel = node("Panel", dict(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], sizeDelta=[640, 420],
                               anchoredPosition=[0, 60]), [{"type": "Image", "color": PANEL}], [
        label("Title", "RentDue", at(0, 150, 600, 90), 40, GOLD, localized=True),
        node("Rent", at(0, 60, 300, 80), [], [
            icon("Coin", "Coin", at(-70, 0, 64, 64)),
            label("Amount", "0", at(40, 0, 160, 76), 56, GOLD),
        ]),
        button("Collect", at(0, -50, 380, 96), UI + "ButtonFree", children=[
            icon("Video", "Video", at(-130, 0, 64, 52)),
            label("Label", "Collect", at(30, 0, 260, 86), 42, localized=True)]),
        coin_flight("CoinFlight", "Panel/CoinFlight", 0, 60),
        # Grows in late: at nothing until the first show's wait is over.
        dict(button("NoThanks", at(0, -155, 300, 70), UI + "TabInactive", children=[
            label("Label", "NoThanks", at(0, 0, 280, 64), 32, localized=True)]), transform={"scale": [0, 0, 1]}),
    ])
    fields = {"room": "Templates/Screens/Renters/RentDueRoom", "ownerTrans": "Owner", "renterTrans": "Renter",
              "roomPosition": [-40, 0, 0], "noThanksCollectDue": "Panel/NoThanks", "cointCollectDue": "Panel/Rent/Amount",
              "claimCoinCollectDue": "Panel/Collect", "coinTransition": "Panel/CoinFlight", "declineDelayMs": 3000,
              "declineGrowSeconds": 0.5}
    write("Renters/RenterCollectDueView", view_root("RenterCollectDueView", "RenterCollectDueView", 60, [panel], fields))


if __name__ == "__main__":
    renter_option()
    renter_view()
    accept_new_renter()
    rent_due()
