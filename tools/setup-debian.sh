#!/usr/bin/env bash
# Installs what a Debian machine needs to cross-build the modules and run
# their tests under wine32. Safe to run again: it only installs what is missing.
set -euo pipefail

need_root() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: run as root (it installs Debian packages)" >&2
    exit 1
  fi
}

packages=(
  g++-mingw-w64-i686-posix
  binutils-mingw-w64-i686
  wine
  wine32:i386
  googletest
  cmake
  make
  python3
  python3-pefile
  clang
  libclang-rt-dev
  libclang-rt-14-dev
  clang-format
)
[ "${WITH_PICTURES:-0}" = 1 ] && packages+=(xvfb imagemagick x11-apps python3-pil)
# The placeholder voice bank (tools/voice-bank.sh) and its test.
[ "${WITH_VOICE:-0}" = 1 ] && packages+=(espeak-ng sox)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  need_root
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
