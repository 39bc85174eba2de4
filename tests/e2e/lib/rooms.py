#!/usr/bin/env python3
"""Helpers of the room end-to-end scripts, reading a shipped level container: MainLevels, or the one
named by $ROOMS_CONTAINER.

  rooms.py rooms ASSETS           one line per room (kind common, final, elevator or bonus), id, prefab path, solution path or "-"
  rooms.py floors ASSETS          the number of preset levels
  rooms.py floor ASSETS [N]       the ids of preset level N (default 0) in play order, final last
  rooms.py level ASSETS C,.. F    rewrite the container's preset levels to one: common ids, final id
  rooms.py not-blank PNG          exit 1 unless the image has more than one colour
  rooms.py colour PNG R G B [TOL] the number of pixels within TOL (default 24) of that colour on each channel
"""
import json
import os
import struct
import sys
import zlib

CONTAINER = f"config/levels/{os.environ.get('ROOMS_CONTAINER') or 'MainLevels'}.json"


def load(assets, path):
    with open(os.path.join(assets, path)) as f:
        return json.load(f)


def stage_info(assets, ref):
    fields = load(assets, ref["asset"])["fields"]
    prefab = fields["stage"]["asset"]
    solution = prefab[: -len(".json")] + ".solution.json"
    has = os.path.isfile(os.path.join(assets, solution))
    return fields["IdLevel"], prefab, solution if has else "-"


def rooms(assets):
    fields = load(assets, CONTAINER)["fields"]
    config = fields["StageConfig"]
    kinds = [("common", r) for r in config.get("CommonStageInfos", [])]
    kinds += [("final", r) for r in config.get("FinalStageInfos", [])]
    if fields.get("ElevatorLoading"):
        kinds.append(("elevator", fields["ElevatorLoading"]))
    bonus = fields.get("BonusLevelConfig", {}).get("BonusLevel")
    if bonus:
        kinds.append(("bonus", bonus))
    for kind, ref in kinds:
        print(kind, *stage_info(assets, ref))


def floor(assets, n):
    preset = load(assets, CONTAINER)["fields"]["Levels"][n]
    for room in preset["stagesCommonId"]:
        print(room)
    print(preset["stagesFinalId"])


def floors(assets):
    print(len(load(assets, CONTAINER)["fields"]["Levels"]))


def level(assets, commons, final):
    doc = load(assets, CONTAINER)
    doc["fields"]["Levels"] = [{"stagesCommonId": [c for c in commons.split(",") if c], "stagesFinalId": final}]
    with open(os.path.join(assets, CONTAINER), "w") as f:
        json.dump(doc, f, indent=2)


def png_pixels(path):
    """Rows of raw pixel bytes (8-bit RGB or RGBA, non-interlaced) and the bytes per pixel."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB/RGBA non-interlaced PNGs are read")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        prev = line
    return rows, bpp


def not_blank(path):
    rows, bpp = png_pixels(path)
    colours = set()
    for row in rows:
        for x in range(0, len(row), bpp):
            colours.add(row[x : x + 3])
        if len(colours) > 1:
            return
    sys.exit(f"{path}: the picture is one flat colour")


def colour(path, want, tolerance):
    rows, bpp = png_pixels(path)
    count = 0
    for row in rows:
        for x in range(0, len(row), bpp):
            if all(abs(row[x + i] - want[i]) <= tolerance for i in range(3)):
                count += 1
    print(count)


if __name__ == "__main__":
    cmd, args = sys.argv[1], sys.argv[2:]
    if cmd == "rooms":
        rooms(args[0])
    elif cmd == "floors":
        floors(args[0])
    elif cmd == "floor":
        floor(args[0], int(args[1]) if len(args) > 1 else 0)
    elif cmd == "level":
        level(args[0], args[1], args[2])
    elif cmd == "not-blank":
        not_blank(args[0])
    elif cmd == "colour":
        colour(args[0], [int(v) for v in args[1:4]], int(args[4]) if len(args) > 4 else 24)
    else:
        sys.exit(f"unknown command {cmd}")
