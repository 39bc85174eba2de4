#!/usr/bin/env bash
# --autoplay plays each preset floor of the shipped level container, made the container's first floor,
# from a fresh data directory: each room is played with its own solution script and completed, in
# order, the room-complete panel is tapped through after each, and the player rides the elevator on
# to the next floor, with every sound it played found in the sound list.
source "$(dirname "$0")/lib/e2e.sh"
use_asset_copy

count=$(rooms floors "$src/assets")
[ "$count" -gt 0 ] || { echo "the level container has no preset floor" >&2; exit 1; }
for ((n = 0; n < count; n++)); do
    mapfile -t floor < <(rooms floor "$src/assets" "$n")
    commons=$(IFS=,; echo "${floor[*]:0:${#floor[@]}-1}")
    rooms level "$scratch/assets" "$commons" "${floor[-1]}"
    run="$scratch/floor$n"
    "$exe" --headless --scene Game --autoplay --data-dir "$run.data" --seconds 300 \
        --events "$run.jsonl" --log "$run.log"

    completed=$(sed -n "s/.*GameController: room '\([^']*\)' is complete.*/\1/p" "$run.log" | awk -v n="${#floor[@]}" 'NR <= n' | tr '\n' ' ')
    if [ "$completed" != "${floor[*]} " ]; then
        echo "floor $n: rooms completed: expected '${floor[*]} ', got '$completed' (log: $run.log)" >&2
        exit 1
    fi
    # Analytics: each room started and won, then the elevator, then the next floor's first room started.
    expected=$(printf 'start finish:win %.0s' "${floor[@]}")"start finish:win start "
    events=$(grep '"message":"level_' "$run.jsonl" |
        sed -n 's/.*"message":"level_start".*/start/p; s/.*"message":"level_finish".*"result":"\([a-z_]*\)".*/finish:\1/p' |
        tr '\n' ' ' | cut -c "1-${#expected}")
    [ "$events" = "$expected" ] || { echo "floor $n: level events: expected '$expected', got '$events'" >&2; exit 1; }
    if grep -q 'Scripted player:' "$run.log"; then
        grep 'Scripted player:' "$run.log" >&2
        exit 1
    fi
    # Every sound the floor played, from code or from its rooms' data, is in the sound list.
    if grep -F 'config/SoundList.json' "$run.log" >&2; then
        echo "floor $n: sounds the sound list lacks (log: $run.log)" >&2
        exit 1
    fi
done
echo ok
