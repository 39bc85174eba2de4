#!/usr/bin/env bash
# The start-up a player meets, against the loopback server program, each run
# from a fresh data folder: a first start in a GDPR country where the player
# accepts (then a second start that asks nothing), one where the player quits
# at the window (windowed: the window is on the screenshot), a player who
# accepts and later switches data collection off in the settings (and on again
# on the next start), a country outside the GDPR rule, and an offline start.
# The configuration lists "de" under "gdpr", "gdprRevoke" and "cmp", with no
# GDPR window after a revoke anywhere.
source "$(dirname "$0")/lib/e2e.sh"
export SDL_AUDIODRIVER=dummy
cat >"$scratch/config.json" <<'JSON'
{"schemaVersion": 1, "termsPrivacyVersion": 1, "gdpr": {"mode": "include", "countries": ["de"]},
 "gdprNoWindowAfterRevoke": {"mode": "all"}, "gdprRevoke": {"mode": "include", "countries": ["de"]},
 "cmp": {"mode": "include", "countries": ["de"]}, "att": {"mode": "none"}}
JSON

requests() { grep -c '^request ' "$scratch/$1.out" || true; } # SERVER

# run SERVER DATA RUN SECONDS [options]: the game headless against SERVER, on the data folder DATA; its
# log in $scratch/RUN.log, its SDK record in $scratch/RUN.jsonl.
run() {
    local name=$1 data=$2 log=$3 seconds=$4
    shift 4
    mkdir -p "$scratch/$data"
    "$exe" --headless --seconds "$seconds" --data-dir "$scratch/$data" --log "$scratch/$log.log" \
        --events "$scratch/$log.jsonl" --config-host "127.0.0.1:$port" --geoip-host "127.0.0.1:$port" \
        --ca-file "$scratch/$name.pem" --network online --development-build no "$@"
}

has() { # RUN TEXT: the run logged a line ending in TEXT
    grep -qF -- "$2" "$scratch/$1.log" || { echo "$1: no line '$2'" >&2; grep -v '^\[debug\]' "$scratch/$1.log" | tail -40 >&2; exit 1; }
}
hasnt() { # RUN TEXT
    ! grep -qF -- "$2" "$scratch/$1.log" || { echo "$1: unexpected line '$2'" >&2; exit 1; }
}
# sdk RUN SDK CALL ARGS: the record holds the call with these arguments (a JSON text, "" for none).
sdk() {
    grep -qF -- "\"sdk\":\"$2\",\"call\":\"$3\"${4:+,\"args\":$4}" "$scratch/$1.jsonl" ||
        { echo "$1: no $2 $3 $4 in the SDK record" >&2; exit 1; }
}
# sdk_last RUN SDK CALL: the arguments of the last such call.
sdk_last() { grep -F "\"sdk\":\"$2\",\"call\":\"$3\"" "$scratch/$1.jsonl" | tail -1 | sed 's/.*"args":\(.*\)}$/\1/'; }
room_started() { grep -q '"level_start"' "$scratch/$1.jsonl" || { echo "$1: no room started" >&2; exit 1; }; }
pref() { # DATA KEY [FILE]
    python3 -c 'import sqlite3,sys; r=sqlite3.connect(sys.argv[1]).execute("select value from prefs where key=?",(sys.argv[2],)).fetchone(); print(r[0] if r else "")' \
        "$scratch/$1/${3:-prefs.sqlite}" "$2"
}
expect_pref() { # DATA KEY VALUE [FILE]
    [ "$(pref "$1" "$2" "${4:-}")" = "$3" ] || { echo "$1: $2 is '$(pref "$1" "$2" "${4:-}")', not '$3'" >&2; exit 1; }
}

accept='{"at": 5, "tap": "GDPRWindow(Clone)/AcceptButton"}'
start_https_server de --country DE --config "$scratch/config.json"

# A first start in Germany: the player accepts, the platform's form is answered, the first room starts
# with every SDK switched on.
echo "[$accept]" >"$scratch/accept.json"
run de accept accept 12 --input "$scratch/accept.json"
has accept 'GDPR window is shown! Wait for confirmation'
has accept 'GDPR consent received!'
has accept 'Consent form loaded and shown. Consent status: is 3'
has accept '[Consent] changed: True'
has accept 'BootstrapLoader Consent EndFlow'
expect_pref accept zrt_gdpr_state 1
expect_pref accept constpver 1.0
expect_pref accept IABTCF_PurposeConsents 1111 shared_prefs.sqlite
[ -n "$(pref accept conscmp)" ] || { echo "accept: the form's answer time was not stored" >&2; exit 1; }
sdk accept mediation SetHasUserConsent '{"consent":true}'
sdk accept attribution StartSdk
[ "$(sdk_last accept product_analytics SetDataSendingEnabled)" = '{"enabled":true}' ] ||
    { echo "accept: data sending is not on" >&2; exit 1; }
room_started accept
# The next start asks nothing: no window, no request.
asked=$(requests de)
run de accept again 8
has again 'GDPR window is not needed, skip the step.'
hasnt again 'GDPR window is shown!'
room_started again
[ "$(requests de)" = "$asked" ] || { echo "again: the configuration or the region was asked again" >&2; exit 1; }

