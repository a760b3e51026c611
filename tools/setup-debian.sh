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
# The reader's benchmark (tools/bench-reader.sh) measures with /usr/bin/time.
[ "${WITH_BENCH:-0}" = 1 ] && packages+=(time)
# The placeholder voice bank (tools/voice-bank.sh) and its test.
[ "${WITH_VOICE:-0}" = 1 ] && packages+=(espeak-ng sox)
# The review page's browser tests (tests/reader/browser/run.sh): Chromium
# draws the page headless with a math font; node and npm run the tests (a
# node that came with its own npm is kept: Debian's npm would replace it).
if [ "${WITH_BROWSER:-0}" = 1 ]; then
  packages+=(chromium fonts-dejavu-core fonts-dejavu-extra)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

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

# Libraries that the reader builds from Debian's source packages (the same
# code for the Windows program and, for the XML parsers, the native fuzz
# targets), each unpacked once into /usr/src as GoogleTest's sources are in
# /usr/src/googletest: expat, which reads a MathML document as a stream and
# finds its <math> elements; pugixml, which reads each of them; and
# libebur128, the EBU R128 loudness meter of the check of a voice bank.
deb_src_enabled() {
  local sources=/etc/apt/sources.list.d/langmod-sources.sources
  [ -f "$sources" ] && return 0
  # Source packages from the archive this machine already installs from:
  # the first main (not security) archive of its apt sources.
  . /etc/os-release
  local archive
  archive=$(awk '/^URIs:/ && !/security/ { print $2; exit }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  if [ -z "$archive" ] && [ -f /etc/apt/sources.list ]; then
    archive=$(awk '$1 == "deb" && !/security/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list)
  fi
  if [ -z "$archive" ]; then
    echo "setup: no Debian archive in the apt sources to take source packages from" >&2
    exit 1
  fi
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  {
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\n' "$archive" "$VERSION_CODENAME"
    [ -f "$keyring" ] && printf 'Signed-By: %s\n' "$keyring"
  } >"$sources"
  apt-get update -qq
}

# unpack_source PACKAGE FILE: the source package into /usr/src/PACKAGE,
# unless FILE (relative to it) is there already.
unpack_source() {
  local target=/usr/src/$1
  [ -f "$target/$2" ] && return 0
  need_root
  deb_src_enabled
  local unpack
  unpack=$(mktemp -d "/usr/src/$1.XXXXXX")
  (cd "$unpack" && apt-get source -qq "$1" >/dev/null 2>&1)
  rm -rf "$target"
  mv "$unpack"/"$1"-*/ "$target"
  rm -rf "$unpack"
}

unpack_source pugixml src/pugixml.cpp
# expat's source package holds the library in its expat/ folder.
unpack_source expat expat/lib/xmlparse.c
unpack_source libebur128 ebur128/ebur128.c
