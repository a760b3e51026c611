#!/usr/bin/env bash
# The native sanitizer builds, each configured with clang and run as tests:
# - the number readers and the reader's two parsers (tests/reliability/native),
#   a libFuzzer target each, for FUZZ_SECONDS (15 by default), all in parallel;
# - the module's portable core for Linux i386 (tests/native), with the
#   random-formula property tests and the tree fuzz target (FUZZ_SECONDS).
# Both under AddressSanitizer and UndefinedBehaviorSanitizer, side by side.
# Corpora grow in the build trees from run to run; an input that breaks a
# rule is kept in the tree's artifacts/ folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base=${BUILD_DIR:-$root/build}
readers=${FUZZ_BUILD_DIR:-$base/native-readers}
core=${NATIVE_BUILD_DIR:-$base/native}
"$root/tools/setup-debian.sh"

configure() {
  cmake -S "$1" -B "$2" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFUZZ_SECONDS="${FUZZ_SECONDS:-15}" >/dev/null
}
configure "$root/tests/reliability/native" "$readers"
configure "$root/tests/native" "$core"
cmake --build "$readers" -j "$(nproc)"
cmake --build "$core" -j "$(nproc)"

# Inputs run per fuzz target, from libFuzzer's final statistics.
inputs() {
  awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
       /^stat::number_of_executed_units:/ { print name ": " $2 " inputs" }' \
    "$1/Testing/Temporary/LastTest.log"
}

status=0
(cd "$readers" && ctest --output-on-failure -j 6) >"$readers/ctest.out" 2>&1 &
readers_job=$!
(cd "$core" && ctest --output-on-failure -j 4) >"$core/ctest.out" 2>&1 &
core_job=$!
wait "$readers_job" || status=$?
wait "$core_job" || status=$?
cat "$readers/ctest.out" "$core/ctest.out"
inputs "$readers"
inputs "$core"
exit $status
