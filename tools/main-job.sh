#!/usr/bin/env bash
# Builds everything and speaks the typical request, x squared equals one
# half, through tutorlang.dll as the host does: the clip lists in reading
# order. Options for speak (--tree, --flat, --json) may be given.
#
# The build says that it runs and shows its progress on standard error (the
# first one takes a while); standard output holds only the reading.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
echo "main-job: building into ${BUILD_DIR:-$root/build} (tools/build.sh; the first build takes a while)" >&2
# The build's own lines, but for the targets that are already up to date.
set +e
"$root/tools/build.sh" 2>&1 |
  grep --line-buffered -v -e '\] Built target ' -e '^Consolidate compiler generated dependencies' >&2
built=${PIPESTATUS[0]}
set -e
if [ "$built" -ne 0 ]; then
  echo "main-job: the build failed (status $built)" >&2
  exit 3
fi
exec "$root/speak" "$@" 'x^2 = \frac{1}{2}'
