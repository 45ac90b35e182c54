#!/usr/bin/env bash
# Installs what is missing, builds, and starts Fendrel with the given arguments.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
exec "${FENDREL_BUILD_DIR:-$root/build}/src/fendrel" "$@"
