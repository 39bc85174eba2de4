#!/usr/bin/env bash
# The bonus level in a window (SDL's offscreen driver, and a real X server under Xvfb when there is
# one), on a floor of the elevator alone whose bonus window may show at once: the bonus window between
# floors (its orange video button), the offer button counting down once the window was closed without a
# video (orange-red, top right), the chase with its bar (the player's yellow portrait) and the win
# window (its green continue button, which autoplay cannot find in this copy, so the window stays).
source "$(dirname "$0")/lib/e2e.sh"
use_asset_copy
opens_windows
export SDL_AUDIODRIVER=dummy
rooms level "$scratch/assets" "" ""
# The floor-change elevator, so that the level scene stays after the window (the counting offer button).
sed -i 's|config/stages/ElevatorToHub.json|config/stages/ElevatorLoading.json|' "$scratch/assets/config/levels/MainLevels.json"
python3 - "$scratch/assets" <<'PY'
import json, sys
assets = sys.argv[1]
path = f"{assets}/config/GameSettingsInstaller.json"
data = json.load(open(path))
def walk(x):
    if isinstance(x, dict):
        if x.get("idName") == "BonusLevel":
            x["countCompleteLevel"] = 0
        if isinstance(x.get("popups"), list):  # the bonus window alone between floors, for its timing
            x["popups"] = [r for r in x["popups"] if r.get("idName") == "BonusLevel"]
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

# shoot <driver> <name> <sdk> <seconds>: a windowed autoplay run from a fresh data directory.
shoot() {
    local run=("$exe" --network offline --autoplay --sdk "$scratch/$3.json" --data-dir "$scratch/$2.data"
        --seconds "$4" --screenshot "$scratch/$2.png" --log "$scratch/$2.log")
    if [ "$1" = xvfb ]; then
        env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
    else
        SDL_VIDEODRIVER=offscreen "${run[@]}"
    fi
}
# seen <name> <R G B> <pixels> <what>: the screenshot is not blank and shows that colour.
seen() {
    rooms not-blank "$scratch/$1.png" || { echo "$1: blank screenshot" >&2; exit 1; }
    [ "$(rooms colour "$scratch/$1.png" "$2" "$3" "$4" 12)" -ge "$5" ] ||
        { echo "$6 does not show (screenshot $scratch/$1.png)" >&2; exit 1; }
}

# The level scene comes about 4 s after the start-up scene; the elevator rides 3 s, then the window
# opens beside the elevator panel, which takes the taps for 4 s.
shoot offscreen window none 9
seen window 242 140 38 2000 "the bonus window's video button"
shoot offscreen offer none 13.5
seen offer 242 115 51 2000 "the counting offer button"
shoot offscreen chase ready 14
seen chase 242 204 76 300 "the chase bar"
if command -v xvfb-run >/dev/null; then
    shoot xvfb chase.xvfb ready 14
    seen chase.xvfb 242 204 76 300 "the chase bar under Xvfb"
fi
# The win window stays up when its continue button is not where autoplay taps.
sed -i 's/"name": "Continue"/"name": "ContinueHere"/' "$scratch/assets/prefabs/rooms/Bonus_1.json"
shoot offscreen win ready 23
seen win 76 204 89 2000 "the win window"
echo ok
