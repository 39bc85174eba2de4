#!/usr/bin/env bash
# A room survives a restart: the first preset floor of the shipped level container is played once to
# learn the frame each room starts in; then, for each room, a run from a fresh data directory is
# stopped just after that room started, and a second run from the same directory resumes the room
# and completes it with its solution script.
source "$(dirname "$0")/lib/e2e.sh"

mapfile -t floor < <(rooms floor "$src/assets")
"$exe" --headless --scene Game --autoplay --data-dir "$scratch/floor" --seconds 300 --events "$scratch/floor.jsonl"
for id in "${floor[@]}"; do
    # Analytics names a level by its lower-cased stage id.
    frame=$(grep '"message":"level_start"' "$scratch/floor.jsonl" | grep "\"level_name\":\"${id,,}\"" | head -1 |
        sed -n 's/.*"frame":\([0-9]*\).*/\1/p')
    [ -n "$frame" ] || { echo "room $id never started in the floor run" >&2; exit 1; }
    data="$scratch/data-$id"
    "$exe" --headless --scene Game --autoplay --data-dir "$data" --frames $((frame + 1)) >/dev/null
    "$exe" --headless --scene Game --autoplay --data-dir "$data" --seconds 60 --log "$data.log"
    # The first room completed must be the resumed one, not a new level's first room.
    first=$(sed -n "s/.*GameController: room '\([^']*\)' is complete.*/\1/p" "$data.log" | head -1)
    [ "$first" = "$id" ] ||
        { echo "room $id, resumed, was not the first room completed (got '$first'; log: $data.log)" >&2; exit 1; }
done
echo ok
