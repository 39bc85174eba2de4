#!/usr/bin/env bash
# The game opens both preference files in --data-dir, and a corrupt one is
# moved aside without stopping the game.
source "$(dirname "$0")/lib/e2e.sh"
mkdir -p "$scratch/data"
echo "not a database" >"$scratch/data/prefs.sqlite"
"$exe" --headless --frames 3 --data-dir "$scratch/data" 2>"$scratch/stderr"
grep -q "moved aside as prefs.sqlite.corrupt-" "$scratch/stderr"
test -s "$scratch/data/prefs.sqlite"
test -s "$scratch/data/shared_prefs.sqlite"
ls "$scratch/data" | grep -q '^prefs.sqlite.corrupt-'
echo "prefs files: ok"
