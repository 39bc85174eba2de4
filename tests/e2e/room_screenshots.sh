#!/usr/bin/env bash
# Every room of the shipped level container is shown in a window (SDL's offscreen driver, and a real
# X server under Xvfb when there is one): each is made the first room of a level of its own (the
# elevator: a level without other rooms), the room must start, and the screenshot of its first
# moments must not be one flat colour.
source "$(dirname "$0")/lib/e2e.sh"
use_asset_copy
opens_windows
# No sound card is needed to look at a room.
export SDL_AUDIODRIVER=dummy

# shoot <driver> <name>: a short windowed run of the level's first room, from a fresh data directory.
shoot() {
    local run=("$exe" --scene Game --data-dir "$scratch/$2.data" --seconds 1.5 --screenshot "$scratch/$2.png"
        --events "$scratch/$2.jsonl" --log "$scratch/$2.log")
    if [ "$1" = xvfb ]; then
        env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
    else
        SDL_VIDEODRIVER=offscreen "${run[@]}"
    fi
}

drivers=(offscreen)
command -v xvfb-run >/dev/null && drivers+=(xvfb)
first_final=$(rooms rooms "$scratch/assets" | awk '$1 == "final" { print $2; exit }')
shot=0
while read -r kind id _; do
    case $kind in
    common) rooms level "$scratch/assets" "$id" "$first_final" ;;
    final) rooms level "$scratch/assets" "" "$id" ;;
    elevator) rooms level "$scratch/assets" "" "" ;;
    bonus) continue ;; # reached through its offer: bonus_level.sh shoots it
    esac
    for driver in "${drivers[@]}"; do
        shoot "$driver" "$id.$driver"
        grep -q '"message":"level_start"' "$scratch/$id.$driver.jsonl" ||
            { echo "room $id did not start under $driver (log: $scratch/$id.$driver.log)" >&2; exit 1; }
        rooms not-blank "$scratch/$id.$driver.png" || { echo "room $id: blank screenshot under $driver" >&2; exit 1; }
        shot=$((shot + 1))
    done
done < <(rooms rooms "$scratch/assets")
[ "$shot" -gt 0 ] || { echo "the level container names no room" >&2; exit 1; }
echo ok
