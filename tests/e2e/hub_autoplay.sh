#!/usr/bin/env bash
# The road floor -> hub -> floor under --autoplay, from the start scene and a fresh data directory: the
# first container's first floor is played and its elevator returns to the hub, whose visit is reported
# on entering and leaving; the hub's script buys the first room (the balance and the room's stored cost
# drop by exactly its price, its door opens and no other) and starts the second container's pad; "Game"
# loads with that container current and its first preset level, which is played. The hub started with
# --scene works the same way, and on a later visit starts the pad with nothing left to buy; a run of it
# stopped during the payment keeps the remaining cost.
source "$(dirname "$0")/lib/e2e.sh"

# pref DIR KEY [SAVE-CLASS FIELD]: a stored preference, or a field of a saved object inside it.
pref() {
    python3 - "$@" <<'PY'
import json, sqlite3, sys
db, key = sys.argv[1] + "/prefs.sqlite", sys.argv[2]
row = sqlite3.connect(db).execute("select value from prefs where key = ?", (key,)).fetchone()
if row is None:
    print("-")
elif len(sys.argv) > 3:
    print(json.loads(json.loads(row[0])["SaveDatas"][sys.argv[3]])[sys.argv[4]])
else:
    print(row[0])
PY
}
# floors_done DIR CONTAINER: the levels of that container completed.
floors_done() {
    python3 - "$@" <<'PY'
import json, sqlite3, sys
row = sqlite3.connect(sys.argv[1] + "/prefs.sqlite").execute(
    "select value from prefs where key = 'LocalSaveDatas'").fetchone()
meta = json.loads(json.loads(row[0])["SaveDatas"]["MetaSaveData"])
print(next((c["NumLevel"] for c in meta["LevelContainers"] if c["Name"] == sys.argv[2]), 0))
PY
}
# frame_of JSONL MESSAGE: the frame of the first event with that message.
frame_of() { sed -n "s/.*\"frame\":\([0-9]*\).*\"message\":\"$2\".*/\1/p" "$1" | head -1; }
completed() { sed -n "s/.*GameController: room '\([^']*\)' is complete.*/\1/p" "$1" | tr '\n' ' '; }
no_faults() {
    if grep 'Scripted player:\|^\[error\]' "$1" | grep -v 'which nothing has registered yet' >&2; then
        echo "faults in $1" >&2
        exit 1
    fi
}
preset() {
    python3 -c "
import json
p = json.load(open('$src/assets/config/levels/$1.json'))['fields']['Levels'][0]
print(' '.join(p['stagesCommonId'] + [p['stagesFinalId']]) + ' ')"
}

