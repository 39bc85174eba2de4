#!/usr/bin/env bash
# The level interface drawn in a window (SDL's offscreen driver, then a real X server under Xvfb), each
# screenshot not blank and showing its element: the elevator panel mid-ride (the gift of its top row),
# the room strip in a room (the current room lit), the open settings menu (the sound toggle) and the
# hand-reward offer in room 4 of a floor whose gift is on trial (its timer ring).
source "$(dirname "$0")/lib/e2e.sh"
use_asset_copy
opens_windows
export SDL_AUDIODRIVER=dummy

window() {
    local driver=$1
    shift
    if [ "$driver" = xvfb ]; then
        env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" "$@"
    else
        SDL_VIDEODRIVER=offscreen "$exe" "$@"
    fi
}
# shows PNG WHAT R G B: the picture is not blank and at least 300 pixels have that colour.
shows() {
    rooms not-blank "$1" || { echo "$2: blank screenshot $1" >&2; exit 1; }
    local n
    n=$(rooms colour "$1" "$3" "$4" "$5" 16)
    [ "$n" -ge 300 ] || { echo "$2 does not show in $1 ($n pixels of $3 $4 $5)" >&2; exit 1; }
}

# Room 4 of a floor, reached headless and stopped there; then the trial of the first block's gift is
# stored, so the offer opens when the level resumes in that room.
rooms level "$scratch/assets" Room_1,Room_2,Room_3,Room_4 Final_1
"$exe" --headless --scene Game --autoplay --data-dir "$scratch/offer.seed" --seconds 200 --events "$scratch/offer.jsonl"
frame=$(grep '"message":"level_start"' "$scratch/offer.jsonl" | sed -n '5s/.*"frame":\([0-9]*\).*/\1/p')
[ -n "$frame" ] || { echo "room 4 never started" >&2; exit 1; }
rm -rf "$scratch/offer.seed"
"$exe" --headless --scene Game --autoplay --data-dir "$scratch/offer.seed" --frames $((frame + 5))
python3 - "$scratch/offer.seed/prefs.sqlite" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
saves = json.loads(db.execute("select value from prefs where key = 'SaveDatas'").fetchone()[0])
skins = json.loads(saves["SaveDatas"]["SkinsSaveData"])
skins["PlayerTempGiftSkin"] = "Gift_Robot"
saves["SaveDatas"]["SkinsSaveData"] = json.dumps(skins, indent=2)
db.execute("update prefs set value = ? where key = 'SaveDatas'", (json.dumps(saves, indent=2),))
db.commit()
PY

echo '[{"wait_until": "room_started"}, {"at": 0.3, "tap": "Canvas/SafeArea/Settings/Gear"}]' >"$scratch/menu.input.json"
drivers=(offscreen)
command -v xvfb-run >/dev/null && drivers+=(xvfb)
for driver in "${drivers[@]}"; do
    # The elevator alone: its panel opens after 3 s and rides 1 s.
    rooms level "$scratch/assets" "" ""
    windows_shown "$scratch/ride.$driver"
    window "$driver" --scene Game --data-dir "$scratch/ride.$driver" --seconds 3.5 --screenshot "$scratch/ride.$driver.png"
    shows "$scratch/ride.$driver.png" "the elevator panel" 243 153 116
    # A room with the strip, and the settings menu opened by a tap on its gear.
    rooms level "$scratch/assets" Room_1 Final_1
    window "$driver" --scene Game --data-dir "$scratch/menu.$driver" --seconds 1.5 --input "$scratch/menu.input.json" \
        --screenshot "$scratch/menu.$driver.png"
    shows "$scratch/menu.$driver.png" "the room strip" 255 102 178
    shows "$scratch/menu.$driver.png" "the settings menu" 77 204 102
    # The offer of the gift on trial in room 4.
    rooms level "$scratch/assets" Room_1,Room_2,Room_3,Room_4 Final_1
    cp -r "$scratch/offer.seed" "$scratch/offer.$driver"
    window "$driver" --scene Game --data-dir "$scratch/offer.$driver" --seconds 1.5 --screenshot "$scratch/offer.$driver.png"
    shows "$scratch/offer.$driver.png" "the hand-reward offer" 255 206 38
done
echo ok
