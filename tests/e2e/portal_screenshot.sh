#!/usr/bin/env bash
# The portal room seen from its standpoint in a window (SDL's offscreen driver, and a real X server
# under Xvfb when there is one): the marker, whose colour is used nowhere else and which stands where
# only the view through a portal reaches, is on the screenshot; in a copy of the room whose portal
# surface is hidden it is not.
source "$(dirname "$0")/lib/e2e.sh"
use_asset_copy
opens_windows
export SDL_AUDIODRIVER=dummy

room=Room_19
portal=PortalA1
marker=(255 0 255)
first_final=$(rooms rooms "$scratch/assets" | awk '$1 == "final" { print $2; exit }')
rooms level "$scratch/assets" "$room" "$first_final"
cp -r "$scratch/assets" "$scratch/hidden"
# The copy: the portal's surface drawn by nothing (its renderer off), the rest as shipped.
python3 - "$scratch/hidden/prefabs/rooms/$room.json" "$portal" <<'PY'
import json, sys
path, portal = sys.argv[1], sys.argv[2]
doc = json.load(open(path))
frame = next(o["id"] for o in doc["objects"] if o["name"] == portal)
surface = next(o for o in doc["objects"] if o["name"] == "Surface" and o.get("parent") == frame)
next(c for c in surface["components"] if c["type"] == "MeshRenderer")["enabled"] = False
json.dump(doc, open(path, "w"))
PY

# shoot <driver> <assets> <name>: a short windowed run of the room from a fresh data directory.
shoot() {
    local run=("$exe" --scene Game --data-dir "$scratch/$3.data" --seconds 1.5 --screenshot "$scratch/$3.png"
        --log "$scratch/$3.log")
    if [ "$1" = xvfb ]; then
        env -u SDL_VIDEODRIVER TWOHANDS_ASSETS_DIR="$2" xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
    else
        SDL_VIDEODRIVER=offscreen TWOHANDS_ASSETS_DIR="$2" "${run[@]}"
    fi
}

drivers=(offscreen)
command -v xvfb-run >/dev/null && drivers+=(xvfb)
for driver in "${drivers[@]}"; do
    shoot "$driver" "$scratch/assets" "shown.$driver"
    seen=$(rooms colour "$scratch/shown.$driver.png" "${marker[@]}")
    [ "$seen" -ge 400 ] || { echo "$driver: the marker shows on $seen pixels through $portal (log: $scratch/shown.$driver.log)" >&2; exit 1; }
    shoot "$driver" "$scratch/hidden" "hidden.$driver"
    rooms not-blank "$scratch/hidden.$driver.png"
    seen=$(rooms colour "$scratch/hidden.$driver.png" "${marker[@]}")
    [ "$seen" -eq 0 ] || { echo "$driver: the marker shows on $seen pixels with $portal's surface hidden" >&2; exit 1; }
done
echo ok
