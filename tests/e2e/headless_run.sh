#!/usr/bin/env bash
# The executable runs an empty world headless and stops cleanly; bad options fail.
set -euo pipefail
exe=$1
"$exe" --headless --frames 5
"$exe" --headless --seconds 0.5 --frame-dt 0.1
"$exe" --help | grep -q -- '--headless'
"$exe" --help | grep -q -- '--frames'
if "$exe" --no-such-option >/dev/null 2>&1; then
    echo "an unknown option was accepted" >&2
    exit 1
fi
echo ok
