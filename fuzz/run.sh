#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UBSan) from only
# the sources each one needs, then runs each for a while.
#   fuzz/run.sh [seconds per target, default 20] [target ...]
# Targets: text_converters, consent_state, zrt_config, geoip_response. The corpus grows in build-fuzz/corpus-<target>.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/build-fuzz"
SECONDS_EACH=${1:-20}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(text_converters consent_state zrt_config geoip_response)
CXX=${FUZZ_CXX:-clang++}
FLAGS=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
       -Wall -Wextra -I"$ROOT/src")

CONSENT=src/game/consent
TEXT=(src/game/consent/text/UnicodeChars.cpp $CONSENT/text/InvariantText.cpp $CONSENT/CountryRule.cpp)
sources_text_converters=(fuzz/text_converters.cpp "${TEXT[@]}" $CONSENT/text/ArabicTable.cpp
    $CONSENT/text/ArabicFixerTool.cpp $CONSENT/text/ArabicFixer.cpp $CONSENT/text/TextRtlConverter.cpp
    $CONSENT/text/UnicodeToKruti.cpp)
libs_text_converters=()
sources_consent_state=(fuzz/consent_state.cpp "${TEXT[@]}" $CONSENT/UserConsentContext.cpp $CONSENT/VersionNumber.cpp
    $CONSENT/InvariantDateTime.cpp $CONSENT/ConsentLog.cpp $CONSENT/ZrtConfig.cpp
    src/engine/core/Log.cpp src/engine/core/Secrets.cpp src/engine/prefs/PrefsStore.cpp src/engine/prefs/PlayerPrefs.cpp)
libs_consent_state=(-lsqlite3 -lfmt)
sources_zrt_config=(fuzz/zrt_config.cpp "${TEXT[@]}" $CONSENT/ZrtConfig.cpp)
libs_zrt_config=(-lfmt)
sources_geoip_response=(fuzz/geoip_response.cpp "${TEXT[@]}" $CONSENT/GeoIpResponse.cpp)
libs_geoip_response=()

mkdir -p "$OUT"
cd "$ROOT"
for target in "${TARGETS[@]}"; do
    declare -n sources="sources_$target" libs="libs_$target"
    bin="$OUT/$target"
    # Rebuild when any source or header of the consent code or the engine changed.
    if [ ! -x "$bin" ] || [ -n "$(find "${sources[@]}" src/game/consent src/engine -newer "$bin" -print -quit)" ]; then
        echo "== building fuzz target $target"
        "$CXX" "${FLAGS[@]}" "${sources[@]}" "${libs[@]}" -o "$bin"
    fi
    corpus="$OUT/corpus-$target"
    mkdir -p "$corpus"
    echo "== fuzzing $target for ${SECONDS_EACH}s"
    "$bin" -max_total_time="$SECONDS_EACH" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$OUT/$target-" "$corpus" "$ROOT/fuzz/seeds/$target" 2>"$OUT/$target.log" \
        || { tail -60 "$OUT/$target.log"; echo "fuzz target $target failed" >&2; exit 1; }
    grep -E 'stat::number_of_executed_units|Done' "$OUT/$target.log" | tail -2
    unset -n sources libs
done
