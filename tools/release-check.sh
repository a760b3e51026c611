#!/usr/bin/env bash
# Checks that a release is reproducible: makes the release of the checkout's
# commit (HEAD, as committed) twice with tools/release.sh, in two clones at
# paths of different lengths, one after the other, the second with another
# time zone, umask, locale and number of build jobs, and compares the zips
# byte for byte; on a difference it names every file of the bundle that
# differs (from the two SHA256SUMS). The two build records
# (BUILD-RECORD.txt) are compared first: a release built with another
# compiler, tool or library version differs for that reason, which it names.
#
# usage: tools/release-check.sh [ZIP]
#   ZIP   a release of HEAD already made elsewhere (the test command's, of
#         its own tree): HEAD is released once more, in a clone, and
#         compared with it
# RELEASE_CHECK_DIR (default build/release-check) is emptied first; the
# clones' build folders are removed when the releases agree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${RELEASE_CHECK_DIR:-$root/build/release-check}
commit=$(git -C "$root" rev-parse HEAD)
rm -rf "$work"
mkdir -p "$work"

release_in() {
  local clone=$work/$1
  git clone -q "$root" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  # Each clone's release in its own folders.
  env -u RELEASE_BUILD_DIR -u RELEASE_DIR "$clone/tools/release.sh" >"$work/$1.log"
  tail -n 1 "$work/$1.log"
}

if [ $# -eq 1 ]; then
  first=$(realpath "$1")
  if [[ $(basename "$first") != *+g$(git -C "$root" rev-parse --short=7 HEAD).zip ]]; then
    echo "release-check: $first is not a release of HEAD as committed" >&2
    exit 2
  fi
else
  first=$(release_in one)
fi
jobs=$(nproc)
second=$(umask 077 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 JOBS=$((jobs > 2 ? jobs - 1 : 1)) \
  release_in clone-number-two)
bundle=$(basename "$first" .zip)

# The build record as the zip holds it, with Unix line ends.
record_of() {
  /usr/bin/python3 -c 'import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode().replace("\r\n", "\n"))' \
    "$1" "$bundle/BUILD-RECORD.txt"
}
first_record=$(record_of "$first")
second_record=$(record_of "$second")
if [ "$first_record" != "$second_record" ]; then
  echo "release-check: the two releases of $commit were built with different tools or libraries" \
    "(BUILD-RECORD.txt):" >&2
  diff --old-line-format="  first:  %L" --new-line-format="  second: %L" --unchanged-line-format= \
    <(echo "$first_record") <(echo "$second_record") >&2 || true
fi
if ! cmp -s "$first" "$second"; then
  echo "release-check: two releases of $commit differ:" >&2
  diff "${first%.zip}/SHA256SUMS" "${second%.zip}/SHA256SUMS" >&2 || true
  echo "  (both kept: $first, $second)" >&2
  exit 1
fi
rm -rf "$work"/*/build/release-build
echo "release-check: $bundle.zip built twice, byte for byte the same:" \
  "$(sha256sum "$first" | cut -d' ' -f1)"
