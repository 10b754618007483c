#!/usr/bin/env python3
"""Writes the object templates of the menu's screens: home (and its world), settings,
language, level select, the skin and pet shop, the daily rewards and the lucky gift, with
the pooled pieces they are built from (list buttons, rows, cells, claim buttons, gift
boxes, bursts). The screens bind their widgets by the object paths given here.

Run from anywhere: python3 assets/Templates/Screens/MakeMenuTemplates.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
UI = "Sprites/UI/Menu#"
WHITE = [1, 1, 1, 1]
INK = [0.13, 0.13, 0.16, 1]
PANEL = [0.18, 0.2, 0.34, 0.98]
PANEL_LIGHT = [0.25, 0.27, 0.42, 1]
DIM = [0, 0, 0, 0.72]
GOLD = [1, 0.86, 0.35, 1]


# ---- Building blocks ---------------------------------------------------------------

def node(name, rect=None, components=(), children=(), active=None, scale=None):
    out = {"name": name}
    if active is not None:
        out["active"] = active
    if scale is not None:
        out["transform"] = {"scale": [scale, scale, 1]}
    comps = [dict(type="RectTransform", **(rect or {}))] + list(components)
    out["components"] = comps
    if children:
        out["children"] = list(children)
    return out


def at(x, y, w, h, **extra):
    """A rectangle of w x h whose centre is (x, y) from the parent's centre."""
    return dict(sizeDelta=[w, h], anchoredPosition=[x, y], **extra)


def stretch(**extra):
    return dict(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0], **extra)


def image(color=WHITE, sprite=None, raycast=False, native=False):
    out = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        out["sprite"] = sprite
    if native:
        out["nativeSize"] = True
    return out


