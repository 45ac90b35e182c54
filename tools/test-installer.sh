#!/usr/bin/env bash
# Runs the Windows installer silently under Wine and checks what a user gets: the program and the
# updater in the per-user folder, the Start-menu entry, the fendrel:// scheme pointing at the
# installed program, a program that runs from there; then that the uninstaller takes all of it
# away again and leaves the user's settings alone.
#
#   bash tools/test-installer.sh INSTALLER.exe
#
# Uses $WINEPREFIX (default: build-windows/wine-prefix), so it shares the Windows test pass's
# prefix. Exits non-zero on the first failed check.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
installer="$(realpath "${1:?usage: test-installer.sh INSTALLER.exe}")"
export WINEPREFIX="${WINEPREFIX:-$root/build-windows/wine-prefix}"
export WINEDEBUG=-all
# No Mono or Gecko prompts when this run is the one that creates the prefix.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine=(wine)
command -v wine64 >/dev/null 2>&1 && ! command -v wine >/dev/null 2>&1 && wine=(wine64)

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

# A Windows folder of the prefix as a Linux path; wine prints it with a carriage return.
windows_folder() { "${wine[@]}" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }

# The value of a registry key's value ("" for the default one), or nothing when it is not there.
reg_value() {
    local key="$1" name="$2" args=(/v "$2")
    [ -z "$name" ] && args=(/ve)
    "${wine[@]}" reg query "$key" "${args[@]}" 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *\([^ ].*\) \{4\}REG_[A-Z_]* \{4\}\(.*\)$/\2/p;s/^ *\([^ ].*\) \{4\}REG_[A-Z_]*$//p' | head -n 1
}
reg_exists() { "${wine[@]}" reg query "$1" >/dev/null 2>&1; }
not_listed() { ! reg_exists "$uninstall_key"; }

# Waits up to 60 s for a condition.
wait_until() {
    for _ in $(seq 120); do "$@" && return 0; sleep 0.5; done
    return 1
}

scheme='HKCU\Software\Classes\fendrel'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Fendrel'

local_appdata="$(windows_folder LOCALAPPDATA)"
[ -n "$local_appdata" ] || fail "Wine prefix $WINEPREFIX does not answer"
install_dir_win="$local_appdata\\Programs\\Fendrel"
install_dir="$(unix_path "$install_dir_win")"
start_menu="$(unix_path "$(windows_folder APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")"
[ -n "$install_dir" ] && [ -n "$start_menu" ] || fail "cannot map the prefix's folders"

# Leaves the prefix without the program, whatever a failed run or an earlier one left in it, so
# the other tests that share the prefix never meet a half-installed scheme.
clean_prefix() {
    "${wine[@]}" reg delete "$scheme" /f >/dev/null 2>&1 || true
    "${wine[@]}" reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
    rm -rf "$install_dir"
    rm -f "$start_menu/Fendrel.lnk"
}
clean_prefix
trap 'status=$?; [ $status -ne 0 ] && clean_prefix; exit $status' EXIT

# Wine returns when the installer ends. The uninstaller copies itself away and returns at once, so
# the wait is for its last step, the entry among the installed programs going; "wineserver -w"
# would also wait for every other test that shares the prefix.
install() {
    "${wine[@]}" "$installer" /S || fail "installer /S exited with $?"
}
uninstall() {
    "${wine[@]}" "$install_dir_win\\Uninstall.exe" /S || fail "uninstaller /S exited with $?"
    wait_until not_listed || fail "the uninstaller did not finish within 60 s"
    sleep 0.5  # the process ends after its last step
}

# --- A plain installation and removal ----------------------------------------------------------
install
for f in Fendrel.exe VornUpdate.exe Uninstall.exe; do
    [ -f "$install_dir/$f" ] || fail "$f is not in $install_dir_win"
done
pass "program, updater and uninstaller in $install_dir_win"
[ -f "$start_menu/Fendrel.lnk" ] || fail "no Start-menu entry"
pass "Start-menu entry"

expected_command="\"$install_dir_win\\Fendrel.exe\" \"%1\""
got="$(reg_value "$scheme\\shell\\open\\command" "")"
[ "$got" = "$expected_command" ] || fail "scheme command is [$got], expected [$expected_command]"
[ "$(reg_value "$scheme" "")" = "URL:Fendrel Protocol" ] || fail "scheme has no URL description"
"${wine[@]}" reg query "$scheme" /v "URL Protocol" >/dev/null 2>&1 || fail "scheme lacks the URL Protocol value"
got="$(reg_value "$scheme\\DefaultIcon" "")"
[ "$got" = "\"$install_dir_win\\Fendrel.exe\",0" ] || fail "scheme icon is [$got]"
pass "fendrel:// opens $expected_command"
[ "$(reg_value "$uninstall_key" "InstallLocation")" = "$install_dir_win" ] || fail "no entry among the installed programs"
pass "listed among the installed programs"

id_text="$(cd "$install_dir" && "${wine[@]}" "$install_dir_win\\Fendrel.exe" --print-id 2>&1 | tr -d '\r')" ||
    fail "Fendrel.exe --print-id from the installed folder failed: $id_text"
[ -n "$id_text" ] || fail "Fendrel.exe --print-id printed nothing"
pass "Fendrel.exe --print-id from the installed folder: $(head -n 1 <<<"$id_text")"

# What the program's own update leaves beside it goes with it.
: >"$install_dir/VornUpdate.log"
: >"$install_dir/Fendrel.exe.old"
: >"$install_dir/FendrelNew.exe.sig"
uninstall
[ ! -e "$install_dir" ] || fail "$install_dir_win is still there: $(ls -A "$install_dir" | tr '\n' ' ')"
[ ! -e "$start_menu/Fendrel.lnk" ] || fail "the Start-menu entry is still there"
! reg_exists "$scheme" || fail "the scheme is still registered"
! reg_exists "$uninstall_key" || fail "still listed among the installed programs"
pass "uninstaller removed the folder, the Start-menu entry and the keys"

# --- The user's settings outlive the program ---------------------------------------------------
install
printf '[Info]\r\nVerLocal=321\r\n' >"$install_dir/Fendrel.ini"
uninstall
[ -f "$install_dir/Fendrel.ini" ] || fail "the uninstaller removed the user's Fendrel.ini"
[ "$(ls -A "$install_dir")" = "Fendrel.ini" ] || fail "left behind: $(ls -A "$install_dir" | tr '\n' ' ')"
! reg_exists "$scheme" || fail "the scheme is still registered"
pass "uninstaller kept the user's Fendrel.ini and nothing else"
rm -rf "$install_dir"
