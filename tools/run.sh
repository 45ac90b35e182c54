#!/usr/bin/env bash
# Installs what is missing, builds, and starts Fendrel with the given arguments on its own seeded
# demo servers (tools/demo/demo.sh): the window as the demo administrator workstation, or on a
# machine without a display the headless tour. `--tour` first runs the tour anyway.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
exec bash "$root/tools/demo/demo.sh" "${FENDREL_BUILD_DIR:-$root/build}/src/fendrel" "$@"
