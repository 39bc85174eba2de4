# Sourced first by every end-to-end script. Each script gets the executable, the source folder and
# a scratch folder as arguments; the scratch folder starts empty and the shipped assets are used.
set -euo pipefail
exe=$1
src=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
export TWOHANDS_ASSETS_DIR="$src/assets"
# A device with a language the consent texts have (the level's privacy button reads them); a "C" locale
# names none, which the consent texts log as an error.
export LANG=en_US.UTF-8
unset LC_ALL LC_MESSAGES

# The room helpers over the shipped level container (see rooms.py).
rooms() { python3 "$src/tests/e2e/lib/rooms.py" "$@"; }

# Plays from a copy of the shipped assets, which the script may change.
use_asset_copy() {
    cp -r "$src/assets" "$scratch/assets"
    export TWOHANDS_ASSETS_DIR="$scratch/assets"
}

# For runs that open a window: the GL driver's threads can crash the leak checker's thread tracer
# at exit in sanitizer builds.
opens_windows() { export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"; }

# The level container a fresh start plays first (MainLevels) returns to the hub after its floor; the one
# the hub's script starts (SecondLevels) rides on from floor to floor. A run that plays floors in a row
# makes that one current in its data directory before the first start.
FLOORS_CONTAINER=SecondLevels
# seed_container DATA-DIR [NAME]: a fresh data directory whose current level container is NAME.
seed_container() {
    mkdir -p "$1"
    python3 - "$1/prefs.sqlite" "${2:-$FLOORS_CONTAINER}" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("create table if not exists prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)")
meta = json.dumps({"LastPlayedConteiner": sys.argv[2]})
db.execute("insert or replace into prefs values ('LocalSaveDatas', 2, ?)",
           (json.dumps({"SaveDatas": {"MetaSaveData": meta}}),))
db.commit()
PY
}

# start_https_server NAME [options]: the loopback HTTPS server program ($TWOHANDS_HTTPS_SERVER) in the
# background for 120 s, stopped when the script ends; its CA goes to $scratch/NAME.pem, its output
# (one "request <path>" line per request) to $scratch/NAME.out. Sets $port.
https_servers=()
start_https_server() {
    local name=$1 server=${TWOHANDS_HTTPS_SERVER:?the loopback server program}
    shift
    "$server" --ca-out "$scratch/$name.pem" --seconds 120 "$@" >"$scratch/$name.out" &
    https_servers+=($!)
    trap 'for p in "${https_servers[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
    for _ in $(seq 100); do
        port=$(sed -n 's/^port \([0-9]*\)$/\1/p' "$scratch/$name.out")
        [ -n "$port" ] && return 0
        sleep 0.1
    done
    echo "the server $name did not start" >&2
    exit 1
}

# The windows between floors (win window, merge board) already shown this floor in a data folder, so
# the floor's sequence ends at once and what lies under them shows.
windows_shown() {
    mkdir -p "$1"
    python3 - "$1/prefs.sqlite" <<'PY'
import json, sqlite3, sys
entries = {id: {"canShow": False, "howMuchCompliteLevel": 0} for id in ("WindowWin", "WindowMerge")}
save = {"SaveDatas": {"PopupManagerSaveData": json.dumps({"PopupData": entries})}}
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)")
db.execute("INSERT OR REPLACE INTO prefs VALUES ('LocalSaveDatas', 2, ?)", (json.dumps(save),))
db.commit()
PY
}
