#!/usr/bin/env bash
# Installs what the benchmarks need (vsftpd too: the FTP benchmark measures against it as well
# as against the test server), builds, and runs one benchmark with its arguments, or every one
# with its defaults. Each benchmark prints its own figures; none of them fails on a figure.
#
#     bash tools/bench.sh                               every benchmark
#     bash tools/bench.sh bench_ftp_transfer 128 5      one, with its arguments
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FENDREL_BUILD_DIR:-$root/build}"
"$root/tools/install-deps.sh" vsftpd
FENDREL_BUILD_DIR="$build" "$root/tools/build.sh" -DFENDREL_BUILD_BENCH=ON

if [ $# -gt 0 ]; then
    name="$1"
    shift
    exec "$build/bench/$name" "$@"
fi
status=0
for program in "$build"/bench/bench_*; do
    echo "== $(basename "$program")"
    "$program" || status=1
    echo
done
exit $status
