#!/usr/bin/env bash
# The consent flow over HTTPS against the loopback server program: the
# configuration and the region are downloaded, logged and cached in
# prefs.sqlite; a server whose certificate another CA signed is refused and
# the built-in configuration is used; a host with a scheme is refused at once.
source "$(dirname "$0")/lib/e2e.sh"

# run NAME PORT CA: the game through the consent flow, its log in $scratch/NAME.log; the GDPR window that
# the served configuration shows in Germany is accepted as a player would.
run() {
    mkdir -p "$scratch/$1"
    "$exe" --headless --seconds 8 --data-dir "$scratch/$1" --log "$scratch/$1.log" \
        --config-host "127.0.0.1:$2" --geoip-host "127.0.0.1:$2" --ca-file "$3" \
        --network online --development-build no --autoplay
}

expect_line() { # FILE TEXT
    grep -qF -- "$2" "$1" || { echo "no line '$2' in $1:" >&2; grep Orvel "$1" >&2; exit 1; }
}

pref() { # DATA_DIR KEY
    python3 -c 'import sqlite3,sys; r=sqlite3.connect(sys.argv[1]).execute("select value from prefs where key=?",(sys.argv[2],)).fetchone(); print(r[0] if r else "")' \
        "$1/prefs.sqlite" "$2"
}

start_https_server trusted
run trusted "$port" "$scratch/trusted.pem"
expect_line "$scratch/trusted.log" '[info] [Orvel User Consent Manager] ZRT config downloaded and cached: {"schemaVersion": 1'
expect_line "$scratch/trusted.log" '[info] [Orvel User Consent Manager] Region is: de'
expect_line "$scratch/trusted.log" '[info] [Orvel User Consent Manager] ZRT config: Terms & Privacy version 2, GDPR include [de,fr], no GDPR window after revoke none, revoke all, CMP exclude [us], ATT all'
expect_line "$scratch/trusted.log" '[info] BootstrapLoader Consent EndFlow'
[ "$(pref "$scratch/trusted" CMP_region_code)" = de ] || { echo "the region was not cached" >&2; exit 1; }
[ "$(pref "$scratch/trusted" CMP_date_country_fetched)" = "$(date +%F)" ] || { echo "no region date" >&2; exit 1; }
pref "$scratch/trusted" zrt_config | grep -q '"termsPrivacyVersion": 2' || { echo "the configuration was not cached" >&2; exit 1; }

start_https_server other --other-ca
run other "$port" "$scratch/other.pem"
expect_line "$scratch/other.log" '[info] [Orvel User Consent Manager] Failed to download ZRT config: SSL certificate problem'
expect_line "$scratch/other.log" '[info] [Orvel User Consent Manager] Using built-in ZRT config.'
expect_line "$scratch/other.log" '[info] [Orvel User Consent Manager] GeoIP failure. reason=request_failed'
expect_line "$scratch/other.log" '[info] [Orvel User Consent Manager] Region is: unknown'
expect_line "$scratch/other.log" '[info] BootstrapLoader Consent EndFlow'
[ -z "$(pref "$scratch/other" zrt_config)" ] || { echo "a refused configuration was cached" >&2; exit 1; }

if "$exe" --headless --frames 1 --config-host "https://127.0.0.1:$port" 2>"$scratch/refused.err"; then
    echo "a host with a scheme was accepted" >&2
    exit 1
fi
grep -q "is not a host name" "$scratch/refused.err"
echo "consent network: ok"
