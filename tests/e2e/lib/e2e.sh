# Sourced first by every end-to-end script. Each script gets the executable, the source folder and
# a scratch folder as arguments; the scratch folder starts empty and the shipped assets are used.
set -euo pipefail
exe=$1
src=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
export TWOHANDS_ASSETS_DIR="$src/assets"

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