def text(value, size=36, color=WHITE, align="MiddleCenter", localized=False):
    out = [{"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False}]
    if localized:
        out.append({"type": "TextLocalizer"})
    return out


def label(name, value, rect, size=36, color=WHITE, localized=False, align="MiddleCenter"):
    return node(name, rect, text(value, size, color, align, localized))


def button(name, rect, face=None, color=WHITE, children=(), vibrate=True, active=None):
    comps = [image(color, face, raycast=True), {"type": "Button"}]
    if vibrate:
        # A short tick under the finger.
        comps.append({"type": "EventVibration", "timeMs": 40})
    return node(name, rect, comps, children, active)


def icon(name, sprite, rect):
    return node(name, rect, [image(WHITE, UI + sprite)])


def view_root(name, view, order, children, fields):
    comps = [{"type": "Canvas", "sortingOrder": order, "overrideSorting": True}, {"type": "GraphicRaycaster"},
             {"type": "CanvasGroup"}, dict(type=view, **fields)]
    return node(name, stretch(), comps, children)


def write(relative, template):
    path = os.path.join(HERE, relative + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(template, f, indent=2, ensure_ascii=False)
        f.write("\n")


def dim(name="Dim"):
    # Takes every touch that misses the screen's own widgets.
    return node(name, stretch(), [image(DIM, raycast=True)])


# ---- Home --------------------------------------------------------------------------

def home():
    world = {
        "name": "HomeWorld",
        "components": [],
        "children": [
            # The room is drawn a little smaller than the screen.
            {"name": "Background", "transform": {"scale": [1.3, 1.3, 1]}, "components": [
                {"type": "SpriteRenderer", "sprite": "Sprites/Backgrounds/Room", "sortingLayerName": "Background"}]},
            {"name": "Player", "transform": {"position": [0, -1.6, 0], "scale": [1.7, 1.7, 1]}, "components": [
                {"type": "SkeletonAnimation", "skeletonData": "Skeletons/Hero", "initialSkinName": "Classic",
                 "animationName": "idle", "loop": True, "sortingLayerName": "Default", "sortingOrder": 10}]},
        ],
    }
    write("Home/HomeWorld", world)

    def menu_button(name, sprite, x, picture=None, words=None, mark=False):
        children = [icon("Icon", sprite, at(0, 18, 84, 84))]
        if picture:
            # The worded picture is centred in its holder at native size; the holder shrinks
            # the wide ones to the button.
            children.append(node("Label", at(0, -52, 200, 40), [], [
                node("Picture", at(0, 0, 10, 10), [image(WHITE, picture, native=True)])], scale=0.55))
        if words:
            children.append(label("Label", words, at(0, -52, 150, 40), 26, localized=True))
        if mark:
            children.append(node("Mark", at(58, 58, 48, 48), [image(WHITE, UI + "Mark")]))
        return button(name, at(x, -480, 150, 150), UI + "TabInactive", children=children)

    skins = menu_button("SkinButton", "Shirt", -255, "Objects/SelectLanguage/UI/English/Home/Skins", mark=True)
    levels = menu_button("LevelButton", "Levels", -85, "Objects/SelectLanguage/UI/English/Home/Levels")
    mansion = menu_button("MansionButton", "House", 85, words="Mansion")
    renter = menu_button("RenterButton", "Renter", 255, words="Renters")
    children = [
        button("SettingButton", at(300, 570, 96, 96), UI + "TabInactive", children=[icon("Icon", "Gear", at(0, 0, 64, 64))]),
        button("LanguageButton", at(190, 570, 96, 96), UI + "TabInactive", children=[icon("Icon", "Globe", at(0, 0, 64, 64))]),
        node("TapToPlay", at(0, -240, 600, 120), [], [
            node("Picture", at(0, 0, 10, 10),
                 [image(WHITE, "Objects/SelectLanguage/UI/English/Home/TapToStart", raycast=True, native=True)])]),
        skins, levels, mansion, renter,
    ]
    fields = {"world": "Templates/Screens/Home/HomeWorld", "playerSkeleton": "Player",
              "playBut": "TapToPlay/Picture", "skinBut": "SkinButton", "levelBut": "LevelButton",
              "mansionBut": "MansionButton", "renterBut": "RenterButton", "settingBut": "SettingButton",
              "languageBut": "LanguageButton", "imageButtonSkins": "SkinButton/Label/Picture",
              "imageButtonLevels": "LevelButton/Label/Picture", "imageNotification": "SkinButton/Mark",
              "playButtonScale": 1.12, "scaleDuration": 0.6}
    write("Home/HomeView", view_root("HomeView", "HomeView", 10, children, fields))


# ---- Settings ----------------------------------------------------------------------

def settings():
    def row(name, y, words):
        return node(name, at(0, y, 520, 100), [], [
            label("Label", words, at(-110, 0, 300, 80), 40, align="MiddleLeft"),
            node("Toggle", at(170, 0, 160, 68), [image([1, 1, 1, 0], raycast=True),
                                                 {"type": "Toggle", "isOn": True, "onGraphic": "Panel/" + name + "/Toggle/On",
                                                  "offGraphic": "Panel/" + name + "/Toggle/Off"},
                                                 {"type": "EventVibration", "timeMs": 40}], [
                node("Off", stretch(), [image(WHITE, "Objects/SelectLanguage/UI/English/Settings/Off")]),
                node("On", stretch(), [image(WHITE, "Objects/SelectLanguage/UI/English/Settings/On")]),
            ]),
        ])

    panel = node("Panel", at(0, 40, 600, 540), [image(PANEL)], [
        label("Title", "Settings", at(0, 200, 480, 80), 52, GOLD),
        row("Sound", 60, "Sound"), row("Music", -60, "Music"), row("Vibration", -180, "Vibration"),
        button("Close", at(260, 230, 84, 84), UI + "TabActive", children=[icon("Icon", "Close", at(0, 0, 56, 56))]),
    ])
    fields = {"closeButton": "Panel/Close", "soundToggle": "Panel/Sound/Toggle", "musicToggle": "Panel/Music/Toggle",
              "vibrationToggle": "Panel/Vibration/Toggle",
              "imagesOn": ["Panel/Sound/Toggle/On", "Panel/Music/Toggle/On", "Panel/Vibration/Toggle/On"],
              "imagesOff": ["Panel/Sound/Toggle/Off", "Panel/Music/Toggle/Off", "Panel/Vibration/Toggle/Off"],
              "textLabel": "Panel/Title", "textSound": "Panel/Sound/Label", "textMusic": "Panel/Music/Label",
              "textVibration": "Panel/Vibration/Label"}
    write("Settings/SettingView", view_root("SettingView", "SettingView", 30, [dim(), panel], fields))


# ---- Language ----------------------------------------------------------------------

def language():
    write("Language/ButtonLanguage", node("ButtonLanguage", at(0, 0, 440, 78), [
        image(PANEL_LIGHT, raycast=True), {"type": "Button"},
        {"type": "ButtonLanguage", "button": "", "text": "Label", "objectsSelected": ["Selected", "Check"]}], [
        node("Selected", stretch(), [image([1, 0.86, 0.35, 0.35])], active=False),
        label("Label", "English", at(-20, 0, 340, 70), 34, align="MiddleLeft"),
        node("Check", at(180, 0, 48, 48), [image(WHITE, UI + "Check")], active=False),
    ]))
    header = button("Header", at(0, 0, 460, 90), UI + "TabActive", children=[
        label("Text", "English", at(-30, 0, 360, 80), 40),
        node("Arrow", at(190, 0, 48, 48), [image(WHITE, UI + "Arrow")]),
    ])
    list_panel = node("List", at(0, -260, 460, 420), [image(PANEL_LIGHT)], [
        node("Viewport", stretch(), [image([0, 0, 0, 0.01], raycast=True), {"type": "RectMask2D"},
                                     {"type": "ScrollRect", "content": "Panel/DropDown/List/Viewport/Content",
                                      "vertical": True}], [
            node("Content", dict(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 0]), [
                {"type": "VerticalLayoutGroup", "padding": [10, 10, 10, 10], "spacing": 8,
                 "childAlignment": "UpperCenter", "fitHeight": True}]),
        ]),
    ], active=False)
    dropdown = node("DropDown", at(0, 170, 460, 90), [
        {"type": "DropDown", "header": "Panel/DropDown/Header", "panel": "Panel/DropDown/List",
         "arrow": "Panel/DropDown/Header/Arrow", "scroll": "Panel/DropDown/List/Viewport", "isOpen": False}],
        [list_panel, header])
    confirm = button("Confirm", at(0, -270, 360, 100), UI + "ButtonCoin", children=[
        label("Text", "Confirm", at(0, 0, 340, 90), 44),
        node("Picture", at(0, 0, 10, 10), [image(WHITE, "Objects/SelectLanguage/UI/English/SelectLanguage/ButtonPlay",
                                                  native=True)], active=False),
    ])
    panel = node("Panel", at(0, 40, 620, 760), [image(PANEL)], [
        label("Title", "Select language", at(0, 300, 560, 80), 48, GOLD),
        confirm,
        # Last, so its open list is drawn over the confirm button.
        dropdown,
    ])
    fields = {"buttonTemplate": "Templates/Screens/Language/ButtonLanguage",
              "rectGroup": "Panel/DropDown/List/Viewport/Content", "buttonPlay": "Panel/Confirm",
              "imageButtonPlay": "Panel/Confirm/Picture", "textPlay": "Panel/Confirm/Text", "textLabel": "Panel/Title",
              "textDown": "Panel/DropDown/Header/Text", "dropDown": "Panel/DropDown"}
    write("Language/SelectLanguageView", view_root("SelectLanguageView", "SelectLanguageView", 30, [dim(), panel],
                                                   fields))


# ---- Level select ------------------------------------------------------------------

def level_select():
    write("LevelSelect/SelectLevelButton", node("SelectLevelButton", at(0, 0, 180, 180), [
        {"type": "Button"}, {"type": "EventVibration", "timeMs": 40},
        {"type": "SelectLevelButtonView", "imagePassed": "Passed", "imageCurrent": "Current", "imageLock": "Locked",
         "btn": "", "textLevel": "Number"}], [
        node("Passed", stretch(), [image(WHITE, UI + "LevelPassed", raycast=True)]),
        node("Current", stretch(), [image(WHITE, UI + "LevelCurrent", raycast=True)]),
        node("Locked", stretch(), [image(WHITE, UI + "LevelLocked", raycast=True)]),
        label("Number", "01", at(0, 6, 170, 120), 64),
    ]))
    children = [
        node("Background", stretch(), [image([0.12, 0.16, 0.26, 1], raycast=True)]),
        label("Title", "Select Level", at(0, 500, 560, 90), 56, GOLD),
        button("Home", at(300, 570, 96, 96), UI + "TabActive", children=[icon("Icon", "Back", at(0, 0, 64, 64))]),
        node("Viewport", at(0, -80, 640, 1000), [image([0, 0, 0, 0.15], raycast=True), {"type": "RectMask2D"},
                                                 {"type": "ScrollRect", "content": "Viewport/Container"}], [
            node("Container", dict(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 0]), [
                {"type": "GridLayoutGroup", "padding": [20, 20, 20, 20], "spacing": [20, 20], "cellSize": [180, 180],
                 "constraintCount": 3, "childAlignment": "UpperCenter", "fitHeight": True}]),
        ]),
    ]
    fields = {"label": "Title", "btnHome": "Home", "templateButton": "Templates/Screens/LevelSelect/SelectLevelButton",
              "container": "Viewport/Container"}
    write("LevelSelect/SelectLevelView", view_root("SelectLevelView", "SelectLevelView", 30, children, fields))


# ---- Shop --------------------------------------------------------------------------

def shop():
    write("Shop/SkinRow", node("SkinRow", at(0, 0, 660, 250), [
        {"type": "HorizontalLayoutGroup", "spacing": 20, "childAlignment": "MiddleCenter"},
        {"type": "SkinRow"}]))
    write("Shop/SkinPreview", node("SkinPreview", at(0, 0, 200, 240), [
        {"type": "SkinPreview", "previewImage": "Picture", "stageImage": "Stage", "claimButRoot": "Claim",
         "selectButton": "Stage", "unselectedStage": UI + "StageUnselected", "selectedStage": UI + "StageSelected"}], [
        node("Stage", stretch(), [image(WHITE, UI + "StageUnselected", raycast=True), {"type": "Button"},
                                  {"type": "EventVibration", "timeMs": 30}]),
        node("Picture", at(0, 16, 130, 195), [image(WHITE)]),
        node("Claim", at(0, -92, 190, 56), [
            {"type": "VerticalLayoutGroup", "spacing": 4, "childAlignment": "LowerCenter"}]),
    ]))
    write("Shop/CoinButton", node("CoinButton", at(0, 0, 180, 56), [
        image(WHITE, UI + "ButtonCoin", raycast=True), {"type": "Button"}, {"type": "EventVibration", "timeMs": 40},
        {"type": "CoinButton", "button": "", "coinAmountText": "Amount"}], [
        icon("Coin", "Coin", at(-56, 0, 40, 40)),
        label("Amount", "0", at(20, 0, 120, 50), 32),
    ]))
    write("Shop/AdButton", node("AdButton", at(0, 0, 180, 56), [
        image(WHITE, UI + "ButtonFree", raycast=True), {"type": "Button"}, {"type": "EventVibration", "timeMs": 40},
        {"type": "AdButton", "button": ""}], [
        icon("Video", "Video", at(-50, 0, 48, 40)),
        label("Free", "Free", at(22, 0, 110, 50), 30, localized=True),
    ]))
    stars = [node("Star%d" % i, at(x, y, s, s), [image(WHITE, UI + "Star")])
             for i, (x, y, s) in enumerate([(0, 40, 70), (-70, 0, 44), (70, 10, 50), (-40, -60, 36), (50, -50, 40)])]
    write("Shop/UnlockFx", node("UnlockFx", at(0, 0, 200, 200), [
        {"type": "ParticleAutoDestruct", "duration": 1.0}, {"type": "PlaySoundOnEnable", "soundId": "ClaimCoin"}], stars))

    def tab(name, tab_id, x, words, active):
        return node(name, at(x, 110, 300, 90), [
            image(WHITE, UI + ("TabActive" if active else "TabInactive"), raycast=True), {"type": "Button"},
            {"type": "EventVibration", "timeMs": 40},
            {"type": "TabButton", "button": "Body/" + name, "bgImage": "Body/" + name, "activeTex": UI + "TabActive",
             "deactiveTex": UI + "TabInactive", "id": tab_id, "canvas": "Body/" + tab_id + "Content",
             "isActive": active}], [
            label("Label", words, at(0, 0, 280, 80), 40, localized=True),
        ])

    skin_tab = tab("SkinTab", "Skin", -160, "Skins", True)
    pet_tab = tab("PetTab", "Pet", 160, "Pets", False)

    def content(tab_id, active):
        path = "Body/" + tab_id + "Content/Viewport/Rows"
        return node(tab_id + "Content", at(0, -290, 680, 660), [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], [
            node("Viewport", stretch(), [image([0, 0, 0, 0.18], raycast=True), {"type": "RectMask2D"},
                                         {"type": "ScrollRect", "content": path}], [
                node("Rows", dict(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 0]), [
                    {"type": "VerticalLayoutGroup", "padding": [0, 0, 10, 10], "spacing": 10,
                     "childAlignment": "UpperCenter", "fitHeight": True},
                    {"type": "SkinPanel", "rowRoot": path, "spriteCoin": UI + "ButtonCoin",
                     "spriteFree": UI + "ButtonFree"}]),
            ]),
        ], active=active)

    body = node("Body", dict(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[0, 1160],
                             anchoredPosition=[0, 0]), [image([0.14, 0.17, 0.3, 1], raycast=True)], [
        node("Stand", at(0, 330, 420, 330), [image(PANEL_LIGHT)], [
            node("Character", at(0, -130, 10, 10), [
                {"type": "SkeletonGraphic", "skeletonData": "Skeletons/Hero", "initialSkinName": "Classic",
                 "startingAnimation": "idle", "startingLoop": True, "raycastTarget": False}]),
        ]),
        skin_tab, pet_tab, content("Skin", True), content("Pet", False),
        node("TabGroup", at(0, 0, 10, 10), [{"type": "TabController", "tabs": ["Body/SkinTab", "Body/PetTab"],
                                             "startingTab": "Body/SkinTab"}]),
    ])
    # The body's own rectangle sets its children's places from its centre.
    children = [body,
                button("Close", at(300, 580, 96, 96), UI + "TabActive", children=[icon("Icon", "Close", at(0, 0, 60, 60))])]
    fields = {"closeBut": "Close", "tabController": "Body/TabGroup", "rowTemplate": "Templates/Screens/Shop/SkinRow",
              "skinPreviewTemplate": "Templates/Screens/Shop/SkinPreview", "skinPanel": "Body/SkinContent/Viewport/Rows",
              "petPanel": "Body/PetContent/Viewport/Rows", "adButTemplate": "Templates/Screens/Shop/AdButton",
              "coinButTemplate": "Templates/Screens/Shop/CoinButton", "characterSkeleton": "Body/Stand/Character",
              "unlockFxTemplate": "Templates/Screens/Shop/UnlockFx", "tabPetObject": "Body/PetTab"}
    write("Shop/SkinView", view_root("SkinView", "SkinView", 70, children, fields))


