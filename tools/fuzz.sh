#!/usr/bin/env bash
# The native sanitizer build (tools/build.sh native, the preset native:
# clang for Linux i386 under AddressSanitizer and UndefinedBehaviorSanitizer,
# build/native), run as tests, all side by side:
# - a libFuzzer target for each number reader and for each of the reader's
#   two parsers, and the tree fuzz target over the module's portable core,
#   each for FUZZ_SECONDS (15 by default);
# - the random-formula property tests and the deep formulas;
# - the number readers' golden tests, and the tests of the reader's portable
#   layers (text, syntax, module, bank, output and the command line), which
#   speak through the module linked in.
# Corpora grow in the build tree's fuzz/corpus/ from run to run; an input
# that breaks a rule is kept in fuzz/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base=${BUILD_DIR:-$root/build}
native=${NATIVE_BUILD_DIR:-$base/native}
BUILD_DIR="$base" NATIVE_BUILD_DIR="$native" "$root/tools/build.sh" native

# Inputs run per fuzz target, from libFuzzer's final statistics.
inputs() {
  awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
       /^stat::number_of_executed_units:/ { print name ": " $2 " inputs" }' \
    "$1/Testing/Temporary/LastTest.log"
}

status=0
(cd "$native" && ctest --output-on-failure -j 10) || status=$?
inputs "$native"
exit $status
