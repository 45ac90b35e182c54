#!/usr/bin/env bash
# Installs Fendrel for the user who runs it (into PREFIX, default ~/.local) with its desktop entry,
# and makes it the handler of fendrel:// links, so that a browser starts it for the web
# platform's links:
#
#   bash tools/install-link-handler.sh [PREFIX]
#
# Installs what is missing first, the desktop tools among it (xdg-utils for xdg-mime,
# desktop-file-utils for update-desktop-database), and builds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
prefix="${1:-$HOME/.local}"
"$root/tools/install-deps.sh" xdg-utils desktop-file-utils
"$root/tools/build.sh"
cmake --install "${FENDREL_BUILD_DIR:-$root/build}" --prefix "$prefix"
xdg-mime default fendrel.desktop x-scheme-handler/fendrel
update-desktop-database "$prefix/share/applications"
echo "install-link-handler: fendrel:// links start $prefix/bin/fendrel" \
    "(handler: $(xdg-mime query default x-scheme-handler/fendrel))"
