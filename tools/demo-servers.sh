#!/usr/bin/env bash
# Starts the two demo FTP servers that the built-in site data names: the document server on
# 127.0.0.1:2121 and the laser transfer station on 127.0.0.1:2122, serving folders under
# ${FENDREL_DEMO_ROOT:-/tmp/fendrel-demo}. Runs until interrupted (Ctrl+C) or for an hour.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
demo="${FENDREL_DEMO_ROOT:-/tmp/fendrel-demo}"
"$root/tools/install-deps.sh"
mkdir -p "$demo/document-server" "$demo/laser-station"
for dir in pcb spec soft ui bid interview server mechanism wire task knowledge temp update upload; do
    mkdir -p "$demo/document-server/$dir"
done

export PYTHONUTF8=1
server="$root/tests/fixtures/ftp_server.py"
/usr/bin/python3 "$server" --root "$demo/document-server" --port 2121 --user fdocs1:docs-pass01 \
    --parent-pid $$ --max-seconds 3600 >/dev/null &
/usr/bin/python3 "$server" --root "$demo/laser-station" --port 2122 --user laserstat01:laser-pw1 \
    --parent-pid $$ --max-seconds 3600 >/dev/null &
trap 'kill $(jobs -p) 2>/dev/null' EXIT
echo "document server: ftp://127.0.0.1:2121 ($demo/document-server)"
echo "laser station:   ftp://127.0.0.1:2122 ($demo/laser-station)"
wait
