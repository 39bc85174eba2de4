#!/usr/bin/env bash
# The test level played headless by its input script: each room reports its start and its win, in
# order, up to the elevator; a second start resumes in the room that was left, reporting it closed.
# The game's assets are copied with the level container swapped for the test level (level_play/), so
# the shipped rooms may change without breaking the script.
source "$(dirname "$0")/lib/e2e.sh"
use_asset_copy
cp -r "$src/tests/e2e/level_play/." "$scratch/assets/"

# "start:<name>" / "finish:<name>:<result>:<time>" per analytics level event, in the order sent.
level_events() {
    grep '"call":"ReportEvent"' "$1" |
        sed -n 's/.*"message":"level_\([a-z]*\)".*"level_name":"\([^"]*\)"\(.*"result":"\([^"]*\)","time":\([0-9]*\)\)\{0,1\}.*/\1:\2:\4:\5/p' |
        sed 's/::$//'
}

expect() {
    local got
    got=$(level_events "$1" | tr '\n' ' ')
    if [ "$got" != "$2" ]; then
        echo "level events: expected '$2', got '$got'" >&2
        exit 1
    fi
}

"$exe" --headless --scene Game --data-dir "$scratch/data" --seconds 30 \
    --input "$src/tests/e2e/level_play.input.json" --events "$scratch/play.jsonl" --log "$scratch/play.log"
expect "$scratch/play.jsonl" \
    "start:testroom finish:testroom:win:2 start:testfinalroom finish:testfinalroom:win:2 start:testelevator "

# Without --scene the game starts at the bootstrap scene and shows the level scene after the logo wait.
"$exe" --headless --data-dir "$scratch/data" --seconds 5 --events "$scratch/again.jsonl"
expect "$scratch/again.jsonl" "finish:testelevator:game_closed:0 start:testelevator "
echo ok
