#!/usr/bin/env bash
# The reader at scale, run by hand (not part of the test command), measured
# by /usr/bin/time -v around the launcher, whose largest process is
# speak.exe:
#
# - books: the time and peak memory of `./speak --flat --file` on a
#   generated MathML book (BENCH_FORMULAS formulas, 100,000 by default, half
#   and twice as many, and once with the decimal mark given), each also as a
#   ratio to two floors measured in the same run: the reader on a file of
#   one formula (starting the program under a running wine server and
#   loading the module), and reading the input's bytes (cat to /dev/null);
# - glyphs: one formula of 10^4, 10^5 and 10^6 glyphs (BENCH_GLYPHS, the
#   largest) in both syntaxes: a LaTeX-like row of digits, a MathML <mn> of
#   as many digits, and a MathML row of as many one-digit <mn> elements;
#   with the peak memory above the start-up floor per glyph;
# - first: how long `./speak --flat --file BOOK | head -1` takes on a book
#   of BENCH_FIRST formulas (300,000 by default): the time to the first
#   answer, as the run ends at the write after it;
# - marks: one formula of BENCH_GLYPHS/100 and /10 terms x^2, each a part
#   that the bank's marks mark, in the views that show the marks of every
#   part (--words, --json); and a mixed number whose whole part is
#   BENCH_GLYPHS/10 and BENCH_GLYPHS digits, which the marks read back from
#   the fraction.
#
#   tools/bench-reader.sh              tools/bench-reader.sh glyphs first
#   BENCH_FORMULAS=300000 tools/bench-reader.sh books
#
# Inputs go to BENCH_DIR (default build/bench-reader), kept for later runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BUILD_DIR=${BUILD_DIR:-$root/build}
work=${BENCH_DIR:-$BUILD_DIR/bench-reader}
formulas=${BENCH_FORMULAS:-100000}
glyphs=${BENCH_GLYPHS:-1000000}
first=${BENCH_FIRST:-300000}
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(books glyphs first marks)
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
awk -v s="$floor_s" -v kb="$floor_kb" \
  'BEGIN { printf "%-40s %8.2f s %8.1f MB\n", "one formula (start-up floor)", s, kb / 1024 }'

books() {  # LABEL FILE [OPTION...]
  local cat_s s kb label=$1 file=$2
  shift 2
  read -r cat_s _ < <(measure cat "$file")
  read -r s kb < <(measure "$root/speak" --flat "$@" --file "$file")
  awk -v label="$label ($(($(stat -c %s "$file") / 1000000)) MB)" -v s="$s" -v kb="$kb" \
    -v floor="$floor_s" -v cat="$cat_s" \
    'BEGIN { printf "%-40s %8.2f %8.1f %11.1f %7.0f\n", label, s, kb / 1024, s / floor, s / (cat + 0.01) }'
}

glyph_row() {  # LABEL COUNT FILE [VIEW]
  local s kb
  read -r s kb < <(measure "$root/speak" "${4:---flat}" --file "$3")
  awk -v label="$1" -v n="$2" -v s="$s" -v kb="$kb" -v floor="$floor_kb" \
    'BEGIN { printf "%-40s %8.2f %8.1f %12.0f\n", label, s, kb / 1024, (kb - floor) * 1024 / n }'
}

for part in "${parts[@]}"; do
  case $part in
    books)
      printf '\n%-40s %8s %8s %11s %7s\n' "MathML book" "seconds" "peak MB" "x start-up" "x cat"
      books "$((formulas / 2)) MathML formulas" "$(input mathml $((formulas / 2)))"
      books "$formulas MathML formulas" "$(input mathml "$formulas")"
      # The same with the decimal mark given.
      books "$formulas, --decimal point" "$(input mathml "$formulas")" --decimal point
      books "$((formulas * 2)) MathML formulas" "$(input mathml $((formulas * 2)))"
      ;;
    glyphs)
      printf '\n%-40s %8s %8s %12s\n' "one formula of n glyphs" "seconds" "peak MB" "bytes/glyph"
      for n in $((glyphs / 100)) $((glyphs / 10)) "$glyphs"; do
        glyph_row "LaTeX-like row of $n digits" "$n" "$(input row "$n")"
        glyph_row "MathML <mn> of $n digits" "$n" "$(input mn "$n")"
        glyph_row "MathML row of $n <mn>1</mn>" "$n" "$(input tokens "$n")"
      done
      ;;
    first)
      book=$(input mathml "$first")
      read -r s _ < <(measure bash -c '"$1" --flat --file "$2" | head -1 >/dev/null' - \
        "$root/speak" "$book")
      printf '\n%-40s %8.2f s\n' "first answer of $first formulas" "$s"
      ;;
    marks)
      printf '\n%-40s %8s %8s %12s\n' "one formula of n marked parts" "seconds" "peak MB" "bytes/part"
      for n in $((glyphs / 100)) $((glyphs / 10)); do
        for view in --words --json; do
          glyph_row "$n squares, $view" "$n" "$(input squares "$n")" "$view"
        done
      done
      for n in $((glyphs / 10)) "$glyphs"; do
        glyph_row "mixed number of $n digits and 3/4" "$n" "$(input mixed "$n")"
      done
      ;;
    *)
      echo "bench-reader.sh: no part $part (books, glyphs, first, marks)" >&2
      exit 2
      ;;
  esac
done