price=$(python3 -c "
import json
for o in json.load(open('$src/assets/scenes/MetaGame.json'))['objects']:
    for c in o['components']:
        if c['type'] == 'ShopZone' and c['fields']['roomId'] == 1: print(c['fields']['startCost'])")
first_floor=$(preset MainLevels)
hub_floor=$(preset "$FLOORS_CONTAINER")
road=(--headless --autoplay --network offline)

# The whole road once, to learn when the hub is entered and left.
run="$scratch/road"
"$exe" "${road[@]}" --data-dir "$run.data" --seconds 400 --events "$run.jsonl" --log "$run.log"
fail() { echo "$1 (log: $run.log)" >&2; exit 1; }
no_faults "$run.log"
entered=$(frame_of "$run.jsonl" enter_meta)
left=$(frame_of "$run.jsonl" exit_meta)
[ -n "$entered" ] && [ -n "$left" ] || fail "the hub was not entered and left"
grep -q '"message":"enter_meta","parameters":{"enter_count":1}' "$run.jsonl" || fail "no enter_meta with count 1"
# In order: the first floor's rooms and its elevator, the hub, then the next floor's rooms.
line=$(grep -o '"message":"\(level_start\|level_finish\|enter_meta\|exit_meta\)","parameters":{[^}]*}' "$run.jsonl" |
    sed 's/"message":"level_start","parameters":{[^}]*"level_name":"\([a-z_0-9]*\)".*/start:\1/
         s/"message":"level_finish","parameters":{[^}]*"level_name":"\([a-z_0-9]*\)".*"result":"\([a-z]*\)".*/finish:\1:\2/
         s/"message":"\(enter_meta\|exit_meta\)".*/\1/' | tr '\n' ' ')
want=""
for room in $first_floor; do want+="start:${room,,} finish:${room,,}:win "; done
want+="start:elevatorloading finish:elevatorloading:win enter_meta exit_meta "
for room in $hub_floor; do want+="start:${room,,} finish:${room,,}:win "; done
[ "${line:0:${#want}}" = "$want" ] || fail "events: expected '$want' first, got '$line'"
all=$(completed "$run.log")
[ "${all:0:$((${#first_floor} + ${#hub_floor}))}" = "$first_floor$hub_floor" ] ||
    fail "rooms completed: expected '$first_floor$hub_floor' first, got '$all'"
visit=$(sed -n 's/.*"message":"exit_meta","parameters":{"enter_count":1,"time":\([0-9.]*\)}.*/\1/p' "$run.jsonl")
python3 -c "import sys; sys.exit(0 if 3 < $visit < 30 else 1)" || fail "hub visit of $visit s"
python3 -c "import sys; sys.exit(0 if abs(($left - $entered) / 60 - $visit) < 1.5 else 1)" ||
    fail "a hub visit of $visit s from frame $entered to frame $left"

# Stopped as the hub comes up, and as it is left: the room bought with exactly its price in between.
"$exe" "${road[@]}" --data-dir "$scratch/entered" --frames "$entered" --log "$scratch/entered.log"
"$exe" "${road[@]}" --data-dir "$scratch/left" --frames $((left + 1)) --log "$scratch/left.log"
run="$scratch/left"
before=$(pref "$scratch/entered" SaveDatas MoneySaveData _softMoney)
after=$(pref "$run" SaveDatas MoneySaveData _softMoney)
[ "$(pref "$run" 'Room1_cost: ')" = 0 ] || fail "room 1 is not bought: $(pref "$run" 'Room1_cost: ')"
[ "$after" = $((before - price)) ] || fail "balance $after after buying a room of $price from $before"
[ "$(grep -o "MetaDoor '[^']*' is open" "$run.log" | tr '\n' ' ')" = "MetaDoor 'Door1' is open " ] ||
    fail "doors opened: $(grep -o "MetaDoor '[^']*' is open" "$run.log" | tr '\n' ' ')"
[ "$(pref "$run" LocalSaveDatas MetaSaveData LastPlayedConteiner)" = "$FLOORS_CONTAINER" ] ||
    fail "the container started from the hub is not current"
[ "$(floors_done "$run" MainLevels)" = 1 ] || fail "the first floor was not counted"
[ "$(pref "$run" EnterMetaCount)" = 1 ] || fail "hub visits: $(pref "$run" EnterMetaCount)"

# The hub as the start scene: bought and left the same way, and the level played is the chosen one.
run="$scratch/hub"
"$exe" --headless --scene MetaGame --autoplay --data-dir "$run.data" --seconds 120 \
    --events "$run.jsonl" --log "$run.log"
no_faults "$run.log"
[ "$(pref "$run.data" 'Room1_cost: ')" = 0 ] || fail "room 1 is not bought: $(pref "$run.data" 'Room1_cost: ')"
balance=$(pref "$run.data" SaveDatas MoneySaveData _softMoney)
# What the floors played pay comes on top: the elevator rows, the windows between floors, coin bags.
paid=$(sed -n 's/.*MoneyService: \([0-9]*\) coins earned.*/\1/p' "$run.log" | awk '{s += $1} END {print s + 0}')
[ "$balance" = $((200 - price + paid)) ] || fail "balance $balance after buying a room of $price from 200 (floors paid $paid)"
first=$(grep -o '"message":"\(exit_meta\|level_start\)"' "$run.jsonl" | head -1)
[ "$first" = '"message":"exit_meta"' ] || fail "the level started before the hub was left"
all=$(completed "$run.log")
[ "${all:0:${#hub_floor}}" = "$hub_floor" ] || fail "rooms completed: expected '$hub_floor' first, got '$all'"

# A later visit, with the script's room bought already: the script goes on to the pad and starts it.
"$exe" --headless --scene MetaGame --autoplay --data-dir "$run.data" --seconds 30 \
    --events "$run.again.jsonl" --log "$run.again.log"
no_faults "$run.again.log"
grep -o '"message":"\(exit_meta\|level_start\)","parameters":{"[a-z_]*":[0-9]*' "$run.again.jsonl" | head -2 |
    tr '\n' ' ' | grep -q '^"message":"exit_meta","parameters":{"enter_count":2 "message":"level_start"' ||
    fail "the second visit did not start a level (log: $run.again.log)"

# Stopped while coins flow into the pad: the rest is kept, and the balance paid the difference.
run="$scratch/stopped"
"$exe" --headless --scene MetaGame --autoplay --data-dir "$run.data" --seconds 3.6 --log "$run.log"
rest=$(pref "$run.data" 'Room1_cost: ')
[[ "$rest" =~ ^[0-9]+$ ]] && [ "$rest" -gt 0 ] && [ "$rest" -lt "$price" ] || fail "stored rest '$rest' of $price"
balance=$(pref "$run.data" SaveDatas MoneySaveData _softMoney)
[ "$balance" = $((200 - price + rest)) ] || fail "balance $balance with $rest of $price left"
echo ok
