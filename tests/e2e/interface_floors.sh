#!/usr/bin/env bash
# --autoplay plays five floors of five rooms from a fresh data directory whose level container rides on
# from floor to floor: each floor's elevator panel pays its row (the balance is 200 plus exactly what
# the floors paid: those rows and the windows between floors), the fourth floor's elevator starts the
# block's gift on trial and the hands wear it, room 4 of the fifth floor shows the hand-reward offer,
# which runs out and ends the trial. After each tap to ride on "ElevatorProgressShowed" is 0 again.
source "$(dirname "$0")/lib/e2e.sh"
use_asset_copy

# The container that rides on gets five-room floors: the other container's presets with four common
# rooms, and its pools.
python3 - "$scratch/assets" <<'PY'
import json, sys
assets = sys.argv[1] + "/config/levels/"
main = json.load(open(assets + "MainLevels.json"))["fields"]
second = json.load(open(assets + "SecondLevels.json"))
presets = [p for p in main["Levels"] if len(p["stagesCommonId"]) == 4][:5]
assert len(presets) == 5, "fewer than five presets of five rooms"
second["fields"]["Levels"] = presets
second["fields"]["StageConfig"] = main["StageConfig"]
json.dump(second, open(assets + "SecondLevels.json", "w"), indent=2)
PY

# state DIR: "balance trial showed" from the stored data.
state() {
    python3 - "$1/prefs.sqlite" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
get = lambda k: (db.execute("select value from prefs where key = ?", (k,)).fetchone() or [None])[0]
saves = json.loads(get("SaveDatas"))["SaveDatas"]
money = json.loads(saves["MoneySaveData"])["_softMoney"]
trial = json.loads(saves["SkinsSaveData"]).get("PlayerTempGiftSkin") or "-"
print(money, trial, get("ElevatorProgressShowed"))
PY
}
run="$scratch/five"
seed_container "$run.data"
"$exe" --headless --scene Game --autoplay --data-dir "$run.data" --seconds 420 --events "$run.jsonl" --log "$run.log"
fail() { echo "$1 (log: $run.log)" >&2; exit 1; }
if grep -q 'Scripted player:\|^\[error\]' "$run.log"; then
    grep 'Scripted player:\|^\[error\]' "$run.log" >&2
    fail "errors in the run"
fi

# The rows each floor's elevator pays, from the scene's rows and the catalogue's gifts: floor F rides to
# row F mod 5 of block F div 5, whose last row holds the block's gift when it has one.
mapfile -t expected < <(python3 - "$scratch/assets" <<'PY'
import json, sys
a = sys.argv[1]
rows = []
for o in json.load(open(a + "/scenes/Game.json"))["objects"]:
    for c in o.get("components", []):
        if c["type"] == "FloorUI":
            rows.append(c["fields"]["coinsReward"])
gifts = json.load(open(a + "/config/skins/MainSkins.json"))["fields"]["SkinGiftsList"]
for f in range(1, 6):
    block, p = divmod(f, 5)
    if p == len(rows) - 1 and block < len(gifts):
        print("gift", gifts[block])
    else:
        print("floor %d paid %d coins" % (block * 5 + p + 1, rows[p]))
PY
)
paid=$(grep -o 'FloorUI: floor [0-9]* paid [0-9]* coins' "$run.log" | sed 's/FloorUI: //' || true)
want=$(printf '%s\n' "${expected[@]}" | grep -v '^gift' || true)
[ "$(echo "$paid" | head -n "$(echo "$want" | wc -l)")" = "$want" ] ||
    fail "rows paid: expected '$want' first, got '$paid'"

# The fourth floor's gift: worn on trial, offered in room 4 of the fifth floor, and ended when the
# offer runs out.
gift=$(printf '%s\n' "${expected[@]}" | sed -n 's/^gift //p')
[ -n "$gift" ] || fail "the first block has no gift"
grep -q "PlayerHandObj: the hands wear '$gift'" "$run.log" || fail "the hands never wore $gift"
grep -q "HandRewardPopup: the gift '$gift' is offered" "$run.log" || fail "$gift was not offered"
grep -q "HandRewardPopup: the offer of '$gift' ran out; the trial ends" "$run.log" || fail "the offer did not run out"
order=$(grep -o "the hands wear '$gift'\|the gift '$gift' is offered\|ran out; the trial ends" "$run.log" | head -3 | tr '\n' '|')
[ "$order" = "the hands wear '$gift'|the gift '$gift' is offered|ran out; the trial ends|" ] ||
    fail "gift events out of order: $order"

# The same run stopped just after the fifth floor's tap, in the next floor's first room: the balance is
# 200 plus exactly the rows paid so far, the trial is over and the preference is cleared.
frame=$(python3 - "$run.jsonl" <<'PY'
import json, sys
wins, frame = 0, None
for line in open(sys.argv[1]):
    e = json.loads(line)
    if e["args"].get("message") != "level_finish": continue
    p = e["args"]["parameters"]
    if p["level_name"] == "elevatorloading" and p["result"] == "win":
        wins += 1
        if wins == 5: frame = e["frame"]
print(frame or "")
PY
)
[ -n "$frame" ] || fail "fewer than five floors finished"
rerun="$scratch/five.stopped"
seed_container "$rerun.data"
"$exe" --headless --scene Game --autoplay --data-dir "$rerun.data" --frames $((frame + 60)) --log "$rerun.log"
read -r balance trial showed <<<"$(state "$rerun.data")"
# Everything the floors paid: the rows, and the windows between floors.
total=$(sed -n 's/.*MoneyService: \([0-9]*\) coins earned.*/\1/p' "$rerun.log" | awk '{s += $1} END {print s + 0}')
[ "$(grep -c 'FloorUI: floor [0-9]* paid' "$rerun.log")" = "$(echo "$want" | wc -l)" ] ||
    fail "the first five floors paid: $(grep -o 'FloorUI: floor [0-9]* paid [0-9]* coins' "$rerun.log" | tr '\n' ' ')"
[ "$balance" = $((200 + total)) ] || fail "balance $balance, expected 200 plus what the floors paid ($total)"
[ "$trial" = - ] || fail "the trial of $trial is still on"
[ "$showed" = 0 ] || fail "ElevatorProgressShowed is $showed after the fifth tap"
echo ok
