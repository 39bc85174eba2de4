#!/usr/bin/env bash
# The bonus level from its offer, headless with the SDK stand-ins. The copied container plays one short
# floor and its bonus window may show from the first floor on. With a video ready, --autoplay plays the
# floor, takes the window's offer ("BonusLevel" placement), wins the chase with its script and taps on:
# the bonus starts and finishes "win" under its own name, pays 500 coins, and the interrupted elevator
# starts again. With no video the window stays, no bonus starts, and autoplay closes it and rides on.
# Without the chase script the boss catches the player: the chase is lost, the scene reloads, the
# elevator is back and the coins are unchanged.
source "$(dirname "$0")/lib/e2e.sh"
use_asset_copy
rooms level "$scratch/assets" Room_1 Final_1
python3 - "$scratch/assets/config/GameSettingsInstaller.json" <<'PY'
import json, sys
path = sys.argv[1]
data = json.load(open(path))
def walk(x):
    if isinstance(x, dict):
        if x.get("idName") == "BonusLevel":
            x["countCompleteLevel"] = 0
        for v in x.values():
            walk(v)
    elif isinstance(x, list):
        for v in x:
            walk(v)
walk(data)
json.dump(data, open(path, "w"), indent=1)
PY
echo '{"mediation": {"loads": [{"delay": 0}], "shows": [{"interval": 0.2}]}}' > "$scratch/ready.json"
echo '{"mediation": {"loads": [{"delay": 1000}]}}' > "$scratch/none.json"

cat > "$scratch/check.py" <<'PY'
import json, sqlite3, sys

def events(path):
    """(frame, message, name, result) of the level and video events, in order."""
    out = []
    for line in open(path):
        c = json.loads(line)
        if c.get("call") != "ReportEvent":
            continue
        m, p = c["args"]["message"], c["args"].get("parameters", {})
        if m.startswith("level_") or m == "video_ads_available":
            out.append((c["frame"], m, p.get("level_name", p.get("placement", "")), p.get("result", "")))
    return out

def coins(data):
    db = sqlite3.connect(f"{data}/prefs.sqlite")
    row = db.execute("SELECT value FROM prefs WHERE key = 'SaveDatas'").fetchone()
    money = json.loads(row[0])["SaveDatas"]["MoneySaveData"]
    return json.loads(money)["_softMoney"] if isinstance(money, str) else money["_softMoney"]

def fail(msg):
    sys.exit("bonus_level: " + msg)

def after_offer(evs):
    at = next((i for i, e in enumerate(evs) if e[1] == "video_ads_available" and e[2] == "bonuslevel"), None)
    if at is None:
        fail("the bonus window's offer was never taken")
    return evs[at:]

mode, args = sys.argv[1], sys.argv[2:]
if mode == "frame":  # the frame of a level event: frame RECORD MESSAGE NAME RESULT
    path, message, name, result = args
    print(next(f for f, m, n, r in events(path) if (m, n, r) == (message, name, result)))
elif mode == "coins":
    print(coins(args[0]))
elif mode in ("won", "lost"):
    got = [f"{m}:{n}" + (f":{r}" if r else "") for _, m, n, r in after_offer(events(args[0]))][:4]
    end = "win" if mode == "won" else "lose"
    want = ["video_ads_available:bonuslevel:success", "level_start:bonus_1", f"level_finish:bonus_1:{end}",
            "level_start:elevatorloading"]
    if got != want:
        fail(f"{mode}: events after the offer {got}, expected {want}")
elif mode == "no-video":
    evs = after_offer(events(args[0]))
    if evs[0][3] == "success":
        fail("no video was to be ready")
    if any(n == "bonus_1" for _, _, n, _ in evs):
        fail("a bonus started without a video")
    # The elevator rides on: it is won and the next floor's first room starts.
    kinds = [(m, n, r) for _, m, n, r in evs]
    if ("level_finish", "elevatorloading", "win") not in kinds:
        fail(f"the elevator did not ride on after the window: {kinds[:6]}")
PY
check() { python3 "$scratch/check.py" "$@"; }
no_script_warnings() {
    if grep -q 'Scripted player:\|Tap:' "$1"; then grep 'Scripted player:\|Tap:' "$1" >&2; exit 1; fi
}
play() { # play NAME SDK SECONDS|-fFRAMES
    local limit=(--seconds "$3")
    [[ $3 == -f* ]] && limit=(--frames "${3#-f}")
    "$exe" --headless --network offline --autoplay --sdk "$scratch/$2.json" --data-dir "$scratch/$1.data" \
        "${limit[@]}" --events "$scratch/$1.jsonl" --log "$scratch/$1.log"
}

play won ready 60
check won "$scratch/won.jsonl"
no_script_warnings "$scratch/won.log"
started=$(check frame "$scratch/won.jsonl" level_start bonus_1 "")
finished=$(check frame "$scratch/won.jsonl" level_finish bonus_1 win)
play won-before ready "-f$started"
play won-after ready "-f$((finished + 2))"
gain=$(( $(check coins "$scratch/won-after.data") - $(check coins "$scratch/won-before.data") ))
[ "$gain" -eq 500 ] || { echo "bonus_level: the won bonus paid $gain coins, not 500" >&2; exit 1; }

play unwatched none 60
check no-video "$scratch/unwatched.jsonl"
no_script_warnings "$scratch/unwatched.log"

rm "$scratch/assets/prefabs/rooms/Bonus_1.solution.json"
play lost ready 60
check lost "$scratch/lost.jsonl"
resumed=$(check frame "$scratch/lost.jsonl" level_finish bonus_1 lose)
play lost-before ready "-f$(check frame "$scratch/lost.jsonl" level_start bonus_1 "")"
play lost-after ready "-f$((resumed + 30))"
[ "$(check coins "$scratch/lost-after.data")" -eq "$(check coins "$scratch/lost-before.data")" ] ||
    { echo "bonus_level: the lost chase changed the coins" >&2; exit 1; }
echo ok
