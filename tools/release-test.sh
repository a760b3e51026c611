#!/usr/bin/env bash
# Receives a release as a Windows team does: unpacks the zip into a fresh
# folder, verifies SHA256SUMS, checks the files (tools/release/check_bundle.py,
# the export and resource check of tests/pe and its check of the C headers
# against the DLLs with mingw-w64's C and C++ compilers), then runs the
# bundle's programs and its tests\run-tests.cmd under wine (cmd, no CMake),
# in a wine prefix of its own, and reads the summary line.
#
# usage: tools/release-test.sh ZIP [--same-code-as BIN]
#   --same-code-as BIN   also require each module's loaded sections to be
#                        those of BIN/<module>.dll (an ordinary build)
# RELEASE_TEST_DIR (default build/release-test) is emptied first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
python=/usr/bin/python3
usage() {
  echo "usage: tools/release-test.sh ZIP [--same-code-as BIN]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
zip=$(realpath "$1")
shift
same_code=()
case "${1:-}" in
  --same-code-as)
    [ $# -eq 2 ] || usage
    same_code=(--same-code-as "$(realpath "$2")")
    ;;
  "") ;;
  *) usage ;;
esac

work=${RELEASE_TEST_DIR:-$root/build/release-test}
rm -rf "$work"
mkdir -p "$work/unpacked"
"$python" -m zipfile -e "$zip" "$work/unpacked"
top=$(basename "$zip" .zip)
bundle=$work/unpacked/$top
# NAME-VERSION, the version semantic with the commit after "+g".
version=$(grep -oE '[0-9]+\.[0-9]+\.[0-9]+\+g[0-9a-f]+(\.dirty)?$' <<<"$top" || true)
if [ ! -d "$bundle" ] || [ -z "$version" ]; then
  echo "release-test: $zip does not hold a folder NAME-VERSION named as the zip" >&2
  exit 1
fi

(cd "$bundle" && sha256sum --check --quiet SHA256SUMS)
commit=${version#*+g}
commit=${commit%.dirty}
epoch=$(git -C "$root" log -1 --format=%ct "$commit")
"$python" "$root/tools/release/check_bundle.py" "$bundle" --epoch "$epoch" "${same_code[@]}"
"$python" "$root/tests/pe/check_pe_headers.py" "$bundle/tutorlang.dll" "$bundle/booklang.dll" \
  "$bundle/extended/tutorlang.dll"
for module in tutorlang booklang; do
  "$python" "$root/tests/pe/check_header.py" "$bundle/include/$module.h" "$bundle/$module.dll"
done

# A Windows machine of its own: a fresh prefix.
prefix=$work/wineprefix
run() { (cd "$bundle" && "$root/cmake/wine-run.sh" "$prefix" "$@"); }

# The programs that print the release they belong to.
for program in module_info speak; do
  printed=$(run "$program.exe" --version | tr -d '\r')
  if [ "$printed" != "$program $version" ]; then
    echo "release-test: $program --version printed '$printed', not '$program $version'" >&2
    exit 1
  fi
done

status=0
run cmd /c 'tests\run-tests.cmd' >"$work/run-tests.log" 2>&1 || status=$?
tr -d '\r' <"$work/run-tests.log" >"$work/run-tests.txt"
programs=$(grep -c '^echo \[' "$bundle/tests/run-tests.cmd")
summaries=$(grep -cE '^[0-9]+ passed, [0-9]+ failed$' "$work/run-tests.txt" || true)
last=$(tail -n 1 "$work/run-tests.txt")
if [ "$status" -ne 0 ] || [ "$summaries" -ne 1 ] || [ "$last" != "$programs passed, 0 failed" ]; then
  grep -E '^(FAILED|cannot)' "$work/run-tests.txt" >&2 || true
  echo "release-test: run-tests.cmd ended with status $status and '$last'," \
    "expected '$programs passed, 0 failed' (whole output: $work/run-tests.txt)" >&2
  exit 1
fi
echo "release-test: $top unpacked, checked and run: $last"
