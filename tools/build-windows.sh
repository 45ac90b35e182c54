#!/usr/bin/env bash
# Cross-builds the Windows programs (Fendrel.exe, VornUpdate.exe and the test programs) with
# mingw-w64 into build-windows/ (or $FENDREL_WINDOWS_BUILD_DIR). Extra arguments go to cmake.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FENDREL_WINDOWS_BUILD_DIR:-$root/build-windows}"
# The cross compiler, the GoogleTest sources and NSIS for the installer, on a fresh machine too.
"$root/tools/install-deps.sh" mingw-w64 googletest nsis
launcher=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${FENDREL_BUILD_TYPE:-RelWithDebInfo}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DFENDREL_WITH_QT=OFF -DFENDREL_BUILD_BENCH=OFF "${launcher[@]}" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
