#!/usr/bin/python3
"""Writes the consent windows' templates and the two logo pictures.

    tools/make_consent_windows.py

Writes assets/prefabs/consent/GDPRWindow.json (the GDPR window),
assets/resources/PrivacySettingsWindow.json (the privacy settings window) and
assets/textures/consent/{CompanyLogo,SecondLogo}.png. Both windows are full
screen on a canvas above every game canvas (the splash and the fader too),
start hidden behind a canvas group and bring their own event system, kept
disabled. Edit this script, not its output, and run it again.
"""

import json
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
UI_LAYER = 5
SORTING_ORDER = 3000  # above the fader (1000) and every game canvas
REFERENCE = [1080, 1920]
FONTS = {
    "defaultFont": {"asset": "fonts/DejaVuSans.ttf"},
    "thaiFont": {"asset": "fonts/NotoSansThai-Regular.ttf"},
    "hindiFont": {"asset": "fonts/TwoHandsLegacyHindi.ttf"},
}
INK = [0.11, 0.12, 0.2, 1]
LINK = [0.11, 0.32, 0.91, 1]
GREEN = [0.2196078, 0.6470588, 0.1411765, 1]
WHITE = [1, 1, 1, 1]


class Template:
    """Objects of one template file, with ids handed out in order."""

    def __init__(self):
        self.objects = []
        self.next_id = 1

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def obj(self, name, parent=None, rect=None, active=True):
        """A new object with a RectTransform; returns (object, rect id)."""
        o = {"id": self.new_id(), "name": name, "layer": UI_LAYER, "components": []}
        if parent is not None:
            o["parent"] = parent["id"]
        if not active:
            o["active"] = False
        self.objects.append(o)
        rect_id = self.add(o, "RectTransform", rect or {})
        return o, rect_id

    def add(self, o, type_name, fields=None, enabled=True):
        c = {"id": self.new_id(), "type": type_name}
        if not enabled:
            c["enabled"] = False
        if fields:
            c["fields"] = fields
        o["components"].append(c)
        return c["id"]

    def write(self, path):
        lines = ",\n".join("  " + json.dumps(o, ensure_ascii=False) for o in self.objects)
        full = os.path.join(ROOT, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write('{"objects": [\n' + lines + "\n]}\n")


def at(x, y, w, h, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": [x, y], "sizeDelta": [w, h]}


STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def text_fields(size, color=INK, alignment=4, best_fit=None, text="", overflow=False):
    f = {"text": text, "font": FONTS["defaultFont"], "fontSize": size, "alignment": alignment,
         "color": color, "raycastTarget": False}
    if best_fit:
        f.update({"resizeTextForBestFit": True, "resizeTextMinSize": best_fit[0], "resizeTextMaxSize": best_fit[1]})
    if overflow:
        f["horizontalOverflow"] = 1
    return f


def component(o, component_id):
    return next(c for c in o["components"] if c["id"] == component_id)


def window_root(t, name, controller):
    root, _ = t.obj(name, rect=STRETCH)
    t.add(root, "Canvas", {"sortingOrder": SORTING_ORDER, "overrideSorting": True})
    t.add(root, "CanvasScaler", {"uiScaleMode": 1, "referenceResolution": REFERENCE, "screenMatchMode": 2})
    group = t.add(root, "CanvasGroup", {"alpha": 0})
    controller_id = t.add(root, controller)
    events, _ = t.obj("EventSystem", root)
    event_system = t.add(events, "EventSystem", enabled=False)
    t.add(events, "StandaloneInputModule", enabled=False)
    background, _ = t.obj("Background", root, STRETCH)
    t.add(background, "Image", {"color": [0.97, 0.97, 0.99, 1]})
    return root, controller_id, group, event_system


def header_block(t, parent, y):
    """The logo header; returns the HeaderBlockController's id."""
    block, _ = t.obj("HeaderBlock", parent, at(0, y, 1000, 380))
    container, _ = t.obj("HeaderContainer", block, STRETCH)
    big, _ = t.obj("BigCompanyLogo", container, at(0, 0, 640, 320))
    big_image = t.add(big, "Image", {"preserveAspect": True, "raycastTarget": False})
    top, _ = t.obj("SmallLogoTopImage", container, at(0, 100, 520, 170))
    top_image = t.add(top, "Image", {"preserveAspect": True, "raycastTarget": False})
    space, _ = t.obj("SmallLogoExtraSpace", container, at(0, 0, 520, 20))
    small, _ = t.obj("SmallCompanyLogo", container, at(0, -100, 360, 160))
    small_image = t.add(small, "Image", {"preserveAspect": True, "raycastTarget": False})
    return t.add(block, "HeaderBlockController", {
        "_smallLogoImage": {"ref": small_image}, "_bigLogoImage": {"ref": big_image},
        "_topImage": {"ref": top_image}, "_headerContainer": {"ref": container["id"]},
        "_bigCompanyLogo": {"ref": big["id"]}, "_smallCompanyLogo": {"ref": small["id"]},
        "_smallLogoExtraSpace": {"ref": space["id"]}, "_smallLogoTopImage": {"ref": top["id"]}})


def link_button(t, parent, name, rect, size=40):
    """A link: its label is its target graphic (the focus plate hugs it). Returns (button, label, outline)."""
    o, _ = t.obj(name, parent, rect)
    label_o, _ = t.obj("Label", o, STRETCH)
    label = t.add(label_o, "Text", text_fields(size, LINK, overflow=True))
    outline = t.add(label_o, "Outline", {"effectColor": [0.11, 0.32, 0.91, 0], "effectDistance": [0, 0]})
    # The label catches the clicks of the whole row through the button's own image.
    t.add(o, "Image", {"color": [1, 1, 1, 0]})
    button = t.add(o, "Button", {"targetGraphic": {"ref": label}})
    return button, label, outline


def solid_button(t, parent, name, rect, color, label_size, label_color=WHITE, best_fit=None, text="",
                 active=True):
    """A filled button framed when focused. Returns (button, label, outline)."""
    o, _ = t.obj(name, parent, rect, active)
    image = t.add(o, "Image", {"color": color})
    button = t.add(o, "Button", {"targetGraphic": {"ref": image}})
    label_o, _ = t.obj("Label", o, {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                                    "sizeDelta": [-40, -20]})
    label = t.add(label_o, "Text", text_fields(label_size, label_color, best_fit=best_fit, text=text))
    outline = t.add(label_o, "Outline", {"effectColor": [0, 0, 0, 0.25], "effectDistance": [1, -1]})
    return button, label, outline


# Hindi description around the company name, written in Devanagari; hindiGlyph converts each line when it
# starts. The short block puts a short name inside the first line, the long block gives it a line of its own.
HINDI_BEFORE = "नमस्ते! हम और हमारे साथी"
HINDI_AFTER = [
    "खेल चलाने, उसे बेहतर बनाने और आपके लिए",
    "विज्ञापन दिखाने के लिए आपके डिवाइस का",
    "डेटा इस्तेमाल करते हैं। स्वीकार करें दबाकर आप",
    "हमारी उपयोग की शर्तों और गोपनीयता नीति से",
    "सहमत होते हैं।",
]


def hindi_line(t, parent, name, y, text):
    o, _ = t.obj(name, parent, at(0, y, 980, 70))
    label = t.add(o, "Text", text_fields(44, INK, text=text, overflow=True) | {"font": FONTS["hindiFont"]})
    t.add(o, "hindiGlyph", {"hindiText": {"ref": label}})


def hindi_block(t, parent):
    block, _ = t.obj("HindiBlock", parent, at(0, 40, 1000, 700), active=False)
    short, _ = t.obj("ShortCompanyNameBlock", block, STRETCH, active=False)
    hindi_line(t, short, "Before", 260, HINDI_BEFORE)
    short_name_o, _ = t.obj("CompanyName", short, at(0, 180, 980, 70))
    short_name = t.add(short_name_o, "Text", text_fields(44, INK, overflow=True))
    for i, line in enumerate(HINDI_AFTER):
        hindi_line(t, short, "After%d" % i, 100 - 80 * i, line)
    long, _ = t.obj("LongCompanyNameBlock", block, STRETCH, active=False)
    hindi_line(t, long, "Before", 300, HINDI_BEFORE)
    long_name_o, _ = t.obj("CompanyName", long, at(0, 220, 980, 70))
    long_name = t.add(long_name_o, "Text", text_fields(40, INK, best_fit=(24, 40)))
    for i, line in enumerate(HINDI_AFTER):
        hindi_line(t, long, "After%d" % i, 130 - 80 * i, line)
    return t.add(block, "HindiBlockController", {
        "shortCompanyNameBlock": {"ref": short["id"]}, "longCompanyNameBlock": {"ref": long["id"]},
        "shortCompanyNameTextView": {"ref": short_name}, "longCompanyNameTextView": {"ref": long_name}})


def gdpr_window():
    t = Template()
    root, controller, group, event_system = window_root(t, "GDPRWindow", "GDPRWindowController")
    header = header_block(t, root, 690)
    title_o, _ = t.obj("Title", root, at(0, 430, 980, 140))
    title = t.add(title_o, "Text", text_fields(64, INK, best_fit=(30, 64)))
    description_o, _ = t.obj("Description", root, at(0, 40, 980, 640))
    description = t.add(description_o, "Text", text_fields(44, INK, best_fit=(20, 44)))
    hindi = hindi_block(t, root)
    terms, terms_text, terms_outline = link_button(t, root, "TermsButton", at(-250, -420, 460, 120))
    privacy, privacy_text, privacy_outline = link_button(t, root, "PrivacyButton", at(250, -420, 460, 120))
    accept, accept_text, accept_outline = solid_button(t, root, "AcceptButton", at(0, -640, 720, 160), GREEN, 60,
                                                       best_fit=(30, 60))
    close, _, _ = solid_button(t, root, "CloseButton", at(-40, -40, 110, 110, (1, 1), (1, 1)),
                               [0.85, 0.86, 0.9, 1], 56, INK, text="X", active=False)
    iso_o, _ = t.obj("IsoIosText", root, at(20, 20, 300, 40, (0, 0), (0, 0)))
    iso = t.add(iso_o, "Text", text_fields(24, [0.5, 0.5, 0.55, 1], alignment=6, text="GDPR"))
    component(root, controller)["fields"] = {
        "_headerText": {"ref": title}, "_gdprText": {"ref": description},
        "_termsText": {"ref": terms_text}, "_privacyText": {"ref": privacy_text}, "_acceptText": {"ref": accept_text},
        "_termsOutline": {"ref": terms_outline}, "_privacyOutline": {"ref": privacy_outline},
        "_acceptOutline": {"ref": accept_outline},
        "_acceptButton": {"ref": accept}, "_termsButton": {"ref": terms}, "_privacyButton": {"ref": privacy},
        "_closeButton": {"ref": close}, "_eventSystem": {"ref": event_system},
        "thaiFont": FONTS["thaiFont"], "hindiFontChankaya": FONTS["hindiFont"], "defaultFont": FONTS["defaultFont"],
        "headerBlockController": {"ref": header}, "hindiBlockController": {"ref": hindi},
        "isoIosText": {"ref": iso}, "canvasGroup": {"ref": group}}
    t.write("assets/prefabs/consent/GDPRWindow.json")


def privacy_window():
    t = Template()
    root, controller, group, event_system = window_root(t, "PrivacySettingsWindow", "PrivacySettingsWindowController")
    header = header_block(t, root, 690)
    title_o, _ = t.obj("Title", root, at(0, 430, 980, 130))
    title = t.add(title_o, "Text", text_fields(60, INK, best_fit=(30, 60)))
    rows, _ = t.obj("Rows", root, at(0, -60, 960, 720))
    t.add(rows, "VerticalLayoutGroup", {
        "padding": {"left": 40, "right": 40, "top": 20, "bottom": 20}, "spacing": 24, "childAlignment": 1,
        "childControlWidth": True, "childControlHeight": False,
        "childForceExpandWidth": True, "childForceExpandHeight": False})
    terms, terms_text, terms_outline = link_button(t, rows, "TermsButton", at(0, 0, 880, 110))
    privacy, privacy_text, privacy_outline = link_button(t, rows, "PrivacyButton", at(0, 0, 880, 110))
    cmp_, cmp_text, cmp_outline = link_button(t, rows, "ConsentSettingsButton", at(0, 0, 880, 110))
    row, _ = t.obj("DataCollectionRow", rows, at(0, 0, 880, 130))
    label_o, _ = t.obj("Label", row, {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [-90, 0],
                                      "sizeDelta": [-220, 0]})
    label = t.add(label_o, "Text", text_fields(40, INK, alignment=3, best_fit=(24, 40)))
    track_o, _ = t.obj("Track", row, at(-20, 0, 150, 76, (1, 0.5), (1, 0.5)))
    track = t.add(track_o, "Image", {"color": [0.72, 0.74, 0.78, 1]})
    knob_o, knob = t.obj("Knob", track_o, at(-37, 0, 60, 60))
    t.add(knob_o, "Image", {"color": WHITE, "raycastTarget": False})
    toggle = t.add(row, "Toggle", {"targetGraphic": {"ref": track}})
    switch = t.add(row, "ConsentSwitch", {"_track": {"ref": track}, "_knob": {"ref": knob}})
    back, back_text, _ = solid_button(t, root, "BackButton", at(0, -700, 600, 140), [0.2, 0.22, 0.3, 1], 50,
                                      best_fit=(26, 50))
    component(root, controller)["fields"] = {
        "_titleText": {"ref": title}, "_termsText": {"ref": terms_text}, "_privacyText": {"ref": privacy_text},
        "_consentSettingsText": {"ref": cmp_text}, "_dataCollectionText": {"ref": label},
        "_backText": {"ref": back_text},
        "_termsOutline": {"ref": terms_outline}, "_privacyOutline": {"ref": privacy_outline},
        "_consentSettingsOutline": {"ref": cmp_outline},
        "_termsButton": {"ref": terms}, "_privacyButton": {"ref": privacy}, "_consentSettingsButton": {"ref": cmp_},
        "_backButton": {"ref": back}, "_dataCollectionToggle": {"ref": toggle}, "_dataCollectionSwitch": {"ref": switch},
        "_eventSystem": {"ref": event_system}, "_canvasGroup": {"ref": group}, "_headerBlockController": {"ref": header},
        "_thaiFont": FONTS["thaiFont"], "_hindiFont": FONTS["hindiFont"], "_defaultFont": FONTS["defaultFont"]}
    t.write("assets/resources/PrivacySettingsWindow.json")


def png(path, width, height, pixel):
    """A PNG of `pixel(x, y)` -> (r, g, b, a)."""
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def disc(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def company_logo(x, y):
    # Two hands, blue and red, reaching for each other over a dark rounded plate.
    if disc(x, y, 92, 64, 44):
        return (51, 115, 255, 255)
    if disc(x, y, 164, 64, 44):
        return (255, 64, 64, 255)
    if 24 <= y < 104 and 40 <= x < 216:
        return (18, 20, 41, 255)
    return (0, 0, 0, 0)


def second_logo(x, y):
    # A green shield: the studio's privacy promise.
    cx = 64
    top, bottom = 10, 118
    if top <= y <= bottom:
        half = 48 if y < 70 else 48 * (bottom - y) / (bottom - 70)
        if abs(x - cx) <= half:
            inner = abs(x - cx) <= half - 10 and top + 10 <= y <= bottom - 12
            return (255, 255, 255, 255) if inner and disc(x, y, cx, 58, 18) else (56, 165, 36, 255)
    return (0, 0, 0, 0)


def main():
    gdpr_window()
    privacy_window()
    png("assets/textures/consent/CompanyLogo.png", 256, 128, company_logo)
    png("assets/textures/consent/SecondLogo.png", 128, 128, second_logo)


if __name__ == "__main__":
    main()
