#!/usr/bin/env bash
# The placeholder voice bank on a few clips of a small letter set: the files
# exist where the audition looks for them, all in one format (as sox reads
# them), a name that cannot be a file is reported and not written, a second
# run is safe, and the audition of a formula takes the files.
#
# usage: voice_bank_test.sh REPO_ROOT BUILD_DIR
set -euo pipefail
root=$1
export BUILD_DIR=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$root/speak" --script --letters 'ab/' --magnitudes 0 >"$work/all.tsv"
# The header and five clips: a letter, a sign, a number, a word that runs
# into the next one, and a name that cannot be a Windows file name.
{
  head -n 1 "$work/all.tsv"
  grep -E '^(Bukvi\\a_b|Znaki\\st|M_MN_C\\002_p|M_MN_C\\020_b|Bukvi\\/_b)'$'\t' "$work/all.tsv"
} >"$work/few.tsv"
[ "$(wc -l <"$work/few.tsv")" -eq 6 ] || fail "expected five clips in: $(cat "$work/few.tsv")"

for run in 1 2; do
  "$root/tools/voice-bank.sh" --script "$work/few.tsv" "$work/bank" 2>"$work/err" >"$work/out" ||
    fail "run $run: $(cat "$work/err")"
  grep -q 'not written: Bukvi\\/_b' "$work/err" || fail "run $run: the unsafe name is not reported"
  grep -q '4 clips' "$work/out" || fail "run $run: $(cat "$work/out")"
done

for file in Bukvi/a_b Znaki/st M_MN_C/002_p M_MN_C/020_b; do
  wav=$work/bank/$file.wav
  [ -f "$wav" ] || fail "no $wav"
  [ "$(soxi -c "$wav")" = 1 ] || fail "$file is not mono"
  [ "$(soxi -r "$wav")" = 22050 ] || fail "$file is not 22050 Hz"
  [ "$(soxi -b "$wav")" = 16 ] || fail "$file is not 16-bit"
  [ "$(soxi -e "$wav")" = "Signed Integer PCM" ] || fail "$file is not PCM: $(soxi -e "$wav")"
  [ "$(soxi -s "$wav")" -gt 2205 ] || fail "$file lasts less than a tenth of a second"
done
[ "$(find "$work/bank" -type f | wc -l)" -eq 4 ] || fail "more files than clips: $(find "$work/bank")"

# The audition of a^2 from this bank: the three clips and one pause of 50 ms.
"$root/speak" --wav "$work/a2.wav" --clips "$work/bank" --gap 50 'a^2' >/dev/null
expected=$(($(soxi -s "$work/bank/Bukvi/a_b.wav") + 1102 + $(soxi -s "$work/bank/Znaki/st.wav") +
  $(soxi -s "$work/bank/M_MN_C/002_p.wav")))
[ "$(soxi -s "$work/a2.wav")" -eq "$expected" ] || fail "a^2: $(soxi -s "$work/a2.wav") samples, not $expected"
echo "voice bank: ok"
