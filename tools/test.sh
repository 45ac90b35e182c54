#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs the whole test suite; then
# builds the suite (without the Qt window) under ThreadSanitizer and under AddressSanitizer with
# UndefinedBehaviorSanitizer and runs it again; then the Windows pass (tools/test-windows.sh):
# cross-builds the Windows programs, their tests and the installer with warnings as errors and
# runs the suite and the headless tour under Wine. FENDREL_SANITIZE=0 skips the sanitizer passes,
# FENDREL_WINDOWS=0 the Windows pass. Each pass says how long it took.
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

if [ "${FENDREL_WINDOWS:-1}" != "0" ]; then
    "$root/tools/test-windows.sh"
fi
