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
trap 'exit 130' INT TERM HUP
demo_start_servers
site=()
[ -z "$DEMO_SITE" ] || site=(--site "$DEMO_SITE")
echo "demo: local demo files in $DEMO_WORKSTATION_DIR; run the program against these servers with"
echo "      fendrel${site[*]:+ ${site[*]}} --program-dir $DEMO_PROGRAM_DIR --workstation \"BFEBFBFF000A0650|ADMIN-DISK-0001|ADMIN-PC\""
echo "demo: Ctrl+C stops the servers"
wait
