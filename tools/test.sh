#!/usr/bin/env bash
# Checks the sources' format, builds everything and runs every test (the
# test programs under wine32), then the bounded fuzz runs of the number
# readers and of the reader's two parsers (tools/fuzz.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
# The voice bank's test needs espeak-ng and sox.
export WITH_VOICE=1
"$root/tools/setup-debian.sh"
"$root/tools/format-check.sh"
"$root/tools/build.sh"
# Create the wine prefix once, before tests start in parallel.
"$root/cmake/wine-run.sh" "$build/wineprefix" cmd /c exit 0 >/dev/null 2>&1 || true
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
"$root/tools/fuzz.sh"
