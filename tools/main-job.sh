#!/usr/bin/env bash
# Builds the modules and shows what a host sees of tutorlang.dll.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/build.sh" >/dev/null
"$root/cmake/wine-run.sh" "$build/wineprefix" "$build/bin/module_info.exe" "$@"
