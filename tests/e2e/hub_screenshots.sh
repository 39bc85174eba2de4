#!/usr/bin/env bash
# The hub shown in a window (SDL's offscreen driver, and a real X server under Xvfb when there is one):
# the avatar among the rooms with a priced pad; the avatar on a level-container pad with its description
# panel; and the missing-coins window after the coins ran out on the first pad. No screenshot may be
# one flat colour.
source "$(dirname "$0")/lib/e2e.sh"
opens_windows
export SDL_AUDIODRIVER=dummy

echo '[{"at": 0.3, "joystick": [0.707, -0.707], "for": 0.7}]' >"$scratch/pad.json"
echo '[{"at": 0.3, "joystick": [-0.673, 0.740], "for": 1.49}]' >"$scratch/zone.json"

# shoot <driver> <name> <seconds> [input]: a windowed run of the hub from the data directory <name>.data.
shoot() {
    local run=("$exe" --scene MetaGame --data-dir "$scratch/$2.data" --seconds "$3" --screenshot "$scratch/$2.png"
        --log "$scratch/$2.log")
    [ -n "${4:-}" ] && run+=(--input "$4")
    if [ "$1" = xvfb ]; then
        env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
    else
        SDL_VIDEODRIVER=offscreen "${run[@]}"
    fi
    rooms not-blank "$scratch/$2.png" || { echo "$2: blank screenshot" >&2; exit 1; }
}

# A balance of 20 against a price of 60: the rest (40) is within 70 % of the price, so it is offered.
poor() {
    mkdir -p "$1"
    python3 - "$1/prefs.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("create table prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)")
db.execute("insert into prefs values ('SaveDatas', 2, ?)", ('{"SaveDatas": {"MoneySaveData": "{\\"_softMoney\\": 20}"}}',))
db.commit()
PY
}
offered() {
    python3 - "$1/prefs.sqlite" <<'PY'
import sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute("select value from prefs where key = 'MetaRewardTutorial'").fetchone()
sys.exit(0 if row and row[0] == 1 else 1)
PY
}

drivers=(offscreen)
command -v xvfb-run >/dev/null && drivers+=(xvfb)
for driver in "${drivers[@]}"; do
    shoot "$driver" "hub.$driver" 1.0
    shoot "$driver" "panel.$driver" 2.0 "$scratch/pad.json"
    grep -q "level_start\|Scripted player:" "$scratch/panel.$driver.log" && { echo "panel run: a level started" >&2; exit 1; }
    poor "$scratch/window.$driver.data"
    shoot "$driver" "window.$driver" 5.0 "$scratch/zone.json"
    offered "$scratch/window.$driver.data" || { echo "$driver: the missing coins were not offered" >&2; exit 1; }
done
echo ok
