#!/usr/bin/env bash
# Where the progress lives after a run:
# - a normal stop leaves it all in prefs.sqlite: a copy of that file alone (no -wal) resumes where the
#   first run stopped;
# - a data folder that cannot be written is played from (its progress is there), nothing in it changes,
#   and the player is warned once that progress will not be saved.
source "$(dirname "$0")/lib/e2e.sh"

mapfile -t floor < <(rooms floor "$src/assets")
completed() { sed -n "s/.*GameController: room '\([^']*\)' is complete.*/\1/p" "$1"; }

"$exe" --headless --scene Game --autoplay --data-dir "$scratch/first" --seconds 15 --log "$scratch/first.log"
done_rooms=$(completed "$scratch/first.log" | wc -l)
[ "$done_rooms" -ge 1 ] && [ "$done_rooms" -lt "${#floor[@]}" ] ||
    { echo "the first run completed $done_rooms rooms; it should stop inside the floor" >&2; exit 1; }
next=${floor[$done_rooms]}
if [ -s "$scratch/first/prefs.sqlite-wal" ]; then
    echo "prefs.sqlite-wal still holds data after a normal stop" >&2
    exit 1
fi

mkdir -p "$scratch/copy"
cp "$scratch/first/prefs.sqlite" "$scratch/copy/"
"$exe" --headless --scene Game --autoplay --data-dir "$scratch/copy" --seconds 30 --log "$scratch/copy.log"
first=$(completed "$scratch/copy.log" | head -1)
[ "$first" = "$next" ] || { echo "from the copied file: first room completed '$first', expected '$next'" >&2; exit 1; }

# The same save in a folder that cannot be written; root writes anywhere, so the game runs as nobody.
cp -r "$scratch/first" "$scratch/locked"
chmod -R a-w "$scratch/locked"
chmod a+rx "$scratch/locked"
touch "$scratch/locked.log"
chmod a+rw "$scratch/locked.log"
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
before=$(cd "$scratch/locked" && ls -lA --time-style=full-iso && md5sum ./*)
"${as_user[@]}" "$exe" --headless --scene Game --autoplay --data-dir "$scratch/locked" --seconds 30 \
    --log "$scratch/locked.log" 2>"$scratch/locked.stderr"
after=$(cd "$scratch/locked" && ls -lA --time-style=full-iso && md5sum ./*)
[ "$before" = "$after" ] || { echo "the read-only folder changed:" >&2; diff <(echo "$before") <(echo "$after") >&2; exit 1; }
first=$(completed "$scratch/locked.log" | head -1)
[ "$first" = "$next" ] || { echo "read-only: first room completed '$first', expected '$next'" >&2; exit 1; }
[ "$(grep -c 'progress will not be saved' "$scratch/locked.stderr")" = 1 ] ||
    { echo "expected one warning that progress will not be saved:" >&2; cat "$scratch/locked.stderr" >&2; exit 1; }
echo ok
