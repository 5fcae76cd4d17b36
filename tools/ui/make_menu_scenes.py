#!/usr/bin/env python3
"""Writes the main-menu scenes and their templates from one layout description:

  data/prefabs/menus/level_button.json  an open level's button in the level list
  data/prefabs/menus/level_locked.json  a locked level's placeholder
  data/scenes/MainMenu.json             the game's first scene: the menu (every page) from its start page
  data/scenes/LevelSelect.json          the same menu opened at the level list (where levels return to)
  data/scenes/Shop.json                 the shop page on its own (tests and scripts load it by name)
  data/assets/animations/shop_page.json the shop page coming in when the menu shows it

Both scenes hold the whole menu rather than a copy of a template, so scripts and tools can name its objects.

Run `python3 tools/ui/make_menu_scenes.py` after changing the layout and commit the output.

Layout rules (canvas units, reference 1080 x 1920, match 0.5, so a 16:9 screen is 1080 units wide in portrait and
1080 tall in landscape): every page's top bar is anchored to the top edge; the rest of a page is anchored to the
centre and stays inside x -540..540, y -520..380, which is on screen in both orientations; the shop's panels
hang from the top bar and stand on the bottom edge, leaving the middle to the dragon.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

WHITE = [1, 1, 1, 1]
INK = [0.10, 0.07, 0.03, 1]          # text on gold buttons
GOLD = [0.98, 0.76, 0.26, 1]          # main buttons
SLATE = [0.27, 0.35, 0.50, 1]         # secondary buttons (white text)
DUSK = [0.17, 0.23, 0.35, 1]          # buttons greyed at first (white text stays readable on their lighter grey)
PAGE_BG = [0.06, 0.08, 0.13, 0.92]    # behind the pages' content
CREAM = [1.0, 0.93, 0.70, 1]          # coin balance and headings
SOFT = [0.82, 0.86, 0.93, 1]          # descriptions on dark backgrounds
MENU = "#menu/TowerDefenseMainMenu"


def rt(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=None, anchor_max=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
         "sizeDelta": list(size), "anchoredPosition": list(pos)}
    r["pivot"] = list(pivot if pivot else (anchor if anchor_max is None else (0.5, 0.5)))
    return r


def stretch(inset=(0, 0, 0, 0)):
    """Fills the parent, less left, bottom, right, top insets."""
    l, b, r, t = inset
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "sizeDelta": [-(l + r), -(b + t)], "anchoredPosition": [(l - r) / 2, (b - t) / 2]}


LANDSCAPE_NAMES = {"anchor": "anchorMin", "anchor_max": "anchorMax", "pos": "anchoredPosition", "size": "sizeDelta",
                   "viewport": "viewport", "fov": "fieldOfView", "position": "position"}


def landscape(s, oid, **placement):
    """Gives object `oid` its placement for landscape screens (a LandscapeLayout): `anchor` (also the anchor's
    maximum unless `anchor_max` is given), `pos`, `size`, or a camera's `viewport` and `fov`; what is left out keeps
    the portrait value."""
    if "anchor" in placement and "anchor_max" not in placement:
        placement["anchor_max"] = placement["anchor"]
    layout = {"type": "LandscapeLayout"}
    layout.update({LANDSCAPE_NAMES[k]: (list(v) if isinstance(v, tuple) else v) for k, v in placement.items()})
    next(o for o in s.objects if o["id"] == oid)["components"].append(layout)


def call(method, target=MENU, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


class Scene:
    def __init__(self):
        self.objects = []

    def add(self, oid, parent, components, active=True, name=None, **extra):
        o = {"id": oid}
        if name:
            o["name"] = name
        if parent:
            o["parent"] = parent
        if not active:
            o["active"] = False
        o.update(extra)
        o["components"] = components
        self.objects.append(o)
        return oid

    def text(self, oid, parent, text, size, rect, color=WHITE, align="MiddleCenter"):
        return self.add(oid, parent, [rect, {"type": "Text", "text": text, "fontSize": size, "alignment": align,
                                             "color": color}])

    def image(self, oid, parent, rect, sprite="", color=WHITE, raycast=False, active=True, **settings):
        img = {"type": "Image", "color": color, "raycastTarget": raycast}
        if sprite:
            img["sprite"] = sprite
        img.update(settings)
        return self.add(oid, parent, [rect, img], active=active)

    def button(self, oid, parent, label, on_click, rect, color=GOLD, text_color=INK, size=48, sprite="button",
               interactable=True, icon=None, active=True):
        b = {"type": "Button", "onClick": on_click}
        if not interactable:
            b["interactable"] = False
        self.add(oid, parent, [rect, {"type": "Image", "sprite": sprite, "color": color}, b], active=active)
        if icon:
            self.image(oid + "-icon", oid, rt((64, 64), (40, 0), (0, 0.5)), icon, text_color)
            inset = (100, 0, 20, 0)
        else:
            inset = (16, 0, 16, 0)
        if label:
            self.text(oid + "-label", oid, label, size, stretch(inset), text_color)
        return oid

    def write(self, path, comment):
        with open(os.path.join(ROOT, path), "w") as f:
            f.write('{\n "comment": ' + json.dumps(comment) + ',\n "objects": [\n')
            f.write(",\n".join("  " + json.dumps(o) for o in self.objects))
            f.write("\n ]\n}\n")


def page(s, oid, title, back=True, coins=True, sort=1, background=True, kind="SimpleMainMenuPage", extra=None,
         shown=False):
    comps = [{"type": "RectTransform"},
             {"type": "Canvas", "sortOrder": sort, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
              "enabled": shown}]
    page_comp = {"type": kind, "canvas": "#%s/Canvas" % oid}
    if coins:
        page_comp["currencyText"] = "#%s-coins-text/Text" % oid
    page_comp.update(extra or {})
    comps.append(page_comp)
    s.add(oid, "menu", comps)
    if background:
        s.image(oid + "-bg", oid, stretch(), color=PAGE_BG, raycast=True)
    top_bar(s, oid, title, back, coins)
    return oid


def top_bar(s, oid, title, back, coins, back_call=None):
    if back:
        s.button(oid + "-back", oid, "", [back_call or call("Back")], rt((120, 120), (24, -20), (0, 1)), SLATE, WHITE)
        s.image(oid + "-back-icon", oid + "-back", rt((64, 64)), "back", WHITE)
    if title:
        s.text(oid + "-title", oid, title, 56, rt((480, 120), (0, -20), (0.5, 1)), CREAM)
    if coins:
        box = s.image(oid + "-coins", oid, rt((260, 110), (-24, -25), (1, 1)), "panel_dark")
        s.image(oid + "-coins-icon", box, rt((70, 70), (22, 0), (0, 0.5)), "coin")
        s.text(oid + "-coins-text", box, "0", 46, stretch((100, 0, 22, 0)), CREAM, "MiddleRight")


def column(s, parent, oid, top, rows, width, height, gap):
    """Buttons one above the other from y = top down; rows are (id, label, on_click, color, text colour, extra)."""
    y = top - height / 2
    for rid, label, on_click, color, text_color, extra in rows:
        s.button(rid, parent, label, on_click, rt((width, height), (0, y)), color, text_color, **extra)
        y -= height + gap


def menu_template():
    s = Scene()
    s.add("menu", None, [
        {"type": "TowerDefenseMainMenu", "StartMenu": "#page-start/SimpleMainMenuPage",
         "MainMenu": "#page-main/SimpleMainMenuPage", "loadingMenu": "#page-loading/LoadingMenu",
         "optionsMenu": "#page-options/OptionsMenu", "levelSelectMenu": "#page-levels/LevelSelectScreen",
         "playerSelection": "#page-shop/ShowShopMenu", "ShopSelectMenu": "#page-shop/ShowShopMenu",
         "ModeSelectMenu": "#page-mode/ShowModeMenu", "quitConfirm": "#quit"},
        {"type": "AppInfo", "APP_NAME": "Brimwald", "APPSTORE_ID": "6480001234",
         "PLAYSTORE_LINK": "https://play.google.com/store/apps/details?id=com.brimwald.game",
         "SUPPORT_EMAIL": "support@brimwald.example"}], name="Main Menu")

    # Start page: the game's name over the scenery, Play, and Quit (which asks first).
    page(s, "page-start", None, back=False, coins=False, background=False, shown=True)
    s.text("start-title", "page-start", "BRIMWALD", 132, rt((1040, 180), (0, 250)), GOLD)
    s.text("start-subtitle", "page-start", "Ride the dragons of the northern isles", 42, rt((1000, 80), (0, 140)),
           SOFT)
    s.button("btn-start", "page-start", "PLAY", [call("ShowMainMenuScreen")], rt((480, 150), (0, -120)), size=64)
    s.button("btn-start-quit", "page-start", "Quit", [call("AskToQuit")], rt((300, 100), (0, -330)), SLATE, WHITE,
             size=44)
    s.image("quit", "page-start", stretch(), color=[0, 0, 0, 0.7], raycast=True)
    s.image("quit-panel", "quit", rt((820, 440)), "panel_dark")
    s.text("quit-text", "quit-panel", "Quit Brimwald?", 60, rt((760, 120), (0, 100)), WHITE)
    s.button("btn-quit-yes", "quit-panel", "Quit", [call("QuitGame")], rt((320, 120), (-190, -90)), SLATE, WHITE)
    s.button("btn-quit-no", "quit-panel", "Stay", [call("CancelQuit")], rt((320, 120), (190, -90)))

    # Main menu.
    page(s, "page-main", "Main menu")
    column(s, "page-main", None, 330, [
        ("btn-play", "Play", [call("ShowModeMenu")], GOLD, INK, {"size": 52}),
        ("btn-dragons", "Dragons", [call("ShowShopMenu")], GOLD, INK, {"size": 52}),
        ("btn-options", "Options", [call("ShowOptionsMenu")], SLATE, WHITE, {}),
        ("btn-rate", "Rate us", [call("RateUs")], SLATE, WHITE, {}),
        ("btn-contact", "Contact us", [call("ContactUs")], SLATE, WHITE, {}),
    ], 620, 120, 28)

    # Game modes: each button with a line saying what it is.
    page(s, "page-mode", "Game mode", kind="ShowModeMenu")
    modes = [
        ("btn-story", "Story", "Learn to fly, then the story levels", [call("OpenStoryMode")], True),
        ("btn-levels", "Levels", "Story and tower-defence levels", [call("ShowLevelSelectMenu")], True),
        ("btn-flight", "Flight game", "Dodge through the endless tunnel",
         [call("Load", "#page-loading/LoadingMenu", "Runner")], True),
        ("btn-race", "Race", "Race a rival dragon round the isle",
         [call("Load", "#page-loading/LoadingMenu", "Race")], True),
    ]
    y = 300 - 75
    for rid, label, line, on_click, live in modes:
        s.button(rid, "page-mode", "", on_click, rt((760, 150), (0, y)), GOLD if live else SLATE, INK,
                 interactable=live)
        s.text(rid + "-label", rid, label, 52, rt((700, 70), (0, 28)), INK if live else WHITE)
        s.text(rid + "-line", rid, line, 32, rt((700, 50), (0, -36)), INK if live else WHITE)
        y -= 150 + 30

    # Level list: a scroll view of level buttons built from the catalogue.
    page(s, "page-levels", "Choose a level", kind="LevelSelectScreen", extra={
        "selectionPrefab": "%menus/level_button", "lockPrefab": "%menus/level_locked",
        "layout": "#levels-content/LayoutGroup", "backButton": "#page-levels-back/Button",
        "mouseScroll": "#levels-view/MouseScroll"})
    s.add("levels-view", "page-levels", [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 1], "pivot": [0.5, 0.5],
         "sizeDelta": [1000, -200], "anchoredPosition": [0, -70]},
        {"type": "Image", "color": [0, 0, 0, 0.01]},
        {"type": "ScrollRect", "content": "#levels-content/RectTransform", "horizontal": False, "vertical": True},
        {"type": "MouseScroll", "m_ScrollRect": "#levels-view/ScrollRect"}])
    s.add("levels-content", "levels-view", [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "sizeDelta": [0, 200], "anchoredPosition": [0, 0]},
        {"type": "LayoutGroup", "direction": "Vertical", "spacing": 24, "childAlignment": "UpperCenter",
         "fitToChildren": True, "padding": {"left": 0, "right": 0, "top": 10, "bottom": 10}}])

    # Loading page: over every other page while a scene loads.
    page(s, "page-loading", None, back=False, coins=False, sort=20, kind="LoadingMenu",
         extra={"loadingSlider": "#loading-bar/Slider"})
    s.objects[-1]["components"][1]["color"] = [0.03, 0.04, 0.07, 1]
    s.text("loading-text", "page-loading", "Loading...", 64, rt((800, 100), (0, 90)), CREAM)
    s.add("loading-bar", "page-loading", [rt((800, 44), (0, -20)),
                                          {"type": "Slider", "minValue": 0, "maxValue": 1, "interactable": False}])

    # Options.
    page(s, "page-options", "Options", coins=False, kind="OptionsMenu", extra={
        "masterSlider": "#opt-master/Slider", "sfxSlider": "#opt-sfx/Slider", "musicSlider": "#opt-music/Slider",
        "touchSensitivitySlider": "#opt-look/Slider", "quailtyDropDown": "#opt-quality/Dropdown",
        "postProcessingToggle": "#opt-post/Toggle"})
    opts = "#page-options/OptionsMenu"
    rows = [
        ("opt-master", "Master volume", {"type": "Slider", "onValueChanged": [call("UpdateVolumes", opts)]}),
        ("opt-sfx", "Effects volume", {"type": "Slider", "onValueChanged": [call("UpdateVolumes", opts)]}),
        ("opt-music", "Music volume", {"type": "Slider", "onValueChanged": [call("UpdateVolumes", opts)]}),
        ("opt-look", "Look sensitivity", {"type": "Slider", "minValue": 1, "maxValue": 10,
                                          "onValueChanged": [call("LookSensitivity", opts)]}),
        ("opt-quality", "Graphics quality", {"type": "Dropdown", "options": ["Low", "Medium", "High"],
                                             "onValueChanged": [call("QuailtySettings", opts)]}),
        ("opt-post", "Post-processing", {"type": "Toggle", "isOn": False,
                                         "onValueChanged": [call("PostProcessingToggle", opts)]}),
    ]
    y = 320
    for rid, label, widget in rows:
        s.text(rid + "-label", "page-options", label, 42, rt((440, 90), (-250, y)), WHITE, "MiddleLeft")
        size = (90, 90) if widget["type"] == "Toggle" else (460, 80 if widget["type"] == "Dropdown" else 60)
        x = 250 - (460 - size[0]) / 2
        s.add(rid, "page-options", [rt(size, (x, y)), widget])
        y -= 110
    s.button("opt-tutorial", "page-options", "Start the tutorial again", [call("ResetTutorial", opts)],
             rt((700, 100), (0, y - 20)), SLATE, WHITE, size=40)

    shop(s, "menu")
    return s


ABILITIES = [("health", "Health", "UpgradeHealth", "icon_health"), ("stamina", "Stamina", "UpgradeStamina", "icon_stamina"),
             ("mana", "Mana", "UpgradeMana", "icon_mana"), ("lung", "Lung capacity", "UpgradeLungCapacity", "icon_lung")]


def shipped_shop():
    src = json.load(open(os.path.join(ROOT, "data", "scenes", "Shop.json")))
    return {o["id"]: o for o in src["objects"]}


def shop_roster():
    return next(c for c in shipped_shop()["shop"]["components"] if c["type"] == "PlayerUpgrades")["Character"]


def shop(s, parent):
    """The dragon roster and upgrades: a page object (models and canvas together) shown by activation. Under the
    menu its back button returns to the previous page; alone (parent None) it loads the main menu. The roster is
    read from the shipped Shop scene, which this script also writes, so it stays the one list of dragons."""
    by_id = shipped_shop()
    roster = shop_roster()

    if parent:
        # The page's animator brings the dragon in when the menu shows the page (see shop_page_animation()).
        s.add("page-shop", parent, [{"type": "ShowShopMenu", "currencyText": "#page-shop-coins-text/Text",
                                     "animator": "#page-shop/Animator"},
                                    {"type": "Animator", "controller": "@animations/shop_page",
                                     "unscaledTime": True}],
              active=False)
    else:
        s.add("page-shop", None, [{"type": "SceneLoader", "sceneToLoadName": "MainMenu"}])
    for k, dragon in enumerate(roster):
        model = by_id["model%d" % k]
        s.add("model%d" % k, "page-shop", [model["components"][0],
                                           {"type": "Rotator", "rotationSpeed": [0, 0.6, 0]}],
              active=k == 0, name=model.get("name"),
              transform={"position": list(STAND), "rotation": [20, 150, 0], "scale": [MODEL_SCALE] * 3})
        landscape(s, "model%d" % k, position=list(STAND_LANDSCAPE))
    upgrades = {"type": "PlayerUpgrades", "Character": roster, "NotEnoughCoinsMsg": "#msg-coins",
                "FullyUpgrade": "#msg-full", "UnlockPlayerBtn": "#btn-unlock", "PlayBtn": "#shop-owned",
                "UnlockPlayerText": "#txt-unlock/Text", "nameField": "#txt-name/Text", "desField": "#txt-des/Text"}
    for key, _, _, _ in ABILITIES:
        cap = {"health": "Health", "stamina": "Stamina", "mana": "Mana", "lung": "LungCapacity"}[key]
        upgrades["Shop%sPriceText" % cap] = "#price-%s/Text" % key
        upgrades["%sSlider" % cap] = "#bar-%s/Slider" % key
    s.add("shop", "page-shop", [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortOrder": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
        upgrades,
        {"type": "CurrencyText", "currencyChanged": "@core/currency_changed", "text": "#page-shop-coins-text/Text"}])
    # The scenery shows through the middle, so the panels carry the text.
    s.image("shop-head", "shop", rt((1040, 160), (0, -160), (0.5, 1)), "panel_dark")
    # In landscape the panels stand in a column on the right and the dragon turns on the left.
    landscape(s, "shop-head", anchor=(1, 1), pos=(-540, -150), size=(1040, 150))
    s.text("txt-name", "shop-head", "", 56, rt((1000, 70), (0, 32)), CREAM)
    s.text("txt-des", "shop-head", "", 32, rt((980, 50), (0, -36)), SOFT)
    # The arrows that turn the roster flank the reward button below the dragon, leaving it the whole width.
    for oid, method, x, lx, arrow in (("btn-prev", "PreviousPlayer", -450, 100, "arrow_left"),
                                      ("btn-next", "NextPlayer", 450, 764, "arrow_right")):
        s.button(oid, "shop", "", [call(method, "#shop/PlayerUpgrades")], rt((120, 120), (x, 654), (0.5, 0), (0.5, 0.5)),
                 SLATE, WHITE)
        s.image(oid + "-icon", oid, rt((70, 70)), arrow)
        landscape(s, oid, anchor=(0, 0), pos=(lx, 100))
    # A rewarded video for coins (the ad layer's button): greyed until a video is ready, +500 coins when it is
    # watched to the end.
    # Greyed, the button is see-through: a solid backing keeps its label readable over the dragon behind it.
    s.image("shop-reward-back", "shop", rt((600, 84), (0, 612), (0.5, 0)), "panel_dark")
    s.button("shop-reward", "shop", "Watch a video: +500 coins", [], rt((600, 84), (0, 612), (0.5, 0)),
             DUSK, WHITE, size=36, interactable=False)
    s.objects[-2]["components"] += [
        {"type": "RewardVideoButton", "rewardButton": "#shop-reward/Button", "startCanWatchAdWhenShown": True},
        {"type": "RewardedAdEvents", "CompleteRewardedAdToEarnCoins": [
            call("OnCompleteRewardedAdToRecoverLostGame", "#shop-reward/RewardVideoButton")]}]
    # Greyed while no video is ready, the button lets the dragon model behind it show through: outline the label.
    s.objects[-1]["components"][1]["outlineColor"] = [0, 0, 0, 0.85]
    for oid in ("shop-reward-back", "shop-reward"):
        landscape(s, oid, anchor=(1, 0), pos=(-540, 580))
    s.image("shop-abilities", "shop", rt((1040, 380), (0, 170), (0.5, 0)), "panel_dark")
    landscape(s, "shop-abilities", anchor=(1, 0), pos=(-540, 170))
    y = 135
    for key, label, method, icon in ABILITIES:
        s.image("icon-" + key, "shop-abilities", rt((64, 64), (-470, y)), icon, preserveAspect=True)
        s.text("lbl-" + key, "shop-abilities", label, 34, rt((250, 60), (-300, y)), WHITE, "MiddleLeft")
        s.add("bar-" + key, "shop-abilities", [rt((300, 30), (30, y)),
                                               {"type": "Slider", "minValue": 0, "maxValue": 1100, "interactable": False}])
        s.button("buy-" + key, "shop-abilities", "", [call(method, "#shop/PlayerUpgrades")], rt((300, 78), (340, y)))
        s.image("buy-%s-coin" % key, "buy-" + key, rt((50, 50), (30, 0), (0, 0.5)), "coin")
        s.text("price-" + key, "buy-" + key, "", 38, stretch((90, 0, 16, 0)), INK)
        y -= 90
    # Unlock: the button carries its price, so the shop hides both together for an owned dragon.
    s.button("btn-unlock", "shop", "", [call("UnlockPlayer", "#shop/PlayerUpgrades")], rt((520, 120), (0, 30), (0.5, 0)),
             active=False)
    landscape(s, "btn-unlock", anchor=(1, 0), pos=(-540, 30))
    s.text("btn-unlock-label", "btn-unlock", "Unlock", 48, rt((220, 100), (30, 0), (0, 0.5)), INK, "MiddleLeft")
    s.image("unlock-price-coin", "btn-unlock", rt((56, 56), (250, 0), (0, 0.5)), "coin")
    s.text("txt-unlock", "btn-unlock", "", 44, rt((190, 100), (-24, 0), (1, 0.5)), INK, "MiddleRight")
    # An owned dragon: choose it to ride, or play the chosen level with it at once.
    s.add("shop-owned", "shop", [rt((760, 120), (0, 30), (0.5, 0))])
    landscape(s, "shop-owned", anchor=(1, 0), pos=(-540, 30))
    s.button("btn-choose", "shop-owned", "Ride this dragon", [call("SelectPlayerToPlay", "#shop/PlayerUpgrades")],
             rt((380, 120), (0, 0), (0, 0.5)), SLATE, WHITE, size=38)
    s.add("btn-shop-play", "shop-owned", [rt((340, 120), (0, 0), (1, 0.5)),
                                          {"type": "Image", "sprite": "button", "color": GOLD},
                                          {"type": "Button", "onClick": [call("Play", "#btn-shop-play/PlayChosenLevel")]},
                                          {"type": "PlayChosenLevel", "shop": "#shop/PlayerUpgrades"}])
    s.text("btn-shop-play-label", "btn-shop-play", "Play", 56, stretch((16, 0, 16, 0)), INK)
    s.add("chosen-badge", "shop-head", [rt((200, 44), (-16, -10), (1, 1)),
                                        {"type": "Text", "text": "Your dragon", "fontSize": 30,
                                         "alignment": "MiddleRight", "color": GOLD}])
    s.add("chosen-watch", "shop", [{"type": "ChosenDragonBadge", "shop": "#shop/PlayerUpgrades", "badge": "#chosen-badge"}])
    for mid, words in (("msg-coins", "Not enough coins"), ("msg-full", "Fully upgraded")):
        s.image(mid, "shop", rt((700, 130), (0, 115)), "panel_dark", active=False)
        landscape(s, mid, anchor=(0, 0.5), pos=(432, 115))
        s.text(mid + "-text", mid, words, 48, stretch(), WHITE)
    top_bar(s, "page-shop", "Dragons", True, True,
            None if parent else call("LoadScene", "#page-shop/SceneLoader"))
    # The top bar of the shop sits on the shop's canvas.
    for o in s.objects:
        if o.get("parent") == "page-shop" and o["id"].startswith("page-shop-"):
            o["parent"] = "shop"


# The shop's dragons on their stand: small enough that the whole turning dragon, wings spread, stays between the
# panels on a portrait screen as tall as 9:19.5 (tests/app/ShopFramingTest.cpp); in landscape it stands left of the
# panels, seen through the camera's narrower landscape field of view.
MODEL_SCALE = 0.32
STAND = (0, 2.55, 6)
STAND_LANDSCAPE = (-2.13, 2.12, 6)
SHOP_FOV_LANDSCAPE = 40


def shop_page_animation(dragons):  # dragons: the names of the roster's model objects
    """The shop page's animator: "ShowMenu" brings the dragon on its stand in (growing from nothing with a slight
    overshoot) and pops the arrows that turn the roster, in 0.35 s; "HideMenu" takes them away at once (the page
    object is deactivated in the same call, so a slower exit would never be seen), which also leaves them ready
    for the next "ShowMenu". The panels with text stay still: a text keeps its size while its panel scales."""
    def track(path, points, size):
        return {"path": path, "property": "Scale", "keys": [{"time": t, "value": [v * size] * 3} for t, v in points]}
    targets = [(name, MODEL_SCALE) for name in dragons] + [("shop/btn-prev", 1), ("shop/btn-next", 1)]
    grow = [(0, 0.0), (0.25, 1.06), (0.35, 1.0)]
    return {
        "type": "AnimatorController",
        "comment": "The shop page coming in when the menu shows it; made by tools/ui/make_menu_scenes.py.",
        "defaultState": "Hidden",
        "states": [
            {"name": "Hidden", "tracks": [track(p, [(0, 0.0)], size) for p, size in targets]},
            {"name": "Shown", "tracks": [track(p, grow, size) for p, size in targets]}],
        # Hiding is listed first: after a hide and a show while the page was inactive both triggers are set, and
        # the page must end up shown.
        "transitions": [{"from": "", "to": "Hidden", "trigger": "HideMenu"},
                        {"from": "", "to": "Shown", "trigger": "ShowMenu"}]}


def level_button():
    s = Scene()
    s.add("level", None, [rt((960, 190)), {"type": "Image", "sprite": "panel_dark"},
                          {"type": "Button", "onClick": [call("ButtonClicked", "#level/LevelSelectButton")]},
                          {"type": "LevelSelectButton", "titleDisplay": "#level-title/Text",
                           "description": "#level-description/Text", "starAchieved": "star_full",
                           "stars": ["#level-star1/Image", "#level-star2/Image", "#level-star3/Image"]}],
          name="Level Button")
    s.text("level-title", "level", "", 48, rt((640, 70), (40, 38), (0, 0.5), (0, 0.5)), CREAM, "MiddleLeft")
    s.text("level-description", "level", "", 28, rt((640, 80), (40, -42), (0, 0.5), (0, 0.5)), SOFT, "UpperLeft")
    for k in range(3):
        s.image("level-star%d" % (k + 1), "level", rt((76, 76), (-40 - (2 - k) * 84, 0), (1, 0.5)), "star_empty",
                preserveAspect=True)
    return s


def level_locked():
    s = Scene()
    s.add("locked", None, [rt((960, 190)), {"type": "Image", "sprite": "panel_dark", "color": [0.75, 0.75, 0.78, 1]},
                           {"type": "Button", "interactable": False}, {"type": "LevelSelectButton"}],
          name="Locked Level")
    s.image("locked-icon", "locked", rt((100, 100), (50, 0), (0, 0.5)), "lock", preserveAspect=True)
    s.text("locked-text", "locked", "Locked: earn 2 stars on the level before", 34,
           rt((760, 100), (180, 0), (0, 0.5)), SOFT, "MiddleLeft")
    return s


def sounds(s, music):
    """The click every button of the scene plays (sound effects group; see click_sound) and the page's looping
    music (music group); the mixer's volumes, set on the options page, scale both."""
    s.add("ui-click", None, [{"type": "AudioSource", "clip": "@audio/click", "playOnAwake": False,
                              "outputMixerGroup": "SFX"}], name="UI Click")
    if music:
        s.add("music", None, [{"type": "AudioSource", "clip": "@audio/" + music, "loop": True, "playOnAwake": True,
                               "volume": 0.6, "outputMixerGroup": "Music"}], name="Music")


