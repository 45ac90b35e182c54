#!/usr/bin/env bash
# Prepares an update store: the program and the updater under the names every workstation asks
# for, the program's digest, with a key both programs' signatures, and the version file. It stops
# at the first step that fails and then leaves the store folder as it was.
#
#   bash tools/publish-update.sh [--from BUILD-DIR] [--key KEY.pem] STORE-FOLDER VERSION
#
# BUILD-DIR is the build to publish (default build/; build-windows/ for the Windows programs).
# KEY.pem is the publisher's ECDSA P-256 private key; keep it off the workstations and out of the
# repository. VERSION is any text that differs from the installed one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

fail() {
    echo "publish-update: $*" >&2
    exit 1
}
usage() {
    echo "usage: bash tools/publish-update.sh [--from BUILD-DIR] [--key KEY.pem] STORE-FOLDER VERSION" >&2
    exit 2
}

build="$root/build"
key=""
positional=()
while [ $# -gt 0 ]; do
    case "$1" in
        --from) [ $# -ge 2 ] || usage; build="$2"; shift 2 ;;
        --key) [ $# -ge 2 ] || usage; key="$2"; shift 2 ;;
        -h|--help) usage ;;
        -*) echo "publish-update: unknown option $1" >&2; usage ;;
        *) positional+=("$1"); shift ;;
    esac
done
[ ${#positional[@]} -eq 2 ] || usage
store="${positional[0]}"
version="${positional[1]}"

# The version goes into an INI line as it is: one line of printable text.
[ -n "$version" ] || fail "the version is empty; give a text that differs from the installed one"
case "$version" in
    *[[:cntrl:]]*) fail "the version holds a control character (a line break, a tab)" ;;
esac

# A Windows build names the program Fendrel.exe, a Linux build fendrel; the store always says Fendrel.exe.
program="$build/src/Fendrel.exe"
[ -f "$program" ] || program="$build/src/fendrel"
updater="$build/VornUpdate.exe"
for file in "$program" "$updater"; do
    [ -s "$file" ] || fail "$file is missing or empty; build first (bash tools/build.sh, or bash tools/build-windows.sh with --from build-windows)"
done

if [ -n "$key" ]; then
    [ -r "$key" ] || fail "cannot read the key $key"
    openssl pkey -in "$key" -noout -text 2>/dev/null | grep -q 'ASN1 OID: prime256v1' ||
        fail "$key is not an ECDSA P-256 private key (make one with: openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out KEY.pem)"
fi

# The store must not become an untracked folder of the repository.
store="$(realpath -m "$store")"
case "$store/" in
    "$(realpath "$root")"/*) fail "$store is inside the repository; give a folder outside it (for example /tmp/fendrel-store)" ;;
esac
mkdir -p "$store"

# Everything is made in a folder of its own inside the store first, so a failure leaves no half
# store behind and each file takes its final name by a rename on the same disk.
work="$(mktemp -d "$store/.publish.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/Fendrel.exe"
cp "$updater" "$work/VornUpdate.exe"
(cd "$work" && sha256sum Fendrel.exe > Fendrel.exe.sha256)
if [ -n "$key" ]; then
    openssl pkey -in "$key" -pubout -out "$work/public.pem"
    for name in Fendrel.exe VornUpdate.exe; do
        openssl dgst -sha256 -sign "$key" -out "$work/$name.sig" "$work/$name"
        # Checked at once with the public half, so a store never goes out with a bad signature.
        openssl dgst -sha256 -verify "$work/public.pem" -signature "$work/$name.sig" "$work/$name" >/dev/null ||
            fail "the signature of $name does not verify"
    done
    site_key="$(openssl pkey -pubin -in "$work/public.pem" -outform DER | base64 -w0)"
    rm "$work/public.pem"
fi
printf '[Info]\r\nVer=%s\r\n' "$version" > "$work/FendrelFtp.ini"

# Files of an earlier publication that this one does not replace would not match it.
rm -f "$store/Fendrel.exe.sig" "$store/VornUpdate.exe.sig"
files=(Fendrel.exe VornUpdate.exe Fendrel.exe.sha256)
[ -z "$key" ] || files+=(Fendrel.exe.sig VornUpdate.exe.sig)
for name in "${files[@]}" FendrelFtp.ini; do
    mv "$work/$name" "$store/$name"
done

demo_update="${FENDREL_DEMO_ROOT:-/tmp/fendrel-demo}/document-server/update"
echo "publish-update: store ready in $store (version $version)"
if [ -n "$key" ]; then
    echo "publish-update: signed; workstations check the signatures when their site data holds, in [update]:"
    echo "    key = $site_key"
else
    echo "publish-update: not signed (no --key): only a site without a key in [update] installs it"
fi
echo "publish-update: upload FendrelFtp.ini last, so no workstation sees the version before its files."
echo "publish-update: into the demo server's update folder (tools/run.sh or tools/demo-servers.sh running):"
echo "    cp $(printf '%q ' "${files[@]/#/$store/}")$(printf '%q' "$demo_update/")"
echo "    cp $(printf '%q' "$store/FendrelFtp.ini") $(printf '%q' "$demo_update/")"
