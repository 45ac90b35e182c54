#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ (or $FENDREL_FUZZ_BUILD_DIR) and runs them: each
# first over its committed corpus (tests/fuzz/corpus/TARGET) and what earlier runs found, then
# for SECONDS more of new inputs.
#
#     bash tools/fuzz.sh                           every target, 5 seconds each
#     bash tools/fuzz.sh fuzz_reply 3600           one target for an hour
#     bash tools/fuzz.sh all 600 -jobs=2 -workers=2   further arguments go to libFuzzer
#
# A target that finds a crash or a broken property stops and leaves the input that did it in
# build-fuzz/crashes/TARGET/ (crash-<sha1>, leak-..., timeout-...); rerun it with
# build-fuzz/tests/fuzz/TARGET FILE. New inputs that reached new code collect in
# build-fuzz/corpus/TARGET, which later runs start from. Exits 1 when a target failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FENDREL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
target="${1:-all}"
seconds="${2:-5}"
shift $(( $# < 2 ? $# : 2 ))

"$root/tools/install-deps.sh"
launcher=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# -O1: the fuzzer runs far more inputs than at -O0, and the build stays quick.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" -DFENDREL_FUZZ=ON >/dev/null

targets=()
for source in "$root"/tests/fuzz/fuzz_*.cpp; do
    name="$(basename "$source" .cpp)"
    if [ "$target" = "all" ] || [ "$target" = "$name" ]; then targets+=("$name"); fi
done
if [ ${#targets[@]} -eq 0 ]; then
    echo "no fuzz target named $target; there are: $(cd "$root/tests/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp//' | tr '\n' ' ')" >&2
    exit 2
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
failed=()
for name in "${targets[@]}"; do
    corpus="$build/corpus/$name"
    crashes="$build/crashes/$name"
    mkdir -p "$corpus" "$crashes"
    echo "== $name: its corpus, then ${seconds} s"
    # New inputs go into the first folder only: the committed corpus changes only by hand.
    if "$build/tests/fuzz/$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$crashes/" "$@" "$corpus" "$root/tests/fuzz/corpus/$name" >"$build/$name.log" 2>&1; then
        grep -E '^stat::number_of_executed_units' "$build/$name.log" | sed "s/^/   /" || true
    else
        failed+=("$name")
        tail -n 40 "$build/$name.log"
        echo "   $name FAILED; the input is in $crashes/ and the whole output in $build/$name.log"
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets that failed: ${failed[*]}"
    exit 1
fi
echo "fuzz targets passed: ${targets[*]}"
