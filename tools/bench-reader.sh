#!/usr/bin/env bash
# The reader at scale, run by hand (not part of the test command): the time
# and peak memory of `./speak --flat --file` on a generated MathML book
# (BENCH_FORMULAS formulas, 100,000 by default, half and twice as many, and
# once with the decimal mark given, which spares the survey) and on
# one row of BENCH_GLYPHS digits (10^6 by default, and a tenth of that),
# measured by /usr/bin/time -v around the launcher, whose largest process
# is speak.exe. Each figure is also given as a ratio to two floors measured
# in the same run: the reader on a file of one formula (starting the
# program under a running wine server and loading the module), and reading
# the input's bytes (cat to /dev/null).
#
#   tools/bench-reader.sh              BENCH_FORMULAS=300000 tools/bench-reader.sh
#
# Inputs go to BENCH_DIR (default build/bench-reader), kept for later runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BUILD_DIR=${BUILD_DIR:-$root/build}
work=${BENCH_DIR:-$BUILD_DIR/bench-reader}
formulas=${BENCH_FORMULAS:-100000}
glyphs=${BENCH_GLYPHS:-1000000}
# /usr/bin/time (Debian's time package) measures the runs.
WITH_BENCH=1 "$root/tools/setup-debian.sh"
"$root/tools/build.sh" >/dev/null
mkdir -p "$work"

input() {  # KIND COUNT: the file's path, made once
  local file=$work/$1-$2.txt
  [ -f "$file" ] || /usr/bin/python3 "$root/tools/bench_reader_input.py" "$1" "$2" "$file"
  echo "$file"
}

# seconds and kilobytes of one run: "S KB"
measure() {
  local log=$work/time.log
  /usr/bin/time -v "$@" >/dev/null 2>"$log" || true
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0
                                          for (i = 1; i <= n; i++) s = s * 60 + t[i] }
              /Maximum resident set size/ { kb = $2 }
              END { printf "%.2f %d\n", s, kb }' "$log"
}

floor_file=$(input mathml 1)
# Once to start wine's server (the launcher keeps it running), then measured.
measure "$root/speak" --flat --file "$floor_file" >/dev/null
read -r floor_s floor_kb < <(measure "$root/speak" --flat --file "$floor_file")
printf '%-36s %8s %8s %11s %7s\n' "input" "seconds" "peak MB" "x start-up" "x cat"
awk -v s="$floor_s" -v kb="$floor_kb" 'BEGIN { printf "%-36s %8.2f %8.1f\n", "one formula (start-up floor)", s, kb / 1024 }'

run() {  # LABEL FILE [OPTION...]
  local cat_s s kb label=$1 file=$2
  shift 2
  read -r cat_s _ < <(measure cat "$file")
  read -r s kb < <(measure "$root/speak" --flat "$@" --file "$file")
  awk -v label="$label ($(($(stat -c %s "$file") / 1000000)) MB)" -v s="$s" -v kb="$kb" \
    -v floor="$floor_s" -v cat="$cat_s" \
    'BEGIN { printf "%-36s %8.2f %8.1f %11.1f %7.0f\n", label, s, kb / 1024, s / floor, s / (cat + 0.01) }'
}

run "$((formulas / 2)) MathML formulas" "$(input mathml $((formulas / 2)))"
run "$formulas MathML formulas" "$(input mathml "$formulas")"
# The same without the survey of the decimal mark, which a guess needs.
run "$formulas, --decimal point" "$(input mathml "$formulas")" --decimal point
run "$((formulas * 2)) MathML formulas" "$(input mathml $((formulas * 2)))"
run "a row of $((glyphs / 10)) digits" "$(input row $((glyphs / 10)))"
run "a row of $glyphs digits" "$(input row "$glyphs")"