# ---- Daily rewards -----------------------------------------------------------------

def gift_box(kind):
    claim = [
        button("Free", at(0, -135, 210, 64), UI + "ButtonCoin", children=[
            label("Label", "Free", at(0, 0, 200, 56), 32, localized=True)], active=False),
        button("Video", at(0, -135, 210, 64), UI + "ButtonFree", children=[
            icon("Icon", "Video", at(-62, 0, 52, 42)),
            label("Label", "Free", at(22, 0, 130, 56), 30, localized=True)], active=False),
    ]
    box = node("Box", at(0, -40, 10, 10), [
        {"type": "SkeletonGraphic", "skeletonData": "Skeletons/GiftBox", "startingAnimation": "Idle",
         "startingLoop": True, "raycastTarget": False}])
    coin_gift = node("CoinGift", at(0, 40, 120, 80), [], [
        icon("Coin", "Coin", at(-30, 0, 56, 56)),
        label("Figure", "x0", at(30, 0, 90, 56), 34, GOLD),
    ])
    if kind == "coin":
        coin_gift["name"] = "Gift"
        children = [box, coin_gift] + claim
        fields = {"boxSkeleton": "Box", "buttonClaimNotAds": "Free", "buttonClaimAds": "Video", "ObjectsGift": "Gift",
                  "cointText": "Gift/Figure"}
        view = "DailyRewardsCoinView"
    else:
        # The coin and skin gifts grow out of the box only once one of them becomes the gift.
        coin_gift["transform"] = {"scale": [0, 0, 1]}
        skin_gift = node("SkinGift", at(0, 40, 120, 120), [], [
            node("Skin", at(0, 0, 10, 10), [image(WHITE)]),
        ], scale=0)
        gift = node("Gift", at(0, 40, 100, 100), [], [
            node("Sparkle", at(0, 0, 10, 10), [
                {"type": "SkeletonGraphic", "skeletonData": "Skeletons/GiftBox", "startingAnimation": "Idle",
                 "startingLoop": True, "raycastTarget": False}], scale=0.5),
        ])
        children = [box, gift, coin_gift, skin_gift] + claim
        fields = {"boxSkeleton": "Box", "giftSkeleton": "Gift/Sparkle", "buttonClaimNotAds": "Free",
                  "buttonClaimAds": "Video", "ObjectsGift": "Gift", "skin": "SkinGift/Skin", "scaleSkin": 1.0,
                  "ObjectGiftCoin": "CoinGift", "ObjectGiftSkin": "SkinGift", "cointText": "CoinGift/Figure"}
        view = "DailyRewardsSkinView"
    return node(view, at(0, 0, 280, 340), [image([1, 1, 1, 0.06]), dict(type=view, **fields)], children)


