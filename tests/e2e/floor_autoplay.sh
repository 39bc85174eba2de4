#!/usr/bin/env bash
# --autoplay plays each preset floor of both shipped level containers, made its container's first floor:
# each room is played with its own solution script and completed, in order, the room-complete panel is
# tapped through after each, and the player rides the elevator: from the first container (a fresh
# start) to the hub, from the second (made current in the data directory) on to its next floor. Every
# sound played is found in the sound list.
source "$(dirname "$0")/lib/e2e.sh"
use_asset_copy

fail() { echo "$container floor $n: $1 (log: $run.log)" >&2; exit 1; }

# container, where its elevator leads
for road in "MainLevels hub" "$FLOORS_CONTAINER floor"; do
    read -r container after <<<"$road"
    export ROOMS_CONTAINER=$container
    count=$(rooms floors "$src/assets")
    [ "$count" -gt 0 ] || { echo "$container has no preset floor" >&2; exit 1; }
    for ((n = 0; n < count; n++)); do
        mapfile -t floor < <(rooms floor "$src/assets" "$n")
        commons=$(IFS=,; echo "${floor[*]:0:${#floor[@]}-1}")
        rooms level "$scratch/assets" "$commons" "${floor[-1]}"
        run="$scratch/$container$n"
        [ "$container" = MainLevels ] || seed_container "$run.data" "$container"
        "$exe" --headless --scene Game --autoplay --data-dir "$run.data" --seconds 300 \
            --events "$run.jsonl" --log "$run.log"

        completed=$(sed -n "s/.*GameController: room '\([^']*\)' is complete.*/\1/p" "$run.log" |
            awk -v n="${#floor[@]}" 'NR <= n' | tr '\n' ' ')
        [ "$completed" = "${floor[*]} " ] || fail "rooms completed: expected '${floor[*]} ', got '$completed'"
        # Analytics: each room started and won, then the elevator, then the hub or the next floor's first room.
        next=$([ "$after" = hub ] && echo hub || echo start)
        expected=$(printf 'start finish:win %.0s' "${floor[@]}")"start finish:win $next "
        events=$(grep '"message":"\(level_\|enter_meta\)' "$run.jsonl" |
            sed -n 's/.*"message":"level_start".*/start/p; s/.*"message":"enter_meta".*/hub/p
                    s/.*"message":"level_finish".*"result":"\([a-z_]*\)".*/finish:\1/p' |
            tr '\n' ' ' | cut -c "1-${#expected}")
        [ "$events" = "$expected" ] || fail "level events: expected '$expected', got '$events'"
        if grep -q 'Scripted player:' "$run.log"; then
            grep 'Scripted player:' "$run.log" >&2
            exit 1
        fi
        # Every sound the floor played, from code or from its rooms' data, is in the sound list.
        if grep -F 'config/SoundList.json' "$run.log" >&2; then
            fail "sounds the sound list lacks"
        fi
    done
done
echo ok