def click_sound(s):
    """The scene's ButtonClickSound, playing the ui-click source whenever a button is clicked. Added last: objects
    made before it keep the instance ids they had without it (the window derives each model's animation phase
    from its renderer's id)."""
    s.add("ui-click-sound", None, [{"type": "ButtonClickSound", "source": "#ui-click/AudioSource"}], name="Button Sound")
    return s


def menu_camera(s):
    """The menus' camera, which shows the shop's dragon (see STAND)."""
    s.add("camera", None, [{"type": "Camera", "backgroundColor": [0.10, 0.14, 0.26]}], name="Main Camera",
          tag="MainCamera", transform={"position": [0, 2, 0]})
    landscape(s, "camera", fov=SHOP_FOV_LANDSCAPE)


def scene(open_levels):
    s = Scene()
    sounds(s, "music_menu")
    menu_camera(s)
    s.add("sparkle", None, [{"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 1.5,
                             "startLifetime": 1.2, "startSpeed": 2.5, "startSize": 0.12,
                             "startColor": [1, 0.85, 0.4, 1], "maxParticles": 60,
                             "emission": {"enabled": True, "rateOverTime": 0, "burstCount": 40}},
                            {"type": "IntervalParticleSystemPlayer", "particleSystemToPlay": "#sparkle/ParticleSystem",
                             "interval": 4}], name="Menu Sparkle", transform={"position": [0, 1, 9]})
    s.objects += menu_template().objects
    if open_levels:
        s.add("open-levels", None, [{"type": "SceneStartEvent", "OnSceneStart": [
            call("ShowMainMenuScreen"), call("ShowLevelSelectMenu")]}])
    return s


def main():
    level_button().write("data/prefabs/menus/level_button.json",
                         "An open level in the level list; made by tools/ui/make_menu_scenes.py.")
    level_locked().write("data/prefabs/menus/level_locked.json",
                         "A locked level in the level list; made by tools/ui/make_menu_scenes.py.")
    with open(os.path.join(ROOT, "data", "assets", "animations", "shop_page.json"), "w") as f:
        models = shipped_shop()
        json.dump(shop_page_animation([models["model%d" % k]["name"] for k in range(len(shop_roster()))]), f, indent=1)
        f.write("\n")
    click_sound(scene(False)).write("data/scenes/MainMenu.json", "The game's first scene; made by tools/ui/make_menu_scenes.py.")
    standalone = Scene()
    menu_camera(standalone)
    sounds(standalone, "music_menu")
    shop(standalone, None)
    click_sound(standalone).write("data/scenes/Shop.json", "The dragon shop on its own; made by tools/ui/make_menu_scenes.py.")
    click_sound(scene(True)).write("data/scenes/LevelSelect.json",
                      "The main menu opened at the level list (levels return here); made by tools/ui/make_menu_scenes.py.")


if __name__ == "__main__":
    main()
