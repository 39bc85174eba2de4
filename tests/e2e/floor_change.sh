#!/usr/bin/env bash
# Floors go on after the elevator. From a fresh data directory whose current level container is the
# one that rides on from floor to floor, --autoplay plays three floors: the container's preset floors
# in order, then floors drawn from its rooms once the presets run out (the shipped container, and a
# copy cut to one preset); every room and every elevator reports its start and its win, and three
# floors are counted. A run stopped in the elevator and started again changes the floor once. A script loses the trap room: the loss leaves the room number, the losing window's
# "Try again" reloads the room and it is then won. The losing window's skip plays a rewarded video
# (--sdk: one ready, one never loaded): the reward skips the room, no video leaves it to be tried again.
source "$(dirname "$0")/lib/e2e.sh"
use_asset_copy
container="$scratch/assets/config/levels/$FLOORS_CONTAINER.json"
cp "$container" "$scratch/shipped.json"

# check.py <mode> ...: the checks over a run's record, log and saved progress.
cat > "$scratch/check.py" <<'PY'
import json, sqlite3, sys

def events(path):
    """(frame, message, level name, result, level number) of each level and video event, in order."""
    out = []
    for line in open(path):
        c = json.loads(line)
        if c.get("call") != "ReportEvent":
            continue
        m, p = c["args"]["message"], c["args"].get("parameters", {})
        if m.startswith("level_") or m.startswith("video_ads_"):
            out.append((c["frame"], m, p.get("level_name", p.get("placement", "")), p.get("result", ""),
                        p.get("level_number")))
    return out

def level_line(evs):
    return " ".join(f"{m[6:]}:{n}" + (f":{r}" if r else "") for _, m, n, r, _ in evs if m.startswith("level_"))

def stage_num(data):
    db = sqlite3.connect(f"{data}/prefs.sqlite")
    row = db.execute("SELECT value FROM prefs WHERE key = 'LocalSaveDatas'").fetchone()
    meta = json.loads(json.loads(row[0])["SaveDatas"]["MetaSaveData"])
    return next(c["NumLevel"] for c in meta["LevelContainers"] if c["Name"] == meta["LastPlayedConteiner"])

def completed(log):
    marker = "GameController: room '"
    return [l.split(marker)[1].split("'")[0] for l in open(log) if marker in l]

def fail(msg):
    sys.exit("floor_change: " + msg)

mode, args = sys.argv[1], sys.argv[2:]
if mode == "elevator-win-frame":  # the frame of the n-th elevator win
    path, n = args[0], int(args[1])
    wins = [f for f, m, name, r, _ in events(path) if m == "level_finish" and name == "elevatorloading" and r == "win"]
    if len(wins) < n:
        fail(f"only {len(wins)} floors were finished in {path}")
    print(wins[n - 1])
elif mode == "elevator-start-frame":
    print(next(f for f, m, name, _, _ in events(args[0]) if m == "level_start" and name == "elevatorloading"))
elif mode == "three-floors":
    container_file, record, log, data = args
    fields = json.load(open(container_file))["fields"]
    stage_ids = lambda refs: {json.load(open(f"{sys.argv[0].rsplit('/', 1)[0]}/assets/{r['asset']}"))["fields"]["IdLevel"]
                              for r in refs}
    commons, finals = stage_ids(fields["StageConfig"]["CommonStageInfos"]), stage_ids(fields["StageConfig"]["FinalStageInfos"])
    count = fields["StageConfig"]["CountCommonStageInLevel"]
    rooms = completed(log)
    at = 0
    expected_events = []
    for floor in range(3):
        if floor < len(fields["Levels"]):
            preset = fields["Levels"][floor]
            want = preset["stagesCommonId"] + [preset["stagesFinalId"]]
            got = rooms[at:at + len(want)]
            if got != want:
                fail(f"floor {floor}: rooms {got}, expected the preset {want}")
        else:
            got = rooms[at:at + count + 1]
            if len(got) != count + 1 or any(r not in commons for r in got[:-1]) or got[-1] not in finals:
                fail(f"floor {floor}: drawn rooms {got} are not {count} common rooms and a final room")
        at += len(got)
        expected_events += [f"{kind}:{r.lower()}" + (":win" if kind == "finish" else "") for r in got
                            for kind in ("start", "finish")]
        expected_events += ["start:elevatorloading", "finish:elevatorloading:win"]
    line = level_line(events(record))
    if not line.startswith(" ".join(expected_events)):
        fail(f"level events:\n  {line}\nexpected to begin with\n  {' '.join(expected_events)}")
    if stage_num(data) != 3:
        fail(f"{stage_num(data)} floors counted, expected 3")
elif mode == "floor-changed-once":
    record, data, next_room = args
    line = level_line(events(record))
    if line.count("finish:elevatorloading:win") != 1 or f"finish:elevatorloading:win start:{next_room}" not in line:
        fail(f"the resumed elevator did not change the floor once: {line}")
    if stage_num(data) != 1:
        fail(f"{stage_num(data)} floors counted after the resumed elevator, expected 1")
elif mode == "lost-then-won":
    record, = args
    evs = [e for e in events(record) if e[1].startswith("level_")]
    line = level_line(evs)
    want = "start:room_20 finish:room_20:lose start:room_20 finish:room_20:win start:room_1"
    if not line.startswith(want):
        fail(f"level events: {line}, expected to begin with {want}")
    if evs[1][4] != evs[0][4] or evs[2][4] != evs[0][4]:
        fail(f"the loss changed the room number: {[e[4] for e in evs[:3]]}")