# A player who quits at the window (it has no refusal): windowed, it is what the last frame shows; nothing
# is stored and the next start shows it again.
opens_windows
window() { # DRIVER RUN
    local driver=$1 log=$2
    mkdir -p "$scratch/$log"
    local args=(--seconds 6 --data-dir "$scratch/$log" --log "$scratch/$log.log" --screenshot "$scratch/$log.png"
        --config-host "127.0.0.1:$port" --geoip-host "127.0.0.1:$port" --ca-file "$scratch/de.pem"
        --network online --development-build no)
    if [ "$driver" = xvfb ]; then
        env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" "${args[@]}"
    else
        SDL_VIDEODRIVER=offscreen "$exe" "${args[@]}"
    fi
}
drivers=(offscreen)
command -v xvfb-run >/dev/null && drivers+=(xvfb)
for driver in "${drivers[@]}"; do
    window "$driver" "quit.$driver"
    has "quit.$driver" 'GDPR window is shown! Wait for confirmation'
    has "quit.$driver" 'GDPR window closed without acceptance (destroyed); consent not recorded.'
    rooms not-blank "$scratch/quit.$driver.png"
    # Its green accept button and its light background.
    [ "$(rooms colour "$scratch/quit.$driver.png" 56 165 36 12)" -ge 2000 ] ||
        { echo "quit.$driver: the window's accept button is not on the screenshot" >&2; exit 1; }
    [ "$(rooms colour "$scratch/quit.$driver.png" 247 247 252 6)" -ge 50000 ] ||
        { echo "quit.$driver: the window is not on the screenshot" >&2; exit 1; }
    expect_pref "quit.$driver" zrt_gdpr_state ""
done
run de quit.offscreen quit.again 6
has quit.again 'GDPR window is shown! Wait for confirmation'

# Declining later: accepted at the start, then settings, privacy, data collection off, back. The next start
# shows no window; switching data collection on again there starts the attribution SDK.
cat >"$scratch/decline.json" <<JSON
[$accept,
 {"wait_until": "room_started"}, {"at": 1, "tap": "Canvas/SafeArea/Settings/Gear"},
 {"at": 1.5, "tap": "Canvas/SafeArea/Settings/Slider/Fill/Content/PrivacyEntry"},
 {"at": 2.5, "tap": "PrivacySettingsWindow(Clone)/Rows/DataCollectionRow/Track"},
 {"at": 3, "tap": "PrivacySettingsWindow(Clone)/BackButton"}]
JSON
run de decline decline 16 --input "$scratch/decline.json"
has decline 'Privacy settings window is shown.'
has decline 'GDPR consent revoked.'
has decline '[Consent] changed: False'
expect_pref decline zrt_gdpr_state 3
[ "$(sdk_last decline mediation SetHasUserConsent)" = '{"consent":false}' ] ||
    { echo "decline: the mediation consent is not off" >&2; exit 1; }
[ "$(sdk_last decline attribution StopSdk)" = '{"stop":true}' ] || { echo "decline: attribution not stopped" >&2; exit 1; }
[ "$(grep -F '"sdk":"attribution"' "$scratch/decline.jsonl" | tail -1 | grep -c StopSdk)" = 1 ] ||
    { echo "decline: the attribution SDK was started after the revoke" >&2; exit 1; }
[ "$(sdk_last decline product_analytics SetDataSendingEnabled)" = '{"enabled":false}' ] ||
    { echo "decline: data sending is not off" >&2; exit 1; }
cat >"$scratch/regrant.json" <<'JSON'
[{"wait_until": "room_started"}, {"at": 1, "tap": "Canvas/SafeArea/Settings/Gear"},
 {"at": 1.5, "tap": "Canvas/SafeArea/Settings/Slider/Fill/Content/PrivacyEntry"},
 {"at": 2.5, "tap": "PrivacySettingsWindow(Clone)/Rows/DataCollectionRow/Track"}]
JSON
run de decline regrant 12 --input "$scratch/regrant.json"
hasnt regrant 'GDPR window is shown!'
has regrant 'GDPR consent granted.'
has regrant '[Consent] changed: True'
sdk regrant attribution StartSdk
expect_pref decline zrt_gdpr_state 1

# --autoplay taps the window's accept as a player would, then plays on as it does without the flow.
run de autoplay autoplay 120 --autoplay
has autoplay 'GDPR consent received!'
wins=$(grep -c '"message":"level_finish".*"result":"win"' "$scratch/autoplay.jsonl" || true)
others=$(grep '"message":"level_finish"' "$scratch/autoplay.jsonl" | grep -vc '"result":"win"' || true)
[ "$wins" -ge 2 ] && [ "$others" = 0 ] || { echo "autoplay: $wins rooms won, $others not" >&2; exit 1; }
if grep -q 'Scripted player:' "$scratch/autoplay.log"; then
    grep 'Scripted player:' "$scratch/autoplay.log" >&2
    exit 1
fi

# Outside the GDPR rule: no window, consent granted without it, the first room starts.
start_https_server us --country US --config "$scratch/config.json"
run us us us 8
has us 'Region is: us'
has us 'GDPR window is off for this country, consent is granted without it.'
hasnt us 'GDPR window is shown!'
expect_pref us zrt_gdpr_state 2
room_started us

# Offline: the built-in configuration, no region, consent granted without a window.
mkdir -p "$scratch/offline"
"$exe" --headless --seconds 8 --data-dir "$scratch/offline" --log "$scratch/offline.log" \
    --events "$scratch/offline.jsonl" --network offline
has offline 'No internet connection, using built-in ZRT config.'
has offline 'Region is: unknown'
expect_pref offline zrt_gdpr_state 2
room_started offline
echo "consent startup: ok"
