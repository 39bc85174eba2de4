#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UBSan), then
# runs each for a while.
#   fuzz/run.sh [seconds per target, default 20] [target ...]
# Targets: text_converters, consent_state, zrt_config and geoip_response are
# built from only the sources each one needs; save_groups, script_input and
# scene_file link the engine (and the game), built once in build-fuzz/runtime
# with TWOHANDS_SANITIZE=fuzzer (FUZZ_JOBS compile jobs, default all cores). The corpus grows in
# build-fuzz/corpus-<target>; seeds come from fuzz/seeds/<target> and, where
# listed below, from the shipped assets.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/build-fuzz"
SECONDS_EACH=${1:-20}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(text_converters consent_state zrt_config geoip_response save_groups script_input
    scene_file)
CXX=${FUZZ_CXX:-clang++}
FLAGS=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
       -Wall -Wextra -I"$ROOT/src")

CONSENT=src/game/consent
TEXT=(src/game/consent/text/UnicodeChars.cpp $CONSENT/text/InvariantText.cpp $CONSENT/text/Utf16Text.cpp $CONSENT/CountryRule.cpp)
PREFS=(src/engine/core/Log.cpp src/engine/core/Secrets.cpp src/engine/prefs/PrefsStore.cpp src/engine/prefs/PlayerPrefs.cpp)
sources_text_converters=(fuzz/text_converters.cpp "${TEXT[@]}" $CONSENT/text/ArabicTable.cpp
    $CONSENT/text/ArabicFixerTool.cpp $CONSENT/text/ArabicFixer.cpp $CONSENT/text/TextRtlConverter.cpp
    $CONSENT/text/UnicodeToKruti.cpp)
libs_text_converters=()
sources_consent_state=(fuzz/consent_state.cpp "${TEXT[@]}" $CONSENT/UserConsentContext.cpp $CONSENT/VersionNumber.cpp
    $CONSENT/InvariantDateTime.cpp $CONSENT/ConsentLog.cpp $CONSENT/ZrtConfig.cpp "${PREFS[@]}")
libs_consent_state=(-lsqlite3 -lfmt)
sources_zrt_config=(fuzz/zrt_config.cpp "${TEXT[@]}" $CONSENT/ZrtConfig.cpp)
libs_zrt_config=(-lfmt)
sources_geoip_response=(fuzz/geoip_response.cpp "${TEXT[@]}" $CONSENT/GeoIpResponse.cpp)
libs_geoip_response=()
# Built in the fuzzer configuration of the whole project.
RUNTIME_TARGETS=" save_groups script_input scene_file "

# Longest input per target (the shipped scenes and rooms are longer than most texts).
declare -A MAX_LEN=([scene_file]=20000)
# Extra seed folders per target, from the shipped assets (read only; new inputs go to the corpus).
declare -A ASSET_SEEDS=([scene_file]="scenes prefabs resources" [script_input]="prefabs/rooms")

mkdir -p "$OUT"
cd "$ROOT"
runtime_ready=0
for target in "${TARGETS[@]}"; do
    if [[ "$RUNTIME_TARGETS" == *" $target "* ]]; then
        if [ $runtime_ready = 0 ]; then
            echo "== building the fuzzer configuration"
            cmake -S "$ROOT" -B "$OUT/runtime" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=Debug \
                -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DTWOHANDS_SANITIZE=fuzzer -DTWOHANDS_BENCH=OFF >/dev/null
            runtime_ready=1
        fi
        cmake --build "$OUT/runtime" --parallel "${FUZZ_JOBS:-$(nproc)}" --target "fuzz_$target" >/dev/null
        bin="$OUT/runtime/fuzz/fuzz_$target"
    else
        declare -n sources="sources_$target" libs="libs_$target"
        bin="$OUT/$target"
        # Rebuild when any source or header of the game's framework, consent code or the engine changed.
        if [ ! -x "$bin" ] || [ -n "$(find "${sources[@]}" src/game src/engine -newer "$bin" -print -quit)" ]; then
            echo "== building fuzz target $target"
            "$CXX" "${FLAGS[@]}" "${sources[@]}" "${libs[@]}" -o "$bin"
        fi
        unset -n sources libs
    fi
    corpus="$OUT/corpus-$target"
    mkdir -p "$corpus"
    seeds=("$ROOT/fuzz/seeds/$target")
    for dir in ${ASSET_SEEDS[$target]:-}; do seeds+=("$ROOT/assets/$dir"); done
    echo "== fuzzing $target for ${SECONDS_EACH}s"
    "$bin" -max_total_time="$SECONDS_EACH" -max_len="${MAX_LEN[$target]:-4096}" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$OUT/$target-" "$corpus" "${seeds[@]}" 2>"$OUT/$target.log" ||
        { tail -60 "$OUT/$target.log"; echo "fuzz target $target failed" >&2; exit 1; }
    grep -E 'stat::number_of_executed_units|Done' "$OUT/$target.log" | tail -2
done
