#!/usr/bin/env bash
# Installs what is missing, builds, and starts Fendrel with the given arguments on its own seeded
# demo servers (tools/demo/demo.sh): the window as the demo administrator workstation. On a
# machine without a display the arguments run headless, and without arguments the headless tour
# runs. `--tour` runs the tour on any machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
exec bash "$root/tools/demo/demo.sh" "${FENDREL_BUILD_DIR:-$root/build}/src/fendrel" "$@"
