#!/usr/bin/env bash
# A room that cannot be loaded stops the game on the logo with the reason: the root cause (the room's
# file, object and field) is logged first and on one line, followed by where the room was reached
# from; the failed load is logged once, and a run with a time limit ends with status 1 instead of idling
# on the logo.
source "$(dirname "$0")/lib/e2e.sh"
use_asset_copy
python3 - "$scratch/assets/prefabs/rooms/Room_2.json" <<'PY'
import json, sys
path = sys.argv[1]
room = json.load(open(path))
room["objects"][0]["components"][0]["fields"]["stageLength"] = "long"
json.dump(room, open(path, "w"), indent=1)
PY
status=0
"$exe" --headless --seconds 6 --data-dir "$scratch/data" --log "$scratch/log" 2>"$scratch/stderr" || status=$?
[ "$status" = 1 ] || { echo "expected exit status 1, got $status" >&2; exit 1; }
root="prefabs/rooms/Room_2.json: object 'Room_2' (id 1), component Stage (id 2), field 'stageLength': expected a number"
[ "$(grep -cF "Scene 'Game' has errors and is not loaded" "$scratch/log")" = 1 ] ||
    { echo "the failed load is not logged once:" >&2; cat "$scratch/log" >&2; exit 1; }
# The project settings reach the room too; the scene's own error names its way from the Game scene.
grep -F -A3 "$root" "$scratch/log" | grep -qF "  reached from scenes/Game.json: object 'GameController'" ||
    { echo "no chain up to the Game scene:" >&2; cat "$scratch/log" >&2; exit 1; }
# The line stays short enough to read on the splash.
line=$(grep -F "$root" "$scratch/log" | head -1 | sed 's/^.*prefabs\/rooms/prefabs\/rooms/')
[ "${#line}" -le 300 ] || { echo "root cause line of ${#line} characters" >&2; exit 1; }
echo ok
