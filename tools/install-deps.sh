#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Fendrel need, and any further
# packages named as arguments (tools/bench.sh adds its own); only the missing ones, so a second
# run costs nothing. Run as root (or with sudo available).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libfmt-dev libsimpleini-dev
  qt6-base-dev qt6-translations-l10n fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev openssl
  python3-pyftpdlib curl
  clang libclang-rt-14-dev llvm
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
