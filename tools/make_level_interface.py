#!/usr/bin/env python3
"""Builds the level interface of the "Game" scene (greybox): the elevator
panel, the room strip, the skip, shop and settings controls, the hand-reward
offer and the pause cover, all under a safe-area root; plus hand objects, a
material and a preview picture for every skin of the shipped catalogue.

Objects of the interface use ids 2000-2999 of assets/scenes/Game.json; the
script replaces that block each time it runs. Run from the repository root:
    python3 tools/make_level_interface.py
"""

import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "assets")
SCENE = os.path.join(ASSETS, "scenes", "Game.json")
CATALOGUE = os.path.join(ASSETS, "config", "skins", "MainSkins.json")
FIRST_ID, LAST_ID = 2000, 2999

CANVAS = 60  # the interface canvas
TAP_TO_PLAY = 420
GAME_CONTROLLER = 2  # component id
PLAYER_HAND_OBJ = 13  # component id
PLAYER_CONTROLLER = 11
BODY = 15
BLUE_ROPE, RED_ROPE = 21, 31
BLUE_ROPE_RENDERER, RED_ROPE_RENDERER = 206, 212

SKIN_COLOURS = {
    "Default": (0.30, 0.55, 0.95),
    "Red": (0.90, 0.25, 0.25),
    "Green": (0.30, 0.80, 0.35),
    "Yellow": (0.95, 0.85, 0.25),
    "Stripes": (0.95, 0.55, 0.20),
    "Dots": (0.70, 0.35, 0.85),
    "Neon": (0.20, 0.95, 0.90),
    "Gold": (0.95, 0.75, 0.15),
    "Crystal": (0.70, 0.90, 1.00),
    "Gift_Robot": (0.60, 0.62, 0.66),
    "Gift_Dragon": (0.25, 0.65, 0.30),
}
ROW_COINS = [25, 50, 75, 100, 150]


# ---- pictures ---------------------------------------------------------------

def write_png(path, size, pixel):
    """pixel(x, y) -> (r, g, b, a) floats in 0..1, y from the top."""
    rows = b""
    for y in range(size):
        line = bytearray([0])
        for x in range(size):
            line += bytes(max(0, min(255, int(round(c * 255)))) for c in pixel(x, y))
        rows += bytes(line)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def disc(size, inside, edge=1.5):
    """A disc of the picture's size; inside(x, y, u, v) gives the colour inside (u, v in -1..1)."""
    r = size / 2 - 1

    def pixel(x, y):
        dx, dy = x + 0.5 - size / 2, y + 0.5 - size / 2
        d = math.hypot(dx, dy)
        a = max(0.0, min(1.0, (r - d) / edge))
        if a <= 0:
            return (0, 0, 0, 0)
        c = inside(x, y, dx / r, dy / r)
        return (c[0], c[1], c[2], a)

    return pixel


def skin_preview(skin, colour):
    dark = tuple(c * 0.6 for c in colour)

    def inside(x, y, u, v):
        if skin == "Stripes" and int((u + v + 2) * 4) % 2:
            return dark
        if skin == "Dots" and math.hypot((u * 3) % 1 - 0.5, (v * 3) % 1 - 0.5) < 0.25:
            return (1, 1, 1)
        if math.hypot(u, v) > 0.82:
            return dark  # rim
        shine = max(0.0, 1 - math.hypot(u + 0.35, v + 0.35) * 2.2)
        return tuple(min(1.0, c + shine * 0.5) for c in colour)

    return disc(64, inside)


