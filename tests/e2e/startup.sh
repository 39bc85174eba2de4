#!/usr/bin/env bash
# Without --scene the game starts at "Bootstrap": the start-up sequence logs
# its steps in order around the real consent flow (offline: the built-in
# configuration, consent granted without a window), the level scene starts its
# first room after the logo wait and the fade, and nothing is logged as an
# error. Run from a folder other than the repository, so the assets are found
# from the executable.
source "$(dirname "$0")/lib/e2e.sh"
mkdir -p "$scratch/data"
cd "$scratch"
env -u TWOHANDS_ASSETS_DIR "$exe" --headless --seconds 10 --log run.log --events events.jsonl --data-dir data \
    --network offline

expected='BootstrapLoader Awake
BootstrapLoader Start
BootstrapLoader Start StartCoroutine
BootstrapLoader Wait logo 3
BootstrapLoader End Wait logo
BootstrapLoader Consent StartFlow
BootstrapLoader Consent EndFlow'
actual=$(sed -n 's/^\[info\] \(BootstrapLoader .*\)$/\1/p' run.log)
if [ "$actual" != "$expected" ]; then
    printf 'start-up lines differ:\n%s\n' "$actual" >&2
    exit 1
fi
grep -qF 'StartFlow called with isGpp: False' run.log || { echo "the consent flow did not start" >&2; exit 1; }
grep -qF 'ZRT flow finished!' run.log || { echo "the consent flow did not finish" >&2; exit 1; }
grep -qF '[Consent] flow finished, consent=True, revoked=False' run.log ||
    { echo "the consent bridge did not see the flow end" >&2; exit 1; }
if grep -q '^\[error\]' run.log; then
    grep '^\[error\]' run.log >&2
    exit 1
fi
# The first room starts only after the logo wait (3 s at 60 frames per second) and the fade-in.
first=$(grep -m1 '"level_start"' events.jsonl | sed 's/^{"frame":\([0-9]*\).*/\1/')
[ -n "$first" ] || { echo "no room was started" >&2; exit 1; }
[ "$first" -ge 222 ] || { echo "the first room started at frame $first, before the logo wait and the fade" >&2; exit 1; }
echo "startup: ok"
