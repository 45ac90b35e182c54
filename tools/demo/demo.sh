#!/usr/bin/env bash
# Runs Fendrel against its own seeded demo servers:
#
#   demo.sh PROGRAM [--tour] [ARGS...]
#
# Starts the two demo FTP servers on loopback (tools/demo/servers.sh), then either runs the
# headless tour (--tour, or no ARGS on a machine without a display) or PROGRAM with ARGS, acting
# as the demo administrator workstation with the demo program folder unless ARGS or the
# environment choose them; stops the servers when that ends, also on Ctrl+C. Without a display
# PROGRAM runs headless (a link runs at once, its lines on the terminal). With a site of the
# user's own (--site, FENDREL_SITE, or a build with another site built in), or for --print-id
# and --help, PROGRAM runs as it is: the demo servers are not that site's servers.
#
# Everything is decided before a server starts, so a command line that cannot work stops at once.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="${1:?usage: demo.sh PROGRAM [--tour] [ARGS...]}"
shift
tour=0
if [ "${1:-}" = "--tour" ]; then
    tour=1
    shift
    # The tour's steps need the rights of the administrator workstation (publishing to the laser
    # station, fetching from it), so it runs as that one and takes nothing else.
    if [ $# -gt 0 ]; then
        echo "demo: the tour runs as the demo administrator workstation ADMIN-PC and takes no other arguments" >&2
        echo "      (given: $*); run them without --tour to start the program with them" >&2
        exit 2
    fi
fi

display=0
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && display=1

own_site=0
[ -n "${FENDREL_SITE:-}" ] && own_site=1
cache="$(dirname "$program")/../CMakeCache.txt"
# A build with other site data built in, or sealed, is not for the demo servers.
if [ -f "$cache" ]; then
    grep -q '^FENDREL_SITE_OVERRIDE:BOOL=OFF' "$cache" && own_site=1
    built_in="$(sed -n 's/^FENDREL_SITE_FILE:[A-Z]*=//p' "$cache")"
    [ -z "$built_in" ] || [ "${built_in%/site/default.site}" != "$built_in" ] || own_site=1
fi
has_workstation=0 has_program_dir=0 headless=0 no_window=0
[ -n "${FENDREL_WORKSTATION:-}" ] && has_workstation=1
[ -n "${FENDREL_PROGRAM_DIR:-}" ] && has_program_dir=1
for a in "$@"; do
    case "$a" in
        --site) own_site=1 ;;
        --print-id | --help | -h) own_site=1 no_window=1 ;;
        --workstation) has_workstation=1 ;;
        --program-dir) has_program_dir=1 ;;
        --headless) headless=1 ;;
    esac
done
# Without a display the window cannot open: what was asked of it runs headless instead.
args=("$@")
if [ $tour = 0 ] && [ $display = 0 ] && [ $headless = 0 ] && [ $no_window = 0 ] && [ $# -gt 0 ]; then
    echo "demo: no display here, so the program runs headless (--headless)"
    args=(--headless "$@")
fi
if [ $own_site = 1 ]; then
    [ $tour = 0 ] || { echo "demo: the tour runs on the built-in site's demo servers only" >&2; exit 2; }
    exec "$program" "${args[@]}"
fi
if [ $tour = 0 ] && [ $# -eq 0 ] && [ $display = 0 ]; then
    echo "demo: no display here, so a headless tour instead of the window"
    tour=1
fi
if [ $tour = 1 ] && [ -n "${FENDREL_WORKSTATION:-}" ]; then
    echo "demo: the tour runs as the demo administrator workstation ADMIN-PC; FENDREL_WORKSTATION is not used for it"
fi

# shellcheck source=servers.sh
source "$here/servers.sh"
trap demo_stop_servers EXIT
trap demo_interrupted INT TERM HUP
demo_start_servers || exit 1

if [ $tour = 1 ]; then
    options=(--program "$program" --root "$DEMO_ROOT" --program-dir "$DEMO_PROGRAM_DIR")
    [ -z "$DEMO_SITE" ] || options+=(--site "$DEMO_SITE")
    demo_python_in_foreground "$here/tour.py" "${options[@]}"
    exit $?
fi

extra=()
if [ $has_workstation = 0 ]; then
    extra+=(--workstation "BFEBFBFF000A0650|ADMIN-DISK-0001|ADMIN-PC")
    echo "demo: acting as the administrator workstation ADMIN-PC (--workstation \"CPU|DISKS|NAME\" for another)"
fi
if [ $has_program_dir = 0 ]; then
    extra+=(--program-dir "$DEMO_PROGRAM_DIR")
    echo "demo: program folder $DEMO_PROGRAM_DIR; local demo files in $DEMO_WORKSTATION_DIR"
fi
[ -z "$DEMO_SITE" ] || extra+=(--site "$DEMO_SITE")
"$program" "${extra[@]}" "${args[@]}"
exit $?