def icon_pictures():
    out = {}
    grey = (0.55, 0.57, 0.62)

    def gear(x, y, u, v):
        ang = math.atan2(v, u)
        rad = math.hypot(u, v)
        if rad < 0.3:
            return (0.2, 0.22, 0.26)
        tooth = math.cos(ang * 8) > 0.3
        return grey if rad < 0.72 or tooth else (0.2, 0.22, 0.26)

    out["Gear"] = disc(64, gear)
    out["SoundOn"] = disc(48, lambda x, y, u, v: (0.3, 0.8, 0.4) if abs(u) > 0.15 or v > -0.1 else (1, 1, 1))
    out["SoundOff"] = disc(48, lambda x, y, u, v: (0.85, 0.25, 0.25) if abs(u - v) > 0.25 else (1, 1, 1))
    out["ToggleOn"] = disc(56, lambda x, y, u, v: (0.95, 0.95, 0.95))
    out["ToggleOff"] = disc(56, lambda x, y, u, v: (0.35, 0.35, 0.4))

    def gift(x, y, u, v):
        if abs(u) < 0.16 or abs(v) < 0.16:
            return (0.98, 0.85, 0.25)  # ribbon
        return (0.9, 0.3, 0.55)

    out["Gift"] = disc(64, gift, edge=0.01)
    out["Glow"] = disc(64, lambda x, y, u, v: (1, 0.95, 0.6))
    return out


# ---- scene objects ----------------------------------------------------------

class Ids:
    def __init__(self, first):
        self.next = first

    def __call__(self):
        i = self.next
        self.next += 1
        if i > LAST_ID:
            raise SystemExit("out of the interface's id range")
        return i


