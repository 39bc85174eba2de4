#!/usr/bin/env bash
# The executable opens its window (SDL's offscreen driver, then a real X
# server under Xvfb), runs a few frames and writes a portrait PNG of the last one.
# The level scene's windows show on it: the tap-to-play control once the elevator
# has ridden, and the losing window once the trap room is lost.
source "$(dirname "$0")/lib/e2e.sh"
use_asset_copy
opens_windows
export SDL_AUDIODRIVER=dummy

# Width and height from a PNG's header, as "W H".
png_size() {
    [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "not a PNG: $1" >&2; return 1; }
    local w h
    w=$(od -An -tu4 --endian=big -j16 -N4 "$1" | tr -d ' ')
    h=$(od -An -tu4 --endian=big -j20 -N4 "$1" | tr -d ' ')
    echo "$w $h"
}

rm -f "$scratch/offscreen.png"
SDL_VIDEODRIVER=offscreen "$exe" --frames 3 --screenshot "$scratch/offscreen.png"
[ "$(png_size "$scratch/offscreen.png")" = "540 960" ] || { echo "offscreen screenshot has the wrong size" >&2; exit 1; }

if command -v xvfb-run >/dev/null; then
    rm -f "$scratch/xvfb.png"
    env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$exe" --seconds 0.3 --screenshot "$scratch/xvfb.png"
    [ "$(png_size "$scratch/xvfb.png")" = "540 960" ] || { echo "Xvfb screenshot has the wrong size" >&2; exit 1; }
fi

# window <driver> <args...>: a windowed run under the driver.
window() {
    local driver=$1
    shift
    if [ "$driver" = xvfb ]; then
        env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" "$@"
    else
        SDL_VIDEODRIVER=offscreen "$exe" "$@"
    fi
}
drivers=(offscreen)
command -v xvfb-run >/dev/null && drivers+=(xvfb)
echo '[{"wait_until": "room_started"}, {"at": 0.3, "press": "red"}, {"at": 0.8, "release": "red"},
       {"wait_until": "room_lost"}]' >"$scratch/lose.input.json"
for driver in "${drivers[@]}"; do
    # A floor of the elevator alone: it rides 3 s, the elevator panel shows 4 s, then the tap-to-play
    # control (violet) shows.
    rooms level "$scratch/assets" "" ""
    windows_shown "$scratch/tap.$driver"
    window "$driver" --scene Game --data-dir "$scratch/tap.$driver" --seconds 8 --screenshot "$scratch/tap.$driver.png"
    [ "$(rooms colour "$scratch/tap.$driver.png" 140 76 242 12)" -ge 2000 ] ||
        { echo "the tap-to-play control does not show under $driver" >&2; exit 1; }
    # The trap room lost: the losing window with its "Try again" button (orange).
    rooms level "$scratch/assets" "Room_20" Final_1
    window "$driver" --scene Game --data-dir "$scratch/lost.$driver" --seconds 4 --input "$scratch/lose.input.json" \
        --screenshot "$scratch/lost.$driver.png"
    [ "$(rooms colour "$scratch/lost.$driver.png" 242 140 38 12)" -ge 2000 ] ||
        { echo "the losing window does not show under $driver" >&2; exit 1; }
done

# A screenshot needs a window; asking for one headless is an error, not a silent no-op.
if "$exe" --headless --frames 1 --screenshot "$scratch/none.png" 2>/dev/null; then
    echo "--headless --screenshot was accepted" >&2
    exit 1
fi
# No display at all: a clear failure, not a crash.
if env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$exe" --frames 1 2>"$scratch/err.txt"; then
    echo "a window opened without a display" >&2
    exit 1
fi
grep -q -- '--headless' "$scratch/err.txt"
echo ok
