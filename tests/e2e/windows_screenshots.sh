#!/usr/bin/env bash
# The windows between floors drawn in a real window (SDL's offscreen driver, then Xvfb when there is
# one): the win window with its skin strip, the merge board, the rate-us stars, the roulette and the
# shop on each of its tabs, each found on the screenshot by its own colour.
source "$(dirname "$0")/lib/e2e.sh"
use_asset_copy
opens_windows
export SDL_AUDIODRIVER=dummy

# seed <data dir> <key> <kind> <value>: a preference written before the run.
seed() {
    mkdir -p "$1"
    python3 - "$1/prefs.sqlite" "$2" "$3" "$4" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)")
db.execute("INSERT OR REPLACE INTO prefs VALUES (?, ?, ?)", (sys.argv[2], int(sys.argv[3]), sys.argv[4]))
db.commit()
PY
}
window() {
    local driver=$1
    shift
    if [ "$driver" = xvfb ]; then
        env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" "$@"
    else
        SDL_VIDEODRIVER=offscreen "$exe" "$@"
    fi
}
# shows <png> <what> <r g b>: at least 2000 pixels of the window's colour.
shows() {
    rooms not-blank "$1"
    [ "$(rooms colour "$1" "$3" "$4" "$5" 10)" -ge 2000 ] || { echo "$2 does not show on $1" >&2; exit 1; }
}
tap() { echo "{\"at\": $1, \"tap\": \"WindowsCanvas/$2\"}"; }
echo "[{\"wait_until\": \"room_started\"}, $(tap 5.0 WindowWin/WinPanel/Card/NoThx)]" >"$scratch/merge.input.json"
echo "[{\"wait_until\": \"room_started\"}, $(tap 5.0 WindowWin/WinPanel/Card/NoThx),
       $(tap 5.5 WindowMerge/MergePanel/Card/Next)]" >"$scratch/rate.input.json"
for tab in Common Rare Legendary; do
    echo "[{\"wait_until\": \"room_started\"}, $(tap 5.0 WindowWin/WinPanel/Card/NoThx),
           $(tap 5.5 WindowMerge/MergePanel/Card/Next), {\"at\": 7.6, \"tap\": \"Canvas/SafeArea/ShopButton\"},
           $(tap 8.0 ShopWindow/${tab}Tab)]" >"$scratch/shop.$tab.input.json"
done
echo '[{"wait_until": "room_started"}, {"at": 0.3, "press": "red"}, {"at": 0.8, "release": "red"}]' \
    >"$scratch/bag.input.json"
echo '{"mediation": {"loads": [{"delay": 0}]}}' >"$scratch/sdk.json"
rate_due='{"SaveDatas": {"PopupManagerSaveData": "{\"PopupData\": {\"RateUs\": {\"canShow\": true, \"howMuchCompliteLevel\": 0}}}"}}'

cp -r "$scratch/assets" "$scratch/bag-assets"
rooms level "$scratch/bag-assets" Room_1 Final_1
rooms level "$scratch/assets" "" ""
drivers=(offscreen)
command -v xvfb-run >/dev/null && drivers+=(xvfb)
for driver in "${drivers[@]}"; do
    out="$scratch/$driver"
    # The runs of a driver go side by side (each in its own data folder), then each picture is checked.
    pids=()
    # A floor of the elevator alone: its win window comes up 3 s after the ride.
    window "$driver" --scene Game --data-dir "$out.win" --seconds 5 --screenshot "$out.win.png" & pids+=($!)
    window "$driver" --scene Game --data-dir "$out.merge" --seconds 6 --input "$scratch/merge.input.json" \
        --screenshot "$out.merge.png" & pids+=($!)
    seed "$out.rate" LocalSaveDatas 2 "$rate_due"
    window "$driver" --scene Game --data-dir "$out.rate" --seconds 6.5 --input "$scratch/rate.input.json" \
        --screenshot "$out.rate.png" & pids+=($!)
    # The shop from the shop button once the elevator panel has gone, on each tab.
    for tab in Common Rare Legendary; do
        window "$driver" --scene Game --data-dir "$out.shop$tab" --seconds 8.6 --input "$scratch/shop.$tab.input.json" \
            --screenshot "$out.shop$tab.png" & pids+=($!)
    done
    # A coin bag used before, with a video ready: the roulette (its orange zone), from assets of its own.
    seed "$out.bag" CoinBagTutorial 0 1
    TWOHANDS_ASSETS_DIR="$scratch/bag-assets" window "$driver" --sdk "$scratch/sdk.json" --data-dir "$out.bag" \
        --seconds 12 --input "$scratch/bag.input.json" --screenshot "$out.bag.png" & pids+=($!)
    for pid in "${pids[@]}"; do wait "$pid"; done
    shows "$out.win.png" "the win window's skin strip" 140 102 204
    shows "$out.merge.png" "the merge board" 64 77 107
    shows "$out.rate.png" "the rate-us stars" 255 217 51
    # The shown tab wears its rarity's colour.
    for tab in "Common 51 191 179" "Rare 77 128 230" "Legendary 242 153 51"; do
        set -- $tab
        shows "$out.shop$1.png" "the shop's $1 tab" "$2" "$3" "$4"
    done
    shows "$out.bag.png" "the roulette" 242 153 51
done
echo ok
