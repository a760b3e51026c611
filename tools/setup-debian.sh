#!/usr/bin/env bash
# Installs what a Debian machine needs to cross-build the modules and run
# their tests under wine32: mingw-w64 with gcc, and clang with lld 16 as the
# second compiler; the native 32-bit sanitizer builds need the i386 C and C++
# development files (gcc-multilib brings the i386 kernel headers).
# Safe to run again: it only installs what is missing.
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
  lld-16
  libc6-dev-i386
  lib32stdc++-12-dev
  gcc-multilib
  dpkg-dev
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

# The reader's XML parser is built from Debian's source package of pugixml
# (the same code for the Windows program and for the native fuzz targets),
# unpacked once into /usr/src/pugixml as GoogleTest's sources are in
# /usr/src/googletest.
pugixml_source=/usr/src/pugixml
if [ ! -f "$pugixml_source/src/pugixml.cpp" ]; then
  need_root
  sources=/etc/apt/sources.list.d/langmod-sources.sources
  if [ ! -f "$sources" ]; then
    # Debian's own archive, for source packages only.
    . /etc/os-release
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$VERSION_CODENAME" >"$sources"
    apt-get update -qq
  fi
  unpack=$(mktemp -d /usr/src/pugixml.XXXXXX)
  (cd "$unpack" && apt-get source -qq pugixml >/dev/null 2>&1)
  rm -rf "$pugixml_source"
  mv "$unpack"/pugixml-*/ "$pugixml_source"
  rm -rf "$unpack"
fi
