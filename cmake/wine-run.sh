#!/usr/bin/env bash
# Runs a 32-bit Windows program under wine with the build tree's own prefix.
# usage: wine-run.sh PREFIX PROGRAM [ARGS...]
set -euo pipefail
prefix=$(realpath -m "$1")  # wine wants an absolute prefix
shift
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  # Several tests may start at once on a fresh prefix: let one create it.
  exec 9>"$prefix.lock"
  flock 9
  [ -f "$prefix/system.reg" ] || wineboot -i >/dev/null 2>&1 || true
  flock -u 9
fi
exec wine "$@"
