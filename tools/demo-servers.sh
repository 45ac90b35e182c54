#!/usr/bin/env bash
# Starts the two demo FTP servers alone, seeded like tools/run.sh seeds them: the document server
# and the laser transfer station on the loopback ports of the built-in site data (2121, 2122; a
# free port and a generated site file when one is taken), serving folders under
# ${FENDREL_DEMO_ROOT:-/tmp/fendrel-demo}. Runs until interrupted (Ctrl+C) or for an hour.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
DEMO_MAX_SECONDS=3600
# shellcheck source=demo/servers.sh
source "$root/tools/demo/servers.sh"
trap demo_stop_servers EXIT
trap demo_interrupted INT TERM HUP
demo_start_servers
program="${FENDREL_BUILD_DIR:-$root/build}/src/fendrel"
site=()
[ -z "$DEMO_SITE" ] || site=(--site "$DEMO_SITE")
# The hints are printed as commands that work when pasted: the program by its path (it is not on
# PATH), and headless where no window can open.
quoted() {
    local a out=()
    for a in "$@"; do
        if [[ "$a" =~ ^[A-Za-z0-9_./:=,@%+-]+$ ]]; then out+=("$a"); else out+=("'${a//\'/\'\\\'\'}'"); fi
    done
    echo "${out[*]}"
}
echo "demo: local demo files in $DEMO_WORKSTATION_DIR"
[ -x "$program" ] || echo "demo: $program is not built yet: bash tools/build.sh"
echo "demo: the PCB download as the electronics designer, headless:"
echo "      $(quoted "$program" --headless "${site[@]}" --program-dir "$DEMO_PROGRAM_DIR" \
    --workstation "BFEBFBFF000A0654|ELEC-DISK-0001.B2|ELEC-PC" \
    --output-folder "$DEMO_WORKSTATION_DIR/downloads" "fendrel://14,0,AB12345678")"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "demo: the window as the administrator workstation:"
    echo "      $(quoted "$program" "${site[@]}" --program-dir "$DEMO_PROGRAM_DIR" \
        --workstation "BFEBFBFF000A0650|ADMIN-DISK-0001|ADMIN-PC")"
fi
echo "demo: Ctrl+C stops the servers"
wait
