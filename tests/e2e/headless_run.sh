#!/usr/bin/env bash
# The executable runs headless and stops cleanly; bad options fail.
source "$(dirname "$0")/lib/e2e.sh"
"$exe" --headless --frames 5 --data-dir "$scratch/data"
"$exe" --headless --seconds 0.5 --frame-dt 0.1 --data-dir "$scratch/data"
"$exe" --help | grep -q -- '--headless'
"$exe" --help | grep -q -- '--frames'
if "$exe" --no-such-option >/dev/null 2>&1; then
    echo "an unknown option was accepted" >&2
    exit 1
fi
echo '[{"at": 0.1, "press": "blue"}]' > "$scratch/ok.json"
"$exe" --headless --frames 10 --input "$scratch/ok.json" --data-dir "$scratch/data"
echo '[{"press": "blue"}]' > "$scratch/bad.json"
if "$exe" --headless --frames 1 --input "$scratch/bad.json" --data-dir "$scratch/data" 2>"$scratch/err.txt"; then
    echo "a broken input script was accepted" >&2
    exit 1
fi
grep -q 'step 0' "$scratch/err.txt"
echo ok
