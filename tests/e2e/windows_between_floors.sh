#!/usr/bin/env bash
# The windows between floors, played from a fresh data folder with a rewarded video always ready: the
# coins a floor earns (a coin bag's first use, a later bag's roulette paid at its base, the win
# window's opening reward and its video bonus), a skin bought and moved on the merge board, a Common
# skin bought in the shop opened from the shop button, which the hands then wear; then the game stops
# and starts again on the same folder with the balance, the skins, the merge board and the rate-us
# state restored, and the hands wear the bought skin again.
source "$(dirname "$0")/lib/e2e.sh"
use_asset_copy
rooms level "$scratch/assets" Room_1 Final_1
echo '{"mediation": {"loads": [{"delay": 0}], "shows": [{"interval": 0.5}]}}' >"$scratch/sdk.json"

# A second coin bag in Room_1, for the red hand's second trip, and the player's script: Room_1 (both
# bags, the roulette closed), Final_1, then the elevator's windows.
python3 - "$scratch" "$src" <<'PY'
import json, sys
scratch, src = sys.argv[1], sys.argv[2]
path = f"{scratch}/assets/prefabs/rooms/Room_1.json"
room = json.load(open(path))
bag = [o for o in room["objects"] if o["name"] in ("CoinBag", "Bag")]
copy = json.loads(json.dumps(bag).replace('": 6', '": 7'))  # ids 60-65 become 70-75
copy[0]["name"] = "CoinBag2"
copy[0]["transform"]["position"] = [0.3, 0.55, 2.0]
room["objects"] += copy
json.dump(room, open(path, "w"))
tap = lambda at, path: {"at": at, "tap": path}
steps = [{"wait_until": "room_started"},
         {"at": 0.3, "press": "red"}, {"at": 0.8, "release": "red"},
         {"at": 1.2, "press": "red"}, {"at": 1.7, "release": "red"},
         tap(4.0, "WindowsCanvas/Roulette/RoulettePanel/Card/Close"),
         {"at": 4.3, "press": "blue"}, {"at": 4.8, "release": "blue"},
         {"at": 5.3, "press": "blue"}, {"at": 5.8, "release": "blue"},
         {"at": 6.3, "press": "blue"}, {"at": 6.8, "release": "blue"},
         {"at": 7.6, "press": "red"}, {"at": 8.1, "release": "red"},
         {"wait_until": "room_complete"}, tap(0.3, "Canvas/RoomComplete/Panel/Next"),
         {"wait_until": "room_started"}]
steps += json.load(open(f"{src}/assets/prefabs/rooms/Final_1.solution.json"))
steps += [{"wait_until": "room_complete"}, tap(0.3, "Canvas/RoomComplete/Panel/Next"),
          {"wait_until": "room_started"},
          tap(12.0, "WindowsCanvas/WindowWin/WinPanel/Card/Reward"),
          tap(14.0, "WindowsCanvas/WindowMerge/MergePanel/Card/Buy"),
          {"at": 14.5, "drag": ["WindowsCanvas/WindowMerge/MergePanel/Card/Board/Cell4",
                                "WindowsCanvas/WindowMerge/MergePanel/Card/Board/Cell1",
                                "WindowsCanvas/WindowMerge/MergePanel/Card/Board/Cell0"]},
          tap(15.5, "WindowsCanvas/WindowMerge/MergePanel/Card/Next"),
          tap(16.5, "Canvas/SafeArea/ShopButton"),
          tap(17.0, "WindowsCanvas/ShopWindow/CommonTab"),
          tap(17.5, "WindowsCanvas/ShopWindow/BuySkin"),
          tap(18.5, "WindowsCanvas/ShopWindow/CloseShop")]
json.dump(steps, open(f"{scratch}/play.input.json", "w"))
PY

stored() { # stored <data dir> <save class>: the save object's JSON text
    python3 - "$1/prefs.sqlite" "$2" <<'PY'
import json, sqlite3, sys
db, cls = sys.argv[1], sys.argv[2]
for key in ("SaveDatas", "LocalSaveDatas"):
    row = sqlite3.connect(db).execute("select value from prefs where key = ?", (key,)).fetchone()
    group = json.loads(row[0])["SaveDatas"] if row else {}
    if cls in group:
        print(json.dumps(json.loads(group[cls]), sort_keys=True))
PY
}

