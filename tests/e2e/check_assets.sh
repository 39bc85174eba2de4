#!/usr/bin/env bash
# --check-assets passes the game's own assets and reports every broken file
# of a bad folder with its file, object and field, exiting 1.
source "$(dirname "$0")/lib/e2e.sh"
mkdir -p "$scratch/bad/scenes" "$scratch/bad/prefabs" "$scratch/bad/config"
"$exe" --check-assets >"$scratch/good.txt"
grep -q "no errors" "$scratch/good.txt"
echo '{"objects": [{"id": 1, "name": "A", "components": [{"id": 2, "type": "NoSuchType"}]}]}' >"$scratch/bad/scenes/Broken.json"
echo '{"objects": [' >"$scratch/bad/prefabs/Cut.json"
echo '{"type": "NoSuchConfig"}' >"$scratch/bad/config/Odd.json"
echo '[{"at": 1, "press": "blue"}]' >"$scratch/bad/prefabs/Room.solution.json"
if TWOHANDS_ASSETS_DIR="$scratch/bad" "$exe" --check-assets >"$scratch/out.txt" 2>"$scratch/err.txt"; then
    echo "broken assets passed the check" >&2
    exit 1
fi
grep -qF "scenes/Broken.json: object 'A' (id 1), component NoSuchType (id 2), field 'type': unknown type 'NoSuchType'" "$scratch/err.txt"
grep -qF "prefabs/Cut.json: unreadable JSON" "$scratch/err.txt"
grep -qF "config/Odd.json: field 'type': unknown type 'NoSuchConfig'" "$scratch/err.txt"
# The consent settings and texts every assets folder must hold.
grep -qxF "resources/UserConsentSettings.json: [Orvel User Consent Manager] Can't find User Consent Settings under Resources folder!" "$scratch/err.txt"
grep -qxF "resources/UserConsentLocalization.json: [Orvel User Consent Manager] Can't find User Consent Localization under Resources folder!" "$scratch/err.txt"
grep -qF "Checked 1 scene, 0 prefabs and 1 configuration asset: 5 errors" "$scratch/out.txt"
# A shipped room whose puzzle lost its tray: its component's own check names the object, field and fix.
cp -r "$src/assets" "$scratch/room"
sed -i 's/"details": {"ref": 72}, //' "$scratch/room/prefabs/rooms/Final_1.json"
if TWOHANDS_ASSETS_DIR="$scratch/room" "$exe" --check-assets >"$scratch/out.txt" 2>"$scratch/err.txt"; then
    echo "a puzzle without its tray passed the check" >&2
    exit 1
fi
grep -qxF "prefabs/rooms/Final_1.json: Final_1/Puzzle/ButtonPuzzle.details: set it to the tray that carries the parts (its DetailsForPuzzle)" "$scratch/err.txt"
grep -qF ": 1 error" "$scratch/out.txt"
# The sound list: a sound the game plays from code that the list lacks, and a listed file that is gone.
cp -r "$src/assets" "$scratch/sounds"
sed -i 's/"variation": "take"/"variation": "taken"/' "$scratch/sounds/config/SoundList.json"
rm "$scratch/sounds/sounds/Effect/put.ogg"
if TWOHANDS_ASSETS_DIR="$scratch/sounds" "$exe" --check-assets >"$scratch/out.txt" 2>"$scratch/err.txt"; then
    echo "a broken sound list passed the check" >&2
    exit 1
fi
grep -qxF "config/SoundList.json: field 'groups': the game plays group 'Interectiv' variation 'take' from code; add that variation to the group" "$scratch/err.txt"
grep -qxF "config/SoundList.json: field 'groups[2].variations[0].file': no file sounds/Effect/put.ogg; make the sounds again with tools/make_sounds.py, or correct the path" "$scratch/err.txt"
grep -qF ": 2 errors" "$scratch/out.txt"
echo "check assets: ok"
