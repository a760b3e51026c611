#!/usr/bin/env bash
# Makes a release of the checkout: builds it with the shipping toolchain
# (mingw-w64's gcc) as a release build in a folder of its own and writes
# build/release/<name>-<version>/ and its .zip (tools/release/make_bundle.py).
# The same commit gives the same bytes, wherever and whenever it is built:
# every time stamp is the commit's time (SOURCE_DATE_EPOCH), no path of the
# machine gets into a file. docs/releasing.md says what is in a bundle.
#
# usage: tools/release.sh [--allow-dirty]
#   --allow-dirty   build a tree with uncommitted changes (its version then
#                   ends in ".dirty"); refused otherwise
# RELEASE_BUILD_DIR (default build/release-build) and RELEASE_DIR (default
# build/release) choose the folders; JOBS the parallel build jobs.
# RELEASE_ISSUE_TRACKER is the address of the project's issue tracker that
# the host's README names for reporting a fault (a placeholder without it);
# being in the bundle, it has to be the same to build the same bytes again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=spanish-language-modules
allow_dirty=0
for argument in "$@"; do
  case "$argument" in
    --allow-dirty) allow_dirty=1 ;;
    *)
      echo "usage: tools/release.sh [--allow-dirty]" >&2
      exit 2
      ;;
  esac
done

cd "$root"
if ! git rev-parse --verify -q HEAD >/dev/null; then
  echo "release: $root is not a git checkout with a commit" >&2
  exit 2
fi
if [ "$allow_dirty" = 0 ] && [ -n "$(git status --porcelain)" ]; then
  echo "release: the tree has uncommitted changes (git status); commit them or pass --allow-dirty" >&2
  exit 2
fi

"$root/tools/setup-debian.sh"
build=${RELEASE_BUILD_DIR:-$root/build/release-build}
out=${RELEASE_DIR:-$root/build/release}
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
# Debian's interpreter: its zlib packs the zip the same on every machine of
# the same Debian release.
python=/usr/bin/python3

# Built from nothing each time, so that nothing of an earlier build
# (another commit's time stamp in a file not linked again) is shipped.
rm -rf "$build"
# CMake's account of each target's sources (its file API), from which the
# third-party notices tell the libraries compiled from Debian's sources.
mkdir -p "$build/.cmake/api/v1/query"
touch "$build/.cmake/api/v1/query/codemodel-v2"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i686-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DLANGMOD_RELEASE=ON \
  -DLANGMOD_SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" >/dev/null

mkdir -p "$out"
"$python" "$root/tools/release/make_bundle.py" --source "$root" --build "$build" --out "$out" \
  --name "$name" --epoch "$SOURCE_DATE_EPOCH" --commit "$(git rev-parse HEAD)" \
  --issue-tracker "${RELEASE_ISSUE_TRACKER:-}"
