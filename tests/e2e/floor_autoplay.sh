#!/usr/bin/env bash
# --autoplay plays the first preset floor of the shipped level container from a fresh data directory:
# each room is played with its own solution script and completed, in order, the room-complete panel
# is tapped through after each, and the player arrives in the elevator at the end.
source "$(dirname "$0")/lib/e2e.sh"

mapfile -t floor < <(rooms floor "$src/assets")
"$exe" --headless --scene Game --autoplay --data-dir "$scratch/data" --seconds 300 \
    --events "$scratch/floor.jsonl" --log "$scratch/floor.log"

completed=$(sed -n "s/.*GameController: room '\([^']*\)' is complete.*/\1/p" "$scratch/floor.log" | tr '\n' ' ')
if [ "$completed" != "${floor[*]} " ]; then
    echo "rooms completed: expected '${floor[*]} ', got '$completed'" >&2
    exit 1
fi
# Analytics: each room started and won, then the elevator started.
events=$(grep '"message":"level_' "$scratch/floor.jsonl" |
    sed -n 's/.*"message":"level_start".*/start/p; s/.*"message":"level_finish".*"result":"\([a-z_]*\)".*/finish:\1/p' |
    tr '\n' ' ')
expected=$(printf 'start finish:win %.0s' "${floor[@]}")"start "
[ "$events" = "$expected" ] || { echo "level events: expected '$expected', got '$events'" >&2; exit 1; }
if grep -q 'Scripted player:' "$scratch/floor.log"; then
    grep 'Scripted player:' "$scratch/floor.log" >&2
    exit 1
fi
echo ok
