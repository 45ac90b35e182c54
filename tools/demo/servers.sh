# Sourced by tools/demo/demo.sh and tools/demo-servers.sh: seeds the demo and starts its two FTP
# servers on loopback; demo_stop_servers ends them. The servers also end by themselves when the
# shell that started them ends, however it ends, so none is ever left behind.
#
# After demo_start_servers:
#   DEMO_ROOT       the seeded folder (document-server/, laser-station/, workstation/)
#   DEMO_SITE       a generated site file when a port differs from the built-in site, else empty
#   DEMO_DOC_PORT, DEMO_STATION_PORT, DEMO_PROGRAM_DIR, DEMO_WORKSTATION_DIR
#
# FENDREL_DEMO_ROOT chooses the folder (default /tmp/fendrel-demo); FENDREL_DEMO_PORTS="DOC STATION"
# the wanted ports (default those of site/default.site; 0 picks a free one).

demo_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
demo_python=/usr/bin/python3
demo_pids=()
demo_remove_root=""

# The port of one section of a site file.
demo_site_port() {
    awk -v want="[$2]" '
        /^\[/ { section = $0; sub(/[ \t]+$/, "", section) }
        section == want && $1 == "port" { print $3; exit }' "$1"
}

# A copy of the built-in site data with the demo servers' actual ports.
demo_write_site() {
    awk -v doc="$DEMO_DOC_PORT" -v station="$DEMO_STATION_PORT" '
        /^\[/ { section = $0; sub(/[ \t]+$/, "", section) }
        section == "[document-server]" && $1 == "port" { print "port = " doc; next }
        section == "[laser-station]" && $1 == "port" { print "port = " station; next }
        { print }' "$demo_repo/site/default.site" >"$1.part" && mv "$1.part" "$1"
}

# Starts one server; prints nothing; fails with the server's own words when it does not come up.
demo_start_one() { # name root port user:password
    local name="$1" root="$2" port="$3" user="$4"
    local portfile="$DEMO_ROOT/logs/$name.port" log="$DEMO_ROOT/logs/$name.log"
    rm -f "$portfile"
    PYTHONUTF8=1 "$demo_python" "$demo_repo/tests/fixtures/ftp_server.py" --root "$root" --port "$port" \
        --user "$user" --port-file "$portfile" --parent-pid $$ --max-seconds "${DEMO_MAX_SECONDS:-86400}" >/dev/null 2>"$log" &
    demo_pids+=($!)
    local pid=$! tries=0
    until [ -s "$portfile" ]; do
        if ! kill -0 "$pid" 2>/dev/null || [ $tries -ge 100 ]; then
            echo "demo: the $name server did not start on 127.0.0.1:$port:" >&2
            tail -n 3 "$log" >&2
            return 1
        fi
        sleep 0.1
        tries=$((tries + 1))
    done
}

demo_start_servers() {
    local wanted="${FENDREL_DEMO_ROOT:-/tmp/fendrel-demo}"
    DEMO_ROOT="$wanted"
    # One session per folder: a second one at the same time gets a folder of its own, so
    # re-seeding never pulls the files from under the servers of the first.
    exec {demo_lock_fd}>"$wanted.lock"
    if ! flock -n "$demo_lock_fd"; then
        DEMO_ROOT="$wanted-$$"
        demo_remove_root="$DEMO_ROOT"
        echo "demo: another demo session uses $wanted; this one uses $DEMO_ROOT and removes it at the end"
    fi

    # The helpers' own error output is shown only when they fail by themselves: a Ctrl+C that
    # ends Python while it starts would print a "Fatal Python error" over the one line the
    # interruption deserves (the caller's trap runs as soon as the helper has ended).
    local layout
    if ! layout="$("$demo_python" "$demo_repo/tools/demo/seed.py" --root "$DEMO_ROOT" 2>&1)"; then
        printf '%s\n' "$layout" >&2
        return 1
    fi
    DEMO_PROGRAM_DIR="$(sed -n 's/^PROGRAM_DIR=//p' <<<"$layout")"
    DEMO_WORKSTATION_DIR="$(sed -n 's/^WORKSTATION=//p' <<<"$layout")"
    mkdir -p "$DEMO_ROOT/logs"

    local site="$demo_repo/site/default.site" ports notes="$DEMO_ROOT/logs/ports.txt" found=0
    read -r want_doc want_station <<<"${FENDREL_DEMO_PORTS:-$(demo_site_port "$site" document-server) $(demo_site_port "$site" laser-station)}"
    ports="$("$demo_python" "$demo_repo/tools/demo/ports.py" "$want_doc" "$want_station" 2>"$notes")" && found=1
    cat "$notes" >&2
    [ $found = 1 ] || return 1
    DEMO_DOC_PORT="$(sed -n 1p <<<"$ports")"
    DEMO_STATION_PORT="$(sed -n 2p <<<"$ports")"

    demo_start_one document "$DEMO_ROOT/document-server" "$DEMO_DOC_PORT" fdocs1:docs-pass01 || return 1
    demo_start_one station "$DEMO_ROOT/laser-station" "$DEMO_STATION_PORT" laserstat01:laser-pw1 || return 1

    DEMO_SITE=""
    if [ "$DEMO_DOC_PORT" != "$(demo_site_port "$site" document-server)" ] ||
        [ "$DEMO_STATION_PORT" != "$(demo_site_port "$site" laser-station)" ]; then
        DEMO_SITE="$DEMO_ROOT/demo.site"
        demo_write_site "$DEMO_SITE"
    fi
    echo "demo: document server ftp://127.0.0.1:$DEMO_DOC_PORT ($DEMO_ROOT/document-server)"
    echo "demo: laser station   ftp://127.0.0.1:$DEMO_STATION_PORT ($DEMO_ROOT/laser-station)"
    [ -z "$DEMO_SITE" ] || echo "demo: site data with these ports: $DEMO_SITE"
}

# Runs a Python script in the foreground. A Ctrl+C ends it (and what it runs) at any moment; its
# error output is held back until it has ended and then shown only when it was not interrupted:
# interrupted while Python starts up, it would print a "Fatal Python error" over the one line
# the interruption deserves.
demo_python_in_foreground() {
    local status errors="$DEMO_ROOT/logs/python-errors.txt" interrupted=0
    trap 'interrupted=1' INT
    "$demo_python" "$@" 2>"$errors"
    status=$?
    trap demo_interrupted INT
    [ $interrupted = 0 ] || demo_interrupted
    cat "$errors" >&2
    return $status
}

# The one line a Ctrl+C prints; the EXIT trap stops the servers.
demo_interrupted() {
    echo "demo: interrupted; stopping the demo servers" >&2
    exit 130
}

demo_stop_servers() {
    local pid
    for pid in "${demo_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${demo_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    demo_pids=()
    if [ -n "$demo_remove_root" ]; then
        rm -rf "$demo_remove_root"
        demo_remove_root=""
    fi
}