ids = Ids(FIRST_ID)
objects = []


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=None):
    f = {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        f["pivot"] = list(pivot)
    return {"id": ids(), "type": "RectTransform", "fields": f}


def stretch():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def comp(kind, **fields):
    return {"id": ids(), "type": kind, "fields": fields} if fields else {"id": ids(), "type": kind}


def image(colour=(1, 1, 1, 1), sprite=None, **more):
    f = {"color": list(colour)}
    if sprite:
        f["sprite"] = {"asset": sprite}
    f.update(more)
    return comp("Image", **f)


def text(value, size=22, colour=(1, 1, 1, 1), align=4):
    return comp("Text", text=value, fontSize=size, color=list(colour), alignment=align)


def obj(name, parent, components, active=True, transform=None):
    o = {"id": ids(), "name": name, "parent": parent}
    if not active:
        o["active"] = False
    o["layer"] = 5
    if transform:
        o["transform"] = transform
    o["components"] = components
    objects.append(o)
    return o


def ref(i):
    return {"ref": i}


def scale_tween():
    """Shows the object when played forward (scale 0 -> 1), hides it played backwards."""
    return comp("TweenAnimation", autoPlay=False,
                animations=[{"kind": 4, "endValue": [1, 1, 1], "duration": 0.25, "ignoreTimeScale": True}])


def button(name, parent, label, pos, size, anchor=(0.5, 0.5), colour=(0.2, 0.45, 0.85, 1), extra=(),
           on_click=None, active=True, transform=None):
    r = rect(anchor, None, pos, size)
    img = image(colour)
    btn = comp("Button", onClick=on_click) if on_click else comp("Button")
    o = obj(name, parent, [r, img, btn, *extra], active, transform)
    obj("Label", o["id"], [stretch(), text(label, 22)])
    return o, btn


def build_interface():
    safe = obj("SafeArea", CANVAS, [stretch(), comp("SafeArea")])
    S = safe["id"]

    # Room strip, top centre.
    strip_group = comp("CanvasGroup")
    strip_rect = rect((0.5, 1), None, (20, -80), (360, 90))
    strip_comp = {"id": ids(), "type": "LevelsProgress", "fields": {}}
    strip = obj("RoomStrip", S, [strip_rect, strip_group, strip_comp])
    obj("Back", strip["id"], [rect((0.5, 0), None, (0, 22), (320, 12)), image((0.15, 0.16, 0.2, 0.8))])
    bar_img = image((0.35, 0.85, 0.45, 1), None, type=3, fillMethod=0, fillOrigin=0, fillAmount=0.0)
    obj("Bar", strip["id"], [rect((0.5, 0), None, (0, 22), (320, 12)), bar_img])
    floor_text = text("", 24, (1, 1, 1, 1))
    obj("FloorText", strip["id"], [rect((0.5, 1), None, (0, -14), (300, 30)), floor_text])
    indicators = []
    for i in range(5):
        x = -140 + 70 * i
        room = obj("Room%d" % i, strip["id"], [rect((0.5, 0), None, (x, 22), (46, 46))])
        outline_img = image((1, 1, 1, 1), None)
        obj("Outline", room["id"], [rect((0.5, 0.5), None, (0, 0), (46, 46)), outline_img])
        room_img = image((0.5, 0.5, 0.55, 1), None)
        shadow = comp("Shadow", effectColor=[0, 0, 0, 0.5])
        outline2 = comp("Outline", effectColor=[0, 0, 0, 0.5])
        obj("Image", room["id"], [rect((0.5, 0.5), None, (0, 0), (38, 38)), room_img, shadow, outline2])
        done_img = image((1, 1, 1, 1), "textures/hub/Arrow.png")
        obj("Done", room["id"], [rect((0.5, 0.5), None, (0, 0), (26, 26)), done_img], active=False)
        indicators.append({"roomImage": ref(room_img["id"]), "completedIcon": ref(done_img["id"]),
                           "outline": ref(outline_img["id"]), "shadow": ref(shadow["id"]),
                           "outline2": ref(outline2["id"])})
    strip_comp["fields"] = {
        "gameController": ref(GAME_CONTROLLER), "indicators": indicators,
        "progressBar": ref(bar_img["id"]), "floorText": ref(floor_text["id"]),
        "activeRoom": {"Indecator": [1, 0.4, 0.7, 1], "Outline": [1, 1, 1, 1], "Shodow": [0, 0, 0, 0.6]},
        "compliteRoom": {"Indecator": [0.35, 0.85, 0.45, 1], "Outline": [0.2, 0.5, 0.25, 1],
                         "Shodow": [0, 0, 0, 0.4]},
        "notActiveRoom": {"Indecator": [0.45, 0.46, 0.5, 1], "Outline": [0.3, 0.3, 0.34, 1],
                          "Shodow": [0, 0, 0, 0.3]},
        "canvasGroup": ref(strip_group["id"]),
    }

    # Skip button, right edge; shown by its tween once a video is ready.
    skip_tween = scale_tween()
    skip_comp = {"id": ids(), "type": "SkipRewardButton",
                 "fields": {"gameController": ref(GAME_CONTROLLER), "tween": ref(skip_tween["id"])}}
    button("SkipButton", S, "Skip", (-70, 120), (120, 64), (1, 0.5), (0.95, 0.6, 0.15, 1),
           extra=(skip_tween, skip_comp), transform={"scale": [0, 0, 0]})

    # Shop button, top right.
    shop_tween = scale_tween()
    shop_comp = {"id": ids(), "type": "ShopBtnHelper",
                 "fields": {"gameController": ref(GAME_CONTROLLER), "tween": ref(shop_tween["id"])}}
    shop, _ = button("ShopButton", S, "Shop", (-60, -60), (96, 72), (1, 1), (0.35, 0.7, 0.35, 1),
                     extra=(shop_tween, shop_comp), transform={"scale": [0, 0, 0]})

    # Settings drop-down, top left: a slider whose fill reveals the entries below the gear.
    menu_comp = {"id": ids(), "type": "HCSettingsMenu", "fields": {}}
    menu = obj("Settings", S, [rect((0, 1), None, (60, -60), (72, 72)), menu_comp])
    slider_comp = {"id": ids(), "type": "Slider", "fields": {}}
    slider = obj("Slider", menu["id"], [rect((0.5, 1), None, (0, 36), (72, 320), (0.5, 1)),
                                        slider_comp])
    fill_rect = rect((0, 0), (1, 1), (0, 0), (0, 0))
    fill = obj("Fill", slider["id"], [fill_rect, image((0.12, 0.13, 0.17, 0.85)), comp("RectMask2D")])
    content = obj("Content", fill["id"], [rect((0, 1), (1, 1), (0, 0), (0, 320), (0.5, 1))])
    sound_toggle = comp("Toggle")
    back_img = image((1, 1, 1, 1), "textures/ui/ToggleOn.png")
    sound_img_c = image((1, 1, 1, 1), "textures/ui/SoundOn.png")
    sound = obj("Sound", content["id"], [rect((0.5, 1), None, (0, -96), (56, 56)), back_img, sound_toggle])
    sound_img = obj("Icon", sound["id"], [rect((0.5, 0.5), None, (0, 0), (40, 40)), sound_img_c])
    sound["components"].append(comp(
        "AudioOnOffBtn", m_OnOffBtn=ref(sound_toggle["id"]), back=ref(back_img["id"]),
        soundImage=ref(sound_img_c["id"]), backOff={"asset": "textures/ui/ToggleOff.png"},
        backOn={"asset": "textures/ui/ToggleOn.png"}, soundOn={"asset": "textures/ui/SoundOn.png"},
        soundOff={"asset": "textures/ui/SoundOff.png"}))
    haptic_toggle = comp("Toggle")
    haptic = obj("Haptic", content["id"], [rect((0.5, 1), None, (0, -160), (56, 56)),
                                           image((1, 1, 1, 1), "textures/ui/ToggleOn.png"), haptic_toggle])
    obj("Label", haptic["id"], [stretch(), text("Vib", 16, (0.1, 0.1, 0.1, 1))])
    # Room for the rate-us and privacy entries; hidden until those are set up.
    obj("RateUsEntry", content["id"], [rect((0.5, 1), None, (0, -224), (56, 56))], active=False)
    obj("PrivacyEntry", content["id"], [rect((0.5, 1), None, (0, -288), (56, 56))], active=False)
    gear_btn = comp("Button", onClick=[{"target": menu_comp["id"], "method": "OnSettings"}])
    gear = obj("Gear", menu["id"], [rect((0.5, 0.5), None, (0, 0), (64, 64)),
                                    image((1, 1, 1, 1), "textures/ui/Gear.png"), gear_btn])
    slider_comp["fields"] = {"fillRect": ref(fill_rect["id"]), "direction": 3, "value": 0.152,
                             "interactable": False}
    menu_comp["fields"] = {"settingsLabel": ref(gear["id"]), "audioToggle": ref(sound_toggle["id"]),
                           "hapticToggle": ref(haptic_toggle["id"]), "slider": ref(slider_comp["id"]),
                           "content": ref(content["id"])}

    # Hand-reward offer, upper half (clear of the room-complete panel's buttons and the hand controls).
    offer_comp = {"id": ids(), "type": "HandRewardPopup", "fields": {}}
    offer = obj("HandReward", S, [rect((0.5, 0.5), None, (0, 230), (420, 270)),
                                  image((0.1, 0.11, 0.15, 0.92)), offer_comp], active=False)
    O = offer["id"]
    obj("Title", O, [rect((0.5, 1), None, (0, -26), (400, 36)), text("Keep this skin?", 26)])
    timer_img = image((1, 0.85, 0.25, 1), "textures/ui/Glow.png", type=3, fillMethod=4, fillOrigin=2)
    obj("Timer", O, [rect((0.5, 0.5), None, (0, 10), (120, 120)), timer_img])
    skin_img = image((1, 1, 1, 1), None)
    obj("Skin", O, [rect((0.5, 0.5), None, (0, 10), (96, 96)), skin_img])
    _, reward_btn = button("Reward", O, "Keep (video)", (90, -95), (190, 56), (0.5, 0.5), (0.35, 0.7, 0.35, 1))
    button("NoThanks", O, "No thanks", (-110, -95), (150, 56), (0.5, 0.5), (0.4, 0.4, 0.45, 1),
           on_click=[{"target": offer_comp["id"], "method": "ReturnPreviosSkin"},
                     {"target": O, "method": "SetActive", "arg": False}])
    offer_comp["fields"] = {"gameController": ref(GAME_CONTROLLER), "skinImage": ref(skin_img["id"]),
                            "closeTimer": 8.0, "timerImage": ref(timer_img["id"]),
                            "rewardBtn": ref(reward_btn["id"])}

    # Elevator panel: over everything while it rides (its backdrop takes the taps).
    panel_comp = {"id": ids(), "type": "ElevatorProgress", "fields": {}}
    panel = obj("ElevatorPanel", S, [stretch(), image((0.05, 0.06, 0.09, 0.88)), panel_comp], active=False)
    P = panel["id"]
    obj("Title", P, [rect((0.5, 0.5), None, (0, 330), (420, 50)), text("Next floor", 34)])
    obj("Shaft", P, [rect((0.5, 0.5), None, (-190, 0), (70, 520)), image((0.2, 0.21, 0.26, 1))])
    rope_img = image((0.75, 0.7, 0.55, 1), None, type=3, fillMethod=1, fillOrigin=1)
    obj("Rope", P, [rect((0.5, 0.5), None, (-190, 25), (6, 440), (0.5, 0.5)), rope_img])
    rows = []
    for k in range(5):
        y = -220 + 110 * k
        row_comp = {"id": ids(), "type": "FloorUI", "fields": {}}
        row = obj("Floor%d" % (k + 1), P, [rect((0.5, 0.5), None, (40, y), (320, 90)), row_comp])
        R = row["id"]
        number = text("Floor <size=35>%d" % (k + 1), 24, (1, 1, 1, 1), 3)
        obj("Number", R, [rect((0, 0.5), None, (80, 0), (150, 60)), number])
        line = image((1, 1, 1, 1))
        obj("Line", R, [rect((0.5, 0), (0.5, 0), (0, 2), (320, 4)), line])
        coins = obj("Coins", R, [rect((1, 0.5), None, (-95, 0), (40, 40)),
                                 image((1, 1, 1, 1), "textures/hub/Coin.png")])
        coins_text = text("+%d" % ROW_COINS[k], 24, (1, 1, 1, 1), 3)
        obj("CoinsText", R, [rect((1, 0.5), None, (-30, 0), (70, 40)), coins_text])
        gift = obj("Gift", R, [rect((1, 0.5), None, (-60, 0), (64, 64)),
                               image((1, 1, 1, 1), "textures/ui/Gift.png")], active=False)
        back = obj("GiftBack", R, [rect((1, 0.5), None, (-60, 0), (72, 72)), comp("Canvas", sortingOrder=5),
                                   image((1, 0.95, 0.6, 0.5), "textures/ui/Glow.png")], active=False)
        done = image((1, 1, 1, 1), None)
        obj("GiftDone", R, [rect((1, 0.5), None, (-60, 0), (64, 64)), done], active=False)
        mark = obj("CompletedMark", R, [rect((0, 0.5), None, (20, 0), (24, 24)),
                                        image((0.35, 0.85, 0.45, 1), "textures/hub/Arrow.png")], active=False)
        row_comp["fields"] = {
            "completedColor": [0.35, 0.85, 0.45, 1], "currenColor": [1, 0.85, 0.25, 1],
            "defaultColor": [0.8, 0.8, 0.85, 1], "grayColor": [0.5, 0.5, 0.5, 1],
            "floorNumberText": ref(number["id"]), "lines": [ref(line["id"])], "coinsReward": ROW_COINS[k],
            "coinsRewardObject": ref(coins["id"]), "coinsRewardText": ref(coins_text["id"]),
            "giftIcon": ref(gift["id"]), "giftCompletedIcon": ref(done["id"]),
            "giftBack": ref(back["id"]), "floorCompletedMark": ref(mark["id"])}
        rows.append(ref(row_comp["id"]))
    elevator = obj("Elevator", P, [rect((0.5, 0.5), None, (-190, -220), (56, 76)), image((0.85, 0.86, 0.9, 1))])
    coin_point = obj("CoinPoint", S, [rect((1, 1), None, (-60, -140), (10, 10))])
    gift_point = obj("GiftPoint", P, [rect((0.5, 0.5), None, (0, 0), (10, 10))])
    panel_comp["fields"] = {
        "gameController": ref(GAME_CONTROLLER), "elevator": ref(elevator["id"]), "rope": ref(rope_img["id"]),
        "floors": rows, "tapToPlayObj": ref(TAP_TO_PLAY), "moneyRewardPoint": ref(coin_point["id"]),
        "giftCneterPoint": ref(gift_point["id"]), "shopButton": ref(shop_comp["id"])}

    # Pause cover: its own canvas, raised over the interface while the game is out of focus.
    pause_canvas = comp("Canvas", sortingOrder=1)
    cover_id = ids()
    root = {"id": ids(), "name": "PauseCover", "layer": 5, "components": [
        stretch(), pause_canvas,
        comp("CanvasScaler", uiScaleMode=1, referenceResolution=[540, 960], matchWidthOrHeight=0.5),
        comp("DisableOnPause", mainCanvas=ref(pause_canvas["id"]), obj=ref(cover_id))]}
    objects.append(root)
    cover = {"id": cover_id, "name": "Cover", "parent": root["id"], "active": False, "layer": 5,
             "components": [stretch(), image((0, 0, 0, 0.7))]}
    objects.append(cover)
    obj("Label", cover_id, [stretch(), text("Paused", 40)])


def build_skin_hands(skins, scene):
    """One pair of hands per skin (the default skin keeps the scene's own pair)."""
    hands = []
    for skin in skins:
        sid = skin["IdSkin"]
        if sid == "Default":
            hands.append({"IdSkin": "Default", "SkinObjs": [ref(22), ref(32)], "grabPack": []})
            continue
        pair = []
        for colour, x, rope, renderer in ((0, -0.2, BLUE_ROPE, BLUE_ROPE_RENDERER),
                                          (1, 0.2, RED_ROPE, RED_ROPE_RENDERER)):
            hand_id, comp_id, point_id = ids(), ids(), ids()
            hand = {"id": hand_id, "name": ("BlueHand_" if colour == 0 else "RedHand_") + sid, "parent": BODY,
                    "active": False, "transform": {"position": [x, 0.05, 0.6]},
                    "components": [{"id": comp_id, "type": "Hand", "fields": {
                        "player": ref(PLAYER_CONTROLLER), "color": colour, "rope": ref(rope),
                        "RopePoint": ref(point_id), "normalColor": [1, 1, 1, 1],
                        "electroColor": [1, 0.9, 0.2, 1], "ropeRenderer": ref(renderer)}}]}
            objects.append(hand)
            objects.append({"id": point_id, "name": "RopePoint", "parent": hand_id,
                            "transform": {"position": [0, 0, -0.1]}})
            objects.append({"id": ids(), "name": "Ball", "parent": hand_id,
                            "transform": {"scale": [0.14, 0.14, 0.14]}, "components": [
                                {"id": ids(), "type": "MeshFilter",
                                 "fields": {"sharedMesh": {"asset": "meshes/Sphere.primitive"}}},
                                {"id": ids(), "type": "MeshRenderer",
                                 "fields": {"sharedMaterials": [{"asset": "materials/skins/%s.json" % sid}]}}]})
            pair.append(ref(comp_id))
        hands.append({"IdSkin": sid, "SkinObjs": pair, "grabPack": []})
    for o in scene["objects"]:
        for c in o.get("components", []):
            if c["id"] == PLAYER_HAND_OBJ:
                c["fields"]["PlayerHands"] = hands


def in_range(i):
    return FIRST_ID <= i <= LAST_ID


def main():
    with open(CATALOGUE) as f:
        catalogue = json.load(f)
    skins = catalogue["fields"]["HandSkins"]["SkinDatas"]
    for skin in skins:
        sid = skin["IdSkin"]
        colour = SKIN_COLOURS.get(sid, (0.8, 0.8, 0.8))
        write_png(os.path.join(ASSETS, "textures", "skins", sid + ".png"), 64, skin_preview(sid, colour))
        skin["PreviewImage"] = {"asset": "textures/skins/%s.png" % sid}
        if sid != "Default":
            os.makedirs(os.path.join(ASSETS, "materials", "skins"), exist_ok=True)
            with open(os.path.join(ASSETS, "materials", "skins", sid + ".json"), "w") as f:
                json.dump({"shader": "Standard", "properties": {"_Color": [*colour, 1]}}, f)
                f.write("\n")
    with open(CATALOGUE, "w") as f:
        json.dump(catalogue, f, indent=2)
        f.write("\n")
    for name, pixel in icon_pictures().items():
        size = {"SoundOn": 48, "SoundOff": 48, "ToggleOn": 56, "ToggleOff": 56}.get(name, 64)
        write_png(os.path.join(ASSETS, "textures", "ui", name + ".png"), size, pixel)

    with open(SCENE) as f:
        scene = json.load(f)
    scene["objects"] = [o for o in scene["objects"] if not in_range(o["id"])]
    build_interface()
    build_skin_hands(skins, scene)
    scene["objects"].extend(objects)
    with open(SCENE, "w") as f:
        f.write(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
