#!/usr/bin/env bash
# The tutorial floor and the debug panel, from fresh data directories:
# - --autoplay plays the tutorial floor first and completes it: its rooms in order, then
#   "TutorialCompleted" 1 and "FirstBoss" 1 in prefs.sqlite;
# - in a window (SDL's offscreen driver, and Xvfb when there is one) the first tutorial room shows its
#   hint's colour on a fresh start and not once the tutorial is completed;
# - with --development-build yes a tap on the "DBG" button opens the debug panel, its mediation button
#   opens the SDK's debugger, and a tap on a stage button loads that room (its start is reported).
source "$(dirname "$0")/lib/e2e.sh"
opens_windows
export SDL_AUDIODRIVER=dummy

pref() { # pref <data dir> <key>: the stored value, or nothing
    python3 -c 'import sqlite3,sys; r=sqlite3.connect(sys.argv[1]).execute("select value from prefs where key=?",(sys.argv[2],)).fetchone(); print(r[0] if r else "")' \
        "$1/prefs.sqlite" "$2"
}
seed_completed() { # seed_completed <data dir>: a player who finished the tutorial before
    mkdir -p "$1"
    python3 -c 'import sqlite3,sys; db=sqlite3.connect(sys.argv[1]); db.execute("create table prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)"); db.execute("insert into prefs values(?,0,1)",("TutorialCompleted",)); db.commit()' \
        "$1/prefs.sqlite"
}

# The floor played through.
"$exe" --headless --scene Game --autoplay --data-dir "$scratch/play.data" --seconds 60 --log "$scratch/play.log"
tutorial="Level_Tutor_1 Level_Tutor_2 Level_Tutor_3 Level_Tutor_4_Boss "
completed=$(sed -n "s/.*GameController: room '\([^']*\)' is complete.*/\1/p" "$scratch/play.log" | head -4 | tr '\n' ' ')
[ "$completed" = "$tutorial" ] || { echo "rooms completed: expected '$tutorial', got '$completed'" >&2; exit 1; }
for key in TutorialCompleted FirstBoss; do
    [ "$(pref "$scratch/play.data" "$key")" = 1 ] || { echo "$key is not 1 after the tutorial floor" >&2; exit 1; }
done

# shoot <driver> <name> [options...]: a short windowed run of the level scene.
shoot() {
    local driver=$1 name=$2
    shift 2
    local run=("$exe" --scene Game --data-dir "$scratch/$name.data" --seconds 2 --screenshot "$scratch/$name.png"
        --events "$scratch/$name.jsonl" --log "$scratch/$name.log" "$@")
    if [ "$driver" = xvfb ]; then
        env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
    else
        SDL_VIDEODRIVER=offscreen "${run[@]}"
    fi
}
hint() { rooms colour "$scratch/$1.png" 255 26 230 40; }          # the hints' magenta
panel() { rooms colour "$scratch/$1.png" 77 153 89 12; }          # the panel's mediation button
echo '[{"at": 0.5, "tap": "DebugTools/DebugButton"}]' >"$scratch/open.json"

drivers=(offscreen)
command -v xvfb-run >/dev/null && drivers+=(xvfb)
for driver in "${drivers[@]}"; do
    shoot "$driver" "fresh.$driver"
    [ "$(hint "fresh.$driver")" -gt 200 ] || { echo "$driver: no hint on a fresh start" >&2; exit 1; }
    seed_completed "$scratch/done.$driver.data"
    shoot "$driver" "done.$driver"
    [ "$(hint "done.$driver")" -lt 20 ] || { echo "$driver: the hint shows after the tutorial" >&2; exit 1; }
    shoot "$driver" "panel.$driver" --development-build yes --input "$scratch/open.json"
    [ "$(panel "panel.$driver")" -gt 1000 ] || { echo "$driver: the debug panel did not open" >&2; exit 1; }
    shoot "$driver" "closed.$driver" --development-build yes
    [ "$(panel "closed.$driver")" -lt 50 ] || { echo "$driver: the debug panel shows unopened" >&2; exit 1; }
done

# The panel's mediation button opens the SDK's debugger, and a tap on a stage button loads that room.
cat >"$scratch/load.json" <<'SCRIPT'
[{"at": 0.5, "tap": "DebugTools/DebugButton"}, {"at": 0.8, "tap": "DebugTools/DebugPanel/MediationButton"},
 {"at": 1.0, "tap": "DebugTools/DebugPanel/StageGrid/Room_5"}]
SCRIPT
"$exe" --headless --scene Game --development-build yes --input "$scratch/load.json" --data-dir "$scratch/load.data" \
    --seconds 3 --events "$scratch/load.jsonl" --log "$scratch/load.log"
grep '"message":"level_start"' "$scratch/load.jsonl" | grep -q '"level_name":"room_5"' ||
    { echo "the stage button did not load Room_5 (log: $scratch/load.log)" >&2; exit 1; }
grep -q '"call":"ShowMediationDebugger"' "$scratch/load.jsonl" || { echo "no mediation debugger call" >&2; exit 1; }
if grep -q 'Scripted player:' "$scratch/load.log"; then
    grep 'Scripted player:' "$scratch/load.log" >&2
    exit 1
fi
echo ok
