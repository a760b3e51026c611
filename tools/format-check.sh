#!/usr/bin/env bash
# Checks that every C++ source of the tree follows .clang-format, without
# changing anything; names each file that does not. `clang-format -i FILE`
# fixes one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
git ls-files -co --exclude-standard -z -- '*.cpp' '*.h' |
  xargs -0 -r clang-format --dry-run -Werror
