#!/usr/bin/env bash
# Every common and final room of the shipped level container that has a solution script is completed
# headless by that script under --autoplay, from a fresh data directory, as the first room of a level
# of its own (a common room before the container's first final room, a final room alone), and its
# completion must reach the level controller. A room whose script is missing is named in the log and
# the run still ends at its time limit.
source "$(dirname "$0")/lib/e2e.sh"
use_asset_copy

first_final=$(rooms rooms "$scratch/assets" | awk '$1 == "final" { print $2; exit }')
played=0
while read -r kind id prefab solution; do
    [ "$kind" = elevator ] && continue
    [ "$kind" = bonus ] && continue # played through its offer by bonus_level.sh
    if [ "$solution" = - ]; then
        echo "room $id ($prefab) has no solution script: not played"
        continue
    fi
    if [ "$kind" = common ]; then rooms level "$scratch/assets" "$id" "$first_final"; else rooms level "$scratch/assets" "" "$id"; fi
    "$exe" --headless --scene Game --autoplay --data-dir "$scratch/data-$id" --seconds 120 \
        --log "$scratch/$id.log" --events "$scratch/$id.jsonl"
    grep -q "GameController: room '$id' is complete" "$scratch/$id.log" ||
        { echo "room $id was not completed by its script $solution (log: $scratch/$id.log)" >&2; exit 1; }
    if grep -q 'Scripted player:' "$scratch/$id.log"; then
        grep 'Scripted player:' "$scratch/$id.log" >&2
        exit 1
    fi
    played=$((played + 1))
done < <(rooms rooms "$scratch/assets")
[ "$played" -gt 0 ] || { echo "the level container names no room with a solution script" >&2; exit 1; }

# Without its script the first room is named in the log and simply not played.
read -r _ id prefab solution < <(rooms rooms "$scratch/assets" | awk '$1 == "common"' | head -1)
rm -f "$scratch/assets/$solution"
rooms level "$scratch/assets" "$id" "$first_final"
"$exe" --headless --scene Game --autoplay --data-dir "$scratch/data-unsolved" --seconds 5 --log "$scratch/unsolved.log"
grep -q "Autoplay: room .* has no usable solution script $solution" "$scratch/unsolved.log" ||
    { echo "a missing solution script was not reported" >&2; exit 1; }
if grep -q "GameController: room '$id' is complete" "$scratch/unsolved.log"; then
    echo "room $id completed without a script" >&2
    exit 1
fi
echo ok
