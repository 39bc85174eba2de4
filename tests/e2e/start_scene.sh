#!/usr/bin/env bash
# --scene starts in the named scene; a broken or missing start scene stops
# the game with exit status 1 and a clear message.
source "$(dirname "$0")/lib/e2e.sh"
mkdir -p "$scratch/assets/scenes" "$scratch/data"
echo '{"objects": [{"name": "Empty"}]}' >"$scratch/assets/scenes/Good.json"
echo '{"objects": [{"name": "A", "components": [{"type": "Nope"}]}]}' >"$scratch/assets/scenes/Broken.json"
export TWOHANDS_ASSETS_DIR="$scratch/assets"
"$exe" --headless --frames 2 --scene Good --data-dir "$scratch/data"
for scene in Broken Missing; do
    if "$exe" --headless --frames 2 --scene "$scene" --data-dir "$scratch/data" 2>"$scratch/err.txt"; then
        echo "the broken start scene $scene was accepted" >&2
        exit 1
    fi
    grep -qF "twohands: the start scene '$scene' cannot be loaded" "$scratch/err.txt"
done
grep -qF "scenes/Missing.json: cannot read the file" "$scratch/err.txt"
echo "start scene: ok"
