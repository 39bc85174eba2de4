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
