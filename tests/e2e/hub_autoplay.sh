#!/usr/bin/env bash
# --autoplay in the hub from a fresh data directory: the hub's script buys the first room (the balance
# and the room's stored cost drop by exactly its price), steps onto the second container's pad and taps
# start; "Game" loads with that container current and its first preset level, which is played. The hub
# visit is reported on entering and leaving. A run stopped during the payment keeps the remaining cost.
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

price=$(python3 -c "
import json
for o in json.load(open('$src/assets/scenes/MetaGame.json'))['objects']:
    for c in o['components']:
        if c['type'] == 'ShopZone' and c['fields']['roomId'] == 1: print(c['fields']['startCost'])")
mapfile -t floor < <(python3 -c "
import json
p = json.load(open('$src/assets/config/levels/SecondLevels.json'))['fields']['Levels'][0]
print('\n'.join(p['stagesCommonId'] + [p['stagesFinalId']]))")

run="$scratch/hub"
"$exe" --headless --scene MetaGame --autoplay --data-dir "$run.data" --seconds 120 \
    --events "$run.jsonl" --log "$run.log"
fail() { echo "$1 (log: $run.log)" >&2; exit 1; }

[ "$(pref "$run.data" 'Room1_cost: ')" = 0 ] || fail "room 1 is not bought: $(pref "$run.data" 'Room1_cost: ')"
# The bought room's door opens; the others stay shut.
[ "$(grep -o "MetaDoor '[^']*' is open" "$run.log" | tr '\n' ' ')" = "MetaDoor 'Door1' is open " ] ||
    fail "doors opened: $(grep -o "MetaDoor '[^']*' is open" "$run.log" | tr '\n' ' ')"
balance=$(pref "$run.data" SaveDatas MoneySaveData _softMoney)
[ "$balance" = $((200 - price)) ] || fail "balance $balance after buying a room of $price from 200"
[ "$(pref "$run.data" LocalSaveDatas MetaSaveData LastPlayedConteiner)" = SecondLevels ] ||
    fail "the container started from the hub is not current"
[ "$(pref "$run.data" EnterMetaCount)" = 1 ] || fail "hub visits: $(pref "$run.data" EnterMetaCount)"
grep -q '"message":"enter_meta","parameters":{"enter_count":1}' "$run.jsonl" || fail "no enter_meta with count 1"
visit=$(sed -n 's/.*"message":"exit_meta","parameters":{"enter_count":1,"time":\([0-9.]*\)}.*/\1/p' "$run.jsonl")
[ -n "$visit" ] || fail "no exit_meta"
python3 -c "import sys; sys.exit(0 if 3 < $visit < 30 else 1)" || fail "hub visit of $visit s"
# exit_meta comes before the level's first room starts.
first=$(grep -o '"message":"\(exit_meta\|level_start\)"' "$run.jsonl" | head -1)
[ "$first" = '"message":"exit_meta"' ] || fail "the level started before the hub was left"

# The container's first floor is played whole (autoplay then rides on to the next).
completed=$(sed -n "s/.*GameController: room '\([^']*\)' is complete.*/\1/p" "$run.log" | tr '\n' ' ')
expected="${floor[*]} "
[ "${completed:0:${#expected}}" = "$expected" ] || fail "rooms completed: expected '$expected' first, got '$completed'"
if grep -q 'Scripted player:\|^\[error\]' "$run.log"; then
    grep 'Scripted player:\|^\[error\]' "$run.log" >&2
    exit 1
fi

# Stopped while coins flow into the pad: the rest is kept, and the balance paid the difference.
run="$scratch/stopped"
"$exe" --headless --scene MetaGame --autoplay --data-dir "$run.data" --seconds 3.6 --log "$run.log"
rest=$(pref "$run.data" 'Room1_cost: ')
[[ "$rest" =~ ^[0-9]+$ ]] && [ "$rest" -gt 0 ] && [ "$rest" -lt "$price" ] || fail "stored rest '$rest' of $price"
balance=$(pref "$run.data" SaveDatas MoneySaveData _softMoney)
[ "$balance" = $((200 - price + rest)) ] || fail "balance $balance with $rest of $price left"
echo ok
