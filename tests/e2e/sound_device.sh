#!/usr/bin/env bash
# A windowed run on a machine without a sound card (ALSA asked for, nothing behind it) plays to SDL's
# dummy driver: the log has one audio line, an info line saying so, and ALSA prints nothing of its own.
source "$(dirname "$0")/lib/e2e.sh"
opens_windows

for driver in alsa no-such-driver; do
    run="$scratch/$driver"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=$driver "$exe" --frames 3 --data-dir "$run.data" \
        --log "$run.log" >"$run.out" 2>"$run.err"
    if grep -i "alsa" "$run.err"; then
        echo "$driver: the sound library printed to stderr (above)" >&2
        exit 1
    fi
    audio=$(grep -F "Audio: " "$run.log")
    case "$audio" in
    "[info] Audio: no sound device ("*"); playing to the dummy driver") ;;
    *)
        echo "$driver: expected one info line on the missing device, got: '$audio'" >&2
        exit 1
        ;;
    esac
done
echo ok
