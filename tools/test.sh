#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs the whole test suite; then
# builds the suite (without the Qt window) under ThreadSanitizer and under AddressSanitizer with
# UndefinedBehaviorSanitizer and runs it again; runs every fuzz target of tests/fuzz over its
# corpus and for a few seconds more (tools/fuzz.sh); then the Windows pass (tools/test-windows.sh):
# cross-builds the Windows programs, their tests and the installer with warnings as errors and
# runs the suite and the headless tour under Wine. FENDREL_SANITIZE=0 skips the sanitizer passes,
# FENDREL_FUZZ=0 the fuzz targets, FENDREL_WINDOWS=0 the Windows pass. Each pass says how long
# it took.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FENDREL_BUILD_DIR:-$root/build}"
"$root/tools/install-deps.sh"

run_suite() {  # build-dir, cmake options...
    local dir="$1" started=$SECONDS
    shift
    FENDREL_BUILD_DIR="$dir" "$root/tools/build.sh" -DFENDREL_WERROR=ON "$@"
    (cd "$dir" && ctest --output-on-failure --timeout 600 -j 2)
    local took=$((SECONDS - started))
    echo "== $(basename "$dir"): built and tested in $((took / 60)) min $((took % 60)) s"
}

echo "== test suite"
run_suite "$build" "$@"

if [ "${FENDREL_SANITIZE:-1}" != "0" ]; then
    sanitized=(-DFENDREL_WITH_QT=OFF -DFENDREL_BUILD_BENCH=OFF)
    echo "== test suite under ThreadSanitizer"
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
        FENDREL_BUILD_TYPE=Debug run_suite "$build-tsan" -DFENDREL_TSAN=ON "${sanitized[@]}"
    echo "== test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
    ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1" \
        FENDREL_BUILD_TYPE=Debug run_suite "$build-asan" -DFENDREL_ASAN=ON "${sanitized[@]}"
fi

if [ "${FENDREL_FUZZ:-1}" != "0" ]; then
    # Seconds, not minutes: enough to catch a reader that no longer keeps its properties on the
    # inputs that once broke it or reached new code, which the corpora hold.
    echo "== fuzz targets: each over its corpus, then ${FENDREL_FUZZ_SECONDS:-5} s of new inputs"
    fuzz_started=$SECONDS
    FENDREL_FUZZ_BUILD_DIR="$build-fuzz" "$root/tools/fuzz.sh" all "${FENDREL_FUZZ_SECONDS:-5}"
    echo "== fuzz targets: built and run in $((SECONDS - fuzz_started)) s"
fi

if [ "${FENDREL_WINDOWS:-1}" != "0" ]; then
    "$root/tools/test-windows.sh"
fi