def daily_rewards():
    write("DailyRewards/CoinBox", gift_box("coin"))
    write("DailyRewards/SkinBox", gift_box("skin"))
    children = [
        dim(),
        label("Title", "DailyRewards", at(0, 500, 600, 90), 56, GOLD, localized=True),
        node("Container", at(0, -20, 620, 720), [
            {"type": "GridLayoutGroup", "spacing": [30, 30], "cellSize": [280, 340], "constraintCount": 2,
             "childAlignment": "MiddleCenter"}]),
        node("BigBox", at(0, -40, 10, 10), [
            {"type": "SkeletonGraphic", "skeletonData": "Skeletons/GiftBox", "startingAnimation": "Idle",
             "startingLoop": True, "raycastTarget": False}], scale=2.5),
        button("Back", at(0, -520, 300, 90), UI + "TabActive", children=[
            label("Label", "Home", at(0, 0, 280, 80), 40, localized=True)]),
    ]
    fields = {"container": "Container", "coinTemplate": "Templates/Screens/DailyRewards/CoinBox",
              "skinTemplate": "Templates/Screens/DailyRewards/SkinBox", "btnBack": "Back",
              "startDelayTimeShow": 0.5, "boxSkeleton": "BigBox"}
    write("DailyRewards/DailyRewardsView", view_root("DailyRewardsView", "DailyRewardsView", 40, children, fields))


