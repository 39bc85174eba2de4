#!/usr/bin/env bash
# The executable opens its window (SDL's offscreen driver, then a real X
# server under Xvfb), runs a few frames and writes a portrait PNG of the last one.
source "$(dirname "$0")/lib/e2e.sh"
opens_windows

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