# The container whose floor was rewritten is the current one, whatever a fresh start would play.
seed_container "$scratch/data" MainLevels
"$exe" --headless --sdk "$scratch/sdk.json" --data-dir "$scratch/data" --seconds 60 \
    --input "$scratch/play.input.json" --events "$scratch/play.jsonl" --log "$scratch/play.log"
if grep -E 'Scripted player: nothing|Tap:|Drag:' "$scratch/play.log" >&2; then exit 1; fi

# Coins: the first bag's 50, the second bag's roulette paid at its base of 50, the win window's 550 on
# opening and its 1100 for the video, in that order among the floor's payments (the elevator row pays
# too); the balance is 200 plus every payment, less the board's 200 and the shop's Common price.
earned=$(sed -n 's/.*MoneyService: \([0-9]*\) coins earned.*/\1/p' "$scratch/play.log" | tr '\n' ' ')
[[ " $earned" =~ \ 50\ 50\ .*550\ .*1100\  ]] || { echo "payments: $earned" >&2; exit 1; }
common=$(python3 -c "
import json
for p in json.load(open('$src/assets/config/skins/MainPrices.json'))['fields']['SkinPrices']['SoftPrizes']:
    if p['TypeRaritySkin'] == 0: print(p['Price'])")
want=$((200 + $(echo "$earned" | awk '{for (i = 1; i <= NF; i++) s += $i} END {print s}') - 200 - common))
money=$(stored "$scratch/data" MoneySaveData)
[ "$money" = "{\"_hardMoney\": 0, \"_softMoney\": $want}" ] || { echo "balance: expected $want, got $money" >&2; exit 1; }
# The skin bought in the shop: a Common one, owned and worn, on the hands.
skin=$(stored "$scratch/data" SkinsSaveData | python3 -c "import json, sys; print(json.load(sys.stdin)['_playerSkin'])")
python3 -c "
import json, sys
rows = json.load(open('$src/assets/config/skins/MainSkins.json'))['fields']['HandSkins']['SkinDatas']
sys.exit(0 if any(r['IdSkin'] == '$skin' and r['RaritySkin'] == 0 and r['IdSkin'] != 'Default' for r in rows) else 1)" ||
    { echo "the skin worn after the shop is '$skin', not a bought Common one" >&2; exit 1; }
[ "$(grep -o "the hands wear '[^']*'" "$scratch/play.log" | tail -1)" = "the hands wear '$skin'" ] ||
    { echo "the hands do not wear '$skin'" >&2; exit 1; }
[ "$(grep -c '"message":"video_ads_watch"' "$scratch/play.jsonl")" = 1 ] ||
    { echo "expected one watched video (the win window's bonus)" >&2; exit 1; }
board=$(stored "$scratch/data" MergeSaveData)
[ "$board" != '{"LevelMerge": 1, "ProgressLevel": 0.0, "SkinLevel": [0, 0, 0, 0, 1, 0, 0, 0, 0]}' ] ||
    { echo "the merge board did not change: $board" >&2; exit 1; }
before=$(for c in MoneySaveData SkinsSaveData MergeSaveData RateUsSaveData; do
    stored "$scratch/data" "$c"; done)

# The second start loads all of it and writes it back unchanged.
"$exe" --headless --sdk "$scratch/sdk.json" --data-dir "$scratch/data" --seconds 4 --log "$scratch/again.log"
after=$(for c in MoneySaveData SkinsSaveData MergeSaveData RateUsSaveData; do
    stored "$scratch/data" "$c"; done)
[ "$before" = "$after" ] || { echo "not restored:" >&2; diff <(echo "$before") <(echo "$after") >&2; exit 1; }
grep -q "the hands wear '$skin'" "$scratch/again.log" || { echo "the second start's hands do not wear '$skin'" >&2; exit 1; }
echo ok