# ---- Lucky gift --------------------------------------------------------------------

def lucky_gift():
    stars = [node("Star%d" % i, at(x, y, s, s), [image(WHITE, UI + "Star")])
             for i, (x, y, s) in enumerate([(0, 90, 80), (-110, 20, 56), (110, 30, 64), (-70, -80, 48), (80, -70, 52),
                                            (0, -120, 40)])]
    write("LuckyGift/Burst", node("Burst", at(0, 0, 300, 300), [
        {"type": "ParticleAutoDestruct", "duration": 1.2}, {"type": "PlaySoundOnEnable", "soundId": "ClaimCoin"}], stars))

    def gift(i, x):
        return node("Gift%d" % i, at(x, 0, 200, 220), [
            image([1, 1, 1, 0.06], raycast=True), {"type": "Button"}, {"type": "EventVibration", "timeMs": 40},
            {"type": "GiftView"}], [
            node("Box", at(0, -60, 10, 10), [
                {"type": "SkeletonGraphic", "skeletonData": "Skeletons/GiftBox", "startingAnimation": "Idle",
                 "startingLoop": True, "raycastTarget": False}], scale=1.4),
        ])

    select = node("Select", at(0, 0, 680, 300), [], [
        label("Hint", "ChooseGift", at(0, 220, 600, 70), 40, localized=True),
        gift(0, -220), gift(1, 0), gift(2, 220),
    ])
    opened = node("Open", at(0, 0, 680, 700), [], [
        node("GiftBox", at(0, -160, 10, 10), [
            {"type": "SkeletonGraphic", "skeletonData": "Skeletons/GiftBox", "startingAnimation": "Idle",
             "startingLoop": True, "raycastTarget": False}], scale=2.6),
        node("Target", at(0, 150, 10, 10), []),
        # Grows out of the box when it opens.
        node("Content", at(0, -100, 200, 200), [], [
            node("Picture", at(0, 0, 10, 10), [image(WHITE)]),
            node("Coins", at(0, 0, 260, 90), [], [
                icon("Coin", "Coin", at(-70, 0, 80, 80)),
                label("Amount", "0", at(50, 0, 160, 80), 60, GOLD),
            ], active=False),
        ], scale=0),
        node("StarRoot", at(0, 150, 10, 10), []),
    ], active=False)
    keep = node("Keep", at(0, -380, 600, 200), [], [
        button("KeepIt", at(0, 40, 420, 100), UI + "ButtonFree", children=[
            icon("Icon", "Video", at(-150, 0, 70, 56)),
            label("Label", "KeepIt", at(30, 0, 320, 90), 44, localized=True)]),
        button("LoseIt", at(0, -70, 300, 70), UI + "TabInactive", children=[
            label("Label", "NoThanks", at(0, 0, 280, 64), 32, localized=True)]),
    ], active=False)
    children = [dim(), label("Title", "LuckyGift", at(0, 500, 600, 90), 56, GOLD, localized=True), select, opened, keep]
    fields = {"gifts": ["Select/Gift0", "Select/Gift1", "Select/Gift2"], "panelSelect": "Select",
              "panelOpen": "Open", "panelKeep": "Keep", "btnKeepIt": "Keep/KeepIt", "btnLoseIt": "Keep/LoseIt",
              "giftBoxSkeleton": "Open/GiftBox", "boxContentRoot": "Open/Content",
              "contentImage": "Open/Content/Picture", "targetOpenGift": "Open/Target",
              "coinAmountGroup": "Open/Content/Coins", "coinAmountText": "Open/Content/Coins/Amount",
              "burstTemplate": "Templates/Screens/LuckyGift/Burst", "starExplosionRoot": "Open/StarRoot"}
    write("LuckyGift/LuckyGiftView", view_root("LuckyGiftView", "LuckyGiftView", 40, children, fields))


if __name__ == "__main__":
    home()
    settings()
    language()
    level_select()
    shop()
    daily_rewards()
    lucky_gift()
