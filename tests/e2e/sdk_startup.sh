#!/usr/bin/env bash
# Every run starts the SDKs from the start-up scene: the SDK record opens with the product analytics
# activation, then holds the mediation start with its consent flag, the attribution start (stopped
# with the negated consent, then started), both user ids and the social activation event, all before
# the first room starts. Neither the log nor the record holds an SDK key, and both recorded user ids
# are the one kept under "uuid". A bad --sdk member stops the game with exit 1, naming it.
source "$(dirname "$0")/lib/e2e.sh"
mkdir -p "$scratch/data"
"$exe" --headless --seconds 5 --log "$scratch/run.log" --events "$scratch/events.jsonl" --data-dir "$scratch/data"

python3 - "$scratch" "$src/assets/config/SdkKeys.json" <<'PY'
import json, sqlite3, sys
scratch, keys_file = sys.argv[1], sys.argv[2]
calls = [json.loads(line) for line in open(f"{scratch}/events.jsonl")]
names = [f"{c['sdk']}.{c['call']}" for c in calls]

def fail(message):
    sys.exit(f"sdk_startup: {message}\n" + "\n".join(names[:40]))

if not names or names[0] != "product_analytics.Activate":
    fail("the record does not open with the product analytics activation")
first_level = next((i for i, c in enumerate(calls)
                    if c["call"] == "ReportEvent" and c["args"]["message"] == "level_start"), None)
if first_level is None:
    fail("no room was started")
wanted = ["mediation.InitializeSdk", "mediation.SetHasUserConsent", "attribution.InitSdk", "attribution.StopSdk",
          "attribution.StartSdk", "attribution.SetCustomerUserId", "mediation.SetUserId", "social.LogAppEvent"]
at = 0
for want in wanted:
    found = next((i for i in range(at, first_level) if names[i] == want), None)
    if found is None:
        fail(f"{want} is missing, out of order or after the first level_start")
    at = found + 1
consent = next(c for c in calls if c["call"] == "SetHasUserConsent")["args"]["consent"]
stop = next(c for c in calls if c["call"] == "StopSdk")["args"]["stop"]
if stop != (not consent):
    fail(f"the attribution stop ({stop}) is not the negated consent ({consent})")
event = next(c for c in calls if c["sdk"] == "social" and c["call"] == "LogAppEvent")["args"]["name"]
if event != "fb_mobile_activate_app":
    fail(f"the social event is {event}")

keys = json.load(open(keys_file))["fields"].values()
texts = {"log": open(f"{scratch}/run.log").read(), "record": open(f"{scratch}/events.jsonl").read()}
for where, text in texts.items():
    for key in keys:
        if key in text:
            fail(f"the {where} holds an SDK key")

db = sqlite3.connect(f"{scratch}/data/prefs.sqlite")
row = db.execute("SELECT value FROM prefs WHERE key = 'uuid'").fetchone()
if not row or not row[0]:
    fail("no user id under \"uuid\"")
ids = [c["args"].get("id", c["args"].get("userId")) for c in calls if c["call"] in ("SetCustomerUserId", "SetUserId")]
if ids != [row[0], row[0]]:
    fail(f"the recorded user ids {ids} are not the kept one {row[0]}")
PY

echo '{"mediation": {"loads": [{"delay": "soon"}]}}' > "$scratch/bad.json"
status=0
"$exe" --headless --frames 1 --sdk "$scratch/bad.json" --data-dir "$scratch/data" 2> "$scratch/bad.err" || status=$?
if [ "$status" -ne 1 ]; then
    echo "a bad --sdk file gave exit status $status, not 1" >&2
    exit 1
fi
grep -q 'mediation.loads\[0\].delay' "$scratch/bad.err" || { cat "$scratch/bad.err" >&2; exit 1; }
echo "sdk_startup: ok"
