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
  # A file written before the updates and security suites were taken is
  # written again: the XML parsers read outside input, and their security
  # fixes come through debian-security.
  grep -q '^# with updates and security' "$sources" 2>/dev/null && return 0
  # Source packages from the archives this machine already installs from,
  # every suite of them (the release, its updates and its security fixes),
  # so that apt-get source takes the newest version of each.
  local stanzas
  stanzas=$(awk '
    FNR == 1 { flush() }
    /^Types:/ { flush(); deb = ($0 ~ /(^|[ \t])deb([ \t]|$)/) }
    /^URIs:|^Suites:|^Components:|^Signed-By:/ { if (deb) field[$1] = $0 }
    /^$/ { flush() }
    END { flush() }
    function flush() {
      if (deb && ("URIs:" in field) && field["URIs:"] ~ /debian/) {
        print "Types: deb-src"
        print field["URIs:"]; print field["Suites:"]; print "Components: main"
        if ("Signed-By:" in field) print field["Signed-By:"]
        print ""
      }
      deb = 0; delete field
    }' $(ls /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -vx "$sources") /dev/null || true)
  if [ -z "$stanzas" ] && [ -f /etc/apt/sources.list ]; then
    stanzas=$(awk '$1 == "deb" && /debian/ {
        uri = ""; for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { uri = $i; suite = $(i + 1); break }
        if (uri != "") printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\n\n", uri, suite
      }' /etc/apt/sources.list)
  fi
  if [ -z "$stanzas" ]; then
    echo "setup: no Debian archive in the apt sources to take source packages from" >&2
    exit 1
  fi
  printf '# with updates and security\n%s\n' "$stanzas" >"$sources"
  apt-get update -qq
}

# unpack_source PACKAGE FILE: the source package into /usr/src/PACKAGE,
# unless FILE (relative to it) is there already, unpacked from the sources
# above (the mark file says so; an older unpacking is replaced).
unpack_source() {
  local target=/usr/src/$1
  [ -f "$target/$2" ] && [ -f "$target/.langmod-all-suites" ] && return 0
  need_root
  deb_src_enabled
  local unpack
  unpack=$(mktemp -d "/usr/src/$1.XXXXXX")
  (cd "$unpack" && apt-get source -qq "$1" >/dev/null 2>&1)
  local unpacked=("$unpack"/"$1"-*/)
  touch "${unpacked[0]}.langmod-all-suites"
  rm -rf "$target"
  mv "${unpacked[0]}" "$target"
  rm -rf "$unpack"
}

unpack_source pugixml src/pugixml.cpp
# expat's source package holds the library in its expat/ folder.
unpack_source expat expat/lib/xmlparse.c
unpack_source libebur128 ebur128/ebur128.c
