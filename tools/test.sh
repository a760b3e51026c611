#!/usr/bin/env bash
# Checks the sources' format, builds everything and runs every test (the
# test programs under wine32), first against the gcc-built modules (build/),
# then the same suite built with clang against the clang-built modules
# (build/clang), then the native sanitizer build (tools/fuzz.sh,
# build/native): the module's portable core and the reader's portable layers
# for Linux i386 with the property tests, the number readers' and the
# reader's tests, and the bounded runs of the fuzz targets (the number
# readers, the reader's two parsers, whole trees). The three builds are the
# presets gcc, clang and native (CMakePresets.json). Arguments go to both
# ctest runs under wine. After the gcc suite: the release of the tree,
# unpacked and run as on Windows (tools/release-test.sh), and the commit
# released twice and compared (tools/release-check.sh; the tree's own
# release is one of the two when the tree is as committed). Between the two
# suites, the review page's tests in headless Chromium on pages the
# gcc-built reader writes (tests/reader/browser/run.sh, without its
# load-time measurement and picture); with arguments (a filter of tests)
# the browser tests are left out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
clang_build=${CLANG_BUILD_DIR:-$build/clang}
# The voice bank's test needs espeak-ng and sox.
export WITH_VOICE=1
"$root/tools/setup-debian.sh"
"$root/tools/format-check.sh"

run_suite() {
  # Create the wine prefix once, before tests start in parallel.
  "$root/cmake/wine-run.sh" "$1/wineprefix" cmd /c exit 0 >/dev/null 2>&1 || true
  (cd "$1" && ctest --output-on-failure -j "$(nproc)" "${@:2}")
}

"$root/tools/build.sh"
run_suite "$build" "$@"
echo "== the release: made, unpacked and run with run-tests.cmd, made twice and compared"
zip=$(RELEASE_BUILD_DIR="$build/release-build" RELEASE_DIR="$build/release" \
  "$root/tools/release.sh" --allow-dirty | tail -n 1)
RELEASE_TEST_DIR="$build/release-test" "$root/tools/release-test.sh" "$zip" --same-code-as "$build/bin"
# A release of the commit as committed is the first of the two to compare.
committed=()
[[ $zip == *.dirty.zip ]] || committed=("$zip")
RELEASE_CHECK_DIR="$build/release-check" "$root/tools/release-check.sh" "${committed[@]}"
if [ $# -eq 0 ]; then
  echo "== the review page in a browser"
  BUILD_DIR="$build" REVIEW_MEASURE=0 "$root/tests/reader/browser/run.sh"
fi
echo "== the same suite, built with clang"
BUILD_DIR="$build" CLANG_BUILD_DIR="$clang_build" "$root/tools/build.sh" clang
run_suite "$clang_build" "$@"
"$root/tools/fuzz.sh"
