#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/
# with mingw-w64's gcc (the modules that ship).
#   tools/build.sh clang   builds the same project with clang and lld instead,
#                          into build/clang (CLANG_BUILD_DIR): a check compiler.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup-debian.sh"
build=${BUILD_DIR:-$root/build}
case "${1:-gcc}" in
  gcc) toolchain=i686-w64-mingw32 ;;
  clang)
    toolchain=i686-w64-mingw32-clang
    build=${CLANG_BUILD_DIR:-$build/clang}
    ;;
  *)
    echo "usage: tools/build.sh [gcc|clang]" >&2
    exit 2
    ;;
esac
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
