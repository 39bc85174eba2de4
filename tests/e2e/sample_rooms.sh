#!/usr/bin/env bash
# The sample rooms: every room loads in the asset check; the first preset
# floor is played room after room by --autoplay from a fresh data directory;
# then each room, resumed from a run stopped just after it started, is
# completed by its own solution script and shown in a window (SDL's offscreen
# driver) whose screenshot must not be blank.
set -euo pipefail
exe=$1
src=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
export TWOHANDS_ASSETS_DIR="$src/assets"
# The GL driver's threads can crash the leak checker's thread tracer at exit (sanitizer builds).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
rooms=(room_1 room_2 room_3 room_4 final_1 elevatorloading)

# "start:<name>" / "finish:<name>:<result>" per analytics level event, in the order sent.
level_events() {
    grep '"call":"ReportEvent"' "$1" |
        sed -n 's/.*"message":"level_\([a-z]*\)".*"level_name":"\([^"]*\)"\(.*"result":"\([^"]*\)"\)\{0,1\}.*/\1:\2:\4/p' |
        sed 's/:$//'
}
# The frame of the first level_start of a room.
start_frame() {
    grep '"message":"level_start"' "$1" | grep "\"level_name\":\"$2\"" | head -1 |
        sed -n 's/.*"frame":\([0-9]*\).*/\1/p'
}

"$exe" --check-assets >"$scratch/check.txt"
for room in Room_1 Room_2 Room_3 Room_4 Final_1 ElevatorLoading; do
    [ -f "$src/assets/prefabs/rooms/$room.json" ] && [ -f "$src/assets/prefabs/rooms/$room.solution.json" ] ||
        { echo "room $room or its solution script is missing" >&2; exit 1; }
done

"$exe" --headless --scene Game --autoplay --data-dir "$scratch/floor" --seconds 150 \
    --events "$scratch/floor.jsonl" --log "$scratch/floor.log"
expected="start:room_1 finish:room_1:win start:room_2 finish:room_2:win start:room_3 finish:room_3:win"
expected+=" start:room_4 finish:room_4:win start:final_1 finish:final_1:win start:elevatorloading "
got=$(level_events "$scratch/floor.jsonl" | tr '\n' ' ')
[ "$got" = "$expected" ] || { echo "floor: expected '$expected', got '$got'" >&2; exit 1; }

shots=()
for room in "${rooms[@]}"; do
    frame=$(start_frame "$scratch/floor.jsonl" "$room")
    data="$scratch/$room"
    "$exe" --headless --scene Game --autoplay --data-dir "$data" --frames $((frame + 1)) >/dev/null
    cp -r "$data" "$data.shot"
    # The elevator's floor change comes later: it has no solution to complete it.
    if [ "$room" != elevatorloading ]; then
        "$exe" --headless --scene Game --autoplay --data-dir "$data" --seconds 60 --events "$data.jsonl"
        got=$(level_events "$data.jsonl" | tr '\n' ' ')
        case "$got" in
        *"start:$room finish:$room:win "*) ;;
        *) echo "$room resumed: its script did not complete it ($got)" >&2; exit 1 ;;
        esac
    fi
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$exe" --scene Game --data-dir "$data.shot" --frames 30 --screenshot "$data.png"
    shots+=("$data.png")
done
python3 "$src/tests/e2e/png_not_blank.py" "${shots[@]}"
echo ok
