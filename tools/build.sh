#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/
# with mingw-w64's gcc (the modules that ship; the preset gcc).
#   tools/build.sh clang   builds the same project with clang and lld instead,
#                          into build/clang (CLANG_BUILD_DIR): a check compiler
#                          (the preset clang).
#   tools/build.sh native  builds the portable libraries for Linux i386 with
#                          clang under the sanitizers, with the property tests
#                          and the fuzz targets, into build/native
#                          (NATIVE_BUILD_DIR; the preset native; FUZZ_SECONDS
#                          sets how long each fuzz target runs as a test).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup-debian.sh"
build=${BUILD_DIR:-$root/build}
options=()
case "${1:-gcc}" in
  gcc) preset=gcc ;;
  clang)
    preset=clang
    build=${CLANG_BUILD_DIR:-$build/clang}
    ;;
  native)
    preset=native
    build=${NATIVE_BUILD_DIR:-$build/native}
    options=(-DFUZZ_SECONDS="${FUZZ_SECONDS:-15}")
    ;;
  *)
    echo "usage: tools/build.sh [gcc|clang|native]" >&2
    exit 2
    ;;
esac
cmake -S "$root" --preset "$preset" -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
