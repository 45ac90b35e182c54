#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FENDREL_BUILD_DIR:-$root/build}"
"$root/tools/install-deps.sh"
FENDREL_BUILD_DIR="$build" "$root/tools/build.sh" -DFENDREL_WERROR=ON "$@"
cd "$build"
ctest --output-on-failure --timeout 600 -j 2
