#!/usr/bin/env bash
# The Windows pass: cross-builds the programs and the test suite (all but the Qt window) with
# mingw-w64 into build-windows/ (or $FENDREL_WINDOWS_BUILD_DIR), runs the tests under Wine in a
# prefix of the build folder whose ANSI code page is 936, as on the users' workstations, and
# then the headless tour with Fendrel.exe against the seeded demo servers (GBK names on disk).
# Extra arguments go to cmake. Prints how long the pass took. FENDREL_WINE_ONLY=<regex> runs just
# the tests whose names match, and no tour: for working on a few tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FENDREL_WINDOWS_BUILD_DIR:-$root/build-windows}"
started=$SECONDS
"$root/tools/install-deps.sh" mingw-w64 wine64 wine nsis googletest locales xvfb fonts-wqy-microhei

echo "== Windows build"
FENDREL_WINDOWS_BUILD_DIR="$build" "$root/tools/build-windows.sh" -DFENDREL_WERROR=ON "$@"

# Wine runs in a Chinese locale with GBK as its character set, built into the build folder (no
# root needed): Wine then has the ANSI code page 936 of the users' workstations, and reads the
# GBK names that the test FTP server keeps on disk as the Chinese names they are, as a Chinese
# Windows reads the company's servers.
locales="$build/locale"
if [ ! -d "$locales/zh_CN.GBK" ]; then
    mkdir -p "$locales"
    # localedef warns about the GBK character map and says so in its exit status.
    localedef -i zh_CN -f GBK "$locales/zh_CN.GBK" >/dev/null 2>&1 || true
    [ -d "$locales/zh_CN.GBK" ] || { echo "test-windows: localedef could not build zh_CN.GBK" >&2; exit 1; }
fi
# One prefix for the pass, inside the build folder. No Mono or Gecko: nothing here needs them,
# and their installers would ask. The registry says 936 too, for programs that read it there.
export LOCPATH="$locales" LC_ALL=zh_CN.GBK
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_ready="$WINEPREFIX/.fendrel-code-page-936"
if [ ! -f "$wine_ready" ]; then
    echo "== Wine prefix with code page 936"
    wineboot --init >/dev/null 2>&1
    for value in ACP OEMCP; do
        wine reg add 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v "$value" /t REG_SZ /d 936 /f >/dev/null
    done
    wineserver -w
    touch "$wine_ready"
fi
# The native window's tests draw on a virtual screen. It is started before the Wine server, so
# that every Wine process of the pass, and the desktop process the first window starts, uses it.
display_file="$build/xvfb-display"
rm -f "$display_file"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "test-windows: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$display_file")"
window_ready="$WINEPREFIX/.fendrel-window-look"
if [ ! -f "$window_ready" ]; then
    # Wine has no SimSun, the dialog font of the users' workstations; a CJK font of the
    # distribution stands in for it, so the window's Chinese text is readable in its picture.
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v SimSun /t REG_SZ /d 'WenQuanYi Micro Hei' /f >/dev/null
    # No window manager runs on the virtual screen; Wine draws the frames and captions itself.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
    wineserver -w
    touch "$window_ready"
fi
# A server that stays up spares each of the many short test processes the start of a new one.
wineserver -p
# Wine's own services (device drivers, the desktop) start with the first program of a server.
# Started here, outside ctest: started by a test's discovery they would keep its output pipe
# open, and ctest would wait for that pipe until its time-out.
wine cmd /c exit >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT

echo "== test suite under Wine"
# What the tests' temporary folders keep that a Windows program cannot remove: names with '<'
# or ':' that the Linux FTP server made for them.
leftovers() { rm -rf "$WINEPREFIX"/drive_c/users/*/Temp/fendrel-test-*; }
if [ -n "${FENDREL_WINE_ONLY:-}" ]; then
    status=0
    (cd "$build" && ctest --output-on-failure --timeout 600 -j 2 -R "$FENDREL_WINE_ONLY") || status=$?
    leftovers
    exit $status
fi
(cd "$build" && ctest --output-on-failure --timeout 600 -j 2) || { leftovers; exit 1; }
leftovers

echo "== headless tour with Fendrel.exe under Wine"
wrapper="$build/fendrel-under-wine"
printf '#!/usr/bin/env bash\nexec wine "%s" "$@"\n' "$build/src/Fendrel.exe" >"$wrapper"
chmod +x "$wrapper"
# The tour's own output in UTF-8, as the program's: the locale above is GBK for Wine's sake.
PYTHONIOENCODING=utf-8 FENDREL_DEMO_ROOT="$build/tour" FENDREL_DEMO_PORTS="0 0" bash "$root/tools/demo/demo.sh" "$wrapper" --tour

echo "== Windows pass took $((SECONDS - started)) s"
