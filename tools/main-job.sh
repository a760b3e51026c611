#!/usr/bin/env bash
# Builds everything and speaks the typical request, x squared equals one
# half, through tutorlang.dll as the host does: the clip lists in reading
# order. Options for speak (--tree, --flat, --json) may be given.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh" >/dev/null
exec "$root/speak" "$@" 'x^2 = \frac{1}{2}'