elif mode == "skip":
    record, outcome = args
    evs = events(record)
    line = level_line(evs)
    videos = [f"{m}:{n}:{r}" for _, m, n, r, _ in evs if m.startswith("video_ads_")]
    if outcome == "rewarded":
        if "start:room_20 finish:room_20:skip start:room_1" not in line:
            fail(f"the rewarded skip did not skip the trap room: {line}")
        if "video_ads_watch:room_20:watched" not in videos:
            fail(f"no watched skip video: {videos}")
    else:
        if "skip" in line or "start:room_20 finish:room_20:lose start:room_20" not in line:
            fail(f"without a video the room was not left to be tried again: {line}")
        if "video_ads_available:skiplevel:not_available" not in videos:
            fail(f"the missing video was not reported: {videos}")
PY
check() { python3 "$scratch/check.py" "$@"; }
# A script started with the start-up scene waits for the level scene's conditions: that note is no fault.
no_script_warnings() {
    if grep 'Scripted player:' "$1" | grep -qv 'which nothing has registered yet'; then
        grep 'Scripted player:' "$1" >&2
        exit 1
    fi
}

# Three floors, with the shipped presets and with a container cut to its first preset.
for variant in shipped drawn; do
    cp "$scratch/shipped.json" "$container"
    [ "$variant" = drawn ] && python3 - "$container" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
doc["fields"]["Levels"] = doc["fields"]["Levels"][:1]
json.dump(doc, open(sys.argv[1], "w"), indent=2)
PY
    run="$scratch/$variant"
    seed_container "$run.long"
    seed_container "$run.data"
    "$exe" --headless --scene Game --autoplay --seed 3 --data-dir "$run.long" --seconds 1500 --events "$run.long.jsonl" \
        --log "$run.long.log"
    frame=$(check elevator-win-frame "$run.long.jsonl" 3)
    "$exe" --headless --scene Game --autoplay --seed 3 --data-dir "$run.data" --frames $((frame + 2)) \
        --events "$run.jsonl" --log "$run.log"
    check three-floors "$container" "$run.jsonl" "$run.log" "$run.data"
    no_script_warnings "$run.log"
done
cp "$scratch/shipped.json" "$container"

# Stopped a second into the elevator, then started again: one floor change.
start=$(check elevator-start-frame "$scratch/shipped.long.jsonl")
seed_container "$scratch/stopped"
"$exe" --headless --scene Game --autoplay --data-dir "$scratch/stopped" --frames $((start + 60)) >/dev/null
"$exe" --headless --scene Game --autoplay --data-dir "$scratch/stopped" --seconds 12 --events "$scratch/resumed.jsonl" \
    --log "$scratch/resumed.log"
second=$(python3 -c "import json; print(json.load(open('$container'))['fields']['Levels'][1]['stagesCommonId'][0].lower())")
check floor-changed-once "$scratch/resumed.jsonl" "$scratch/stopped" "$second"
no_script_warnings "$scratch/resumed.log"

# The trap room lost, tried again and won, as the first room of a floor.
rooms level "$scratch/assets" "Room_20,Room_1" Final_1
python3 - "$scratch/assets/prefabs/rooms/Room_20.solution.json" "$scratch" <<'PY'
import json, sys
solution = json.load(open(sys.argv[1]))
lose = [{"wait_until": "room_started"}, {"at": 0.3, "press": "red"}, {"at": 0.8, "release": "red"},
        {"wait_until": "room_lost"}]
again = [{"at": 0.3, "tap": "Canvas/LooseWindow/TryAgain"}, {"wait_until": "room_started"}] + solution + \
        [{"wait_until": "room_complete"}, {"at": 0.3, "tap": "Canvas/RoomComplete/Panel/Next"},
         {"wait_until": "room_started"}]
json.dump(lose + again, open(f"{sys.argv[2]}/lose.input.json", "w"))
skip = lose + [{"at": 0.3, "tap": "Canvas/LooseWindow/Skip"}, {"at": 1.5, "tap": "Canvas/LooseWindow/TryAgain"},
               {"wait_until": "room_started"}]
json.dump(skip, open(f"{sys.argv[2]}/skip.input.json", "w"))
skip_rewarded = lose + [{"at": 0.3, "tap": "Canvas/LooseWindow/Skip"}, {"wait_until": "room_started"}]
json.dump(skip_rewarded, open(f"{sys.argv[2]}/skip_rewarded.input.json", "w"))
PY
"$exe" --headless --scene Game --data-dir "$scratch/lost" --seconds 40 --input "$scratch/lose.input.json" \
    --events "$scratch/lost.jsonl" --log "$scratch/lost.log"
check lost-then-won "$scratch/lost.jsonl"
grep -q "GameController: room 'Room_20' is complete" "$scratch/lost.log" || { echo "the trap room was not won" >&2; exit 1; }
no_script_warnings "$scratch/lost.log"

# The rewarded skip from the losing window, started as the game starts (the ad manager lives in the
# start-up scene).
echo '{"mediation": {"loads": [{"delay": 0.5}], "shows": [{"interval": 0.3}]}}' > "$scratch/ready.json"
echo '{"mediation": {"loads": [{"delay": 1000}]}}' > "$scratch/none.json"
"$exe" --headless --network offline --sdk "$scratch/ready.json" --data-dir "$scratch/skipped" --seconds 30 \
    --input "$scratch/skip_rewarded.input.json" --events "$scratch/skipped.jsonl" --log "$scratch/skipped.log"
check skip "$scratch/skipped.jsonl" rewarded
no_script_warnings "$scratch/skipped.log"
"$exe" --headless --network offline --sdk "$scratch/none.json" --data-dir "$scratch/unskipped" --seconds 30 \
    --input "$scratch/skip.input.json" --events "$scratch/unskipped.jsonl" --log "$scratch/unskipped.log"
check skip "$scratch/unskipped.jsonl" none
no_script_warnings "$scratch/unskipped.log"
echo ok
