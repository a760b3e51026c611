#!/usr/bin/env bash
# Builds the number readers and the reader's two parsers natively with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each libFuzzer target for a bounded
# time: FUZZ_SECONDS (15 by default) per target, all in parallel.
# The corpus grows in the build tree from run to run; an input that breaks a
# rule is kept in its artifacts/ folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-${BUILD_DIR:-$root/build}/native-readers}
"$root/tools/setup-debian.sh"
cmake -S "$root/tests/reliability/native" -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ_SECONDS="${FUZZ_SECONDS:-15}" >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
status=0
ctest --output-on-failure -j 6 || status=$?
# Inputs run per target, from libFuzzer's final statistics.
awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
     /^stat::number_of_executed_units:/ { print name ": " $2 " inputs" }' \
  Testing/Temporary/LastTest.log
exit $status
