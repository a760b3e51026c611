#!/usr/bin/env bash
# Renders the recording script into a placeholder voice bank: every clip's
# words spoken by espeak-ng's Spanish voice into DIR/<folder>/<stem>.wav, all
# in one format (mono, 16-bit PCM, 22050 Hz, espeak-ng's own rate), so that
# `./speak --wav` and `--check-clips` work before real recordings exist.
#
#   tools/voice-bank.sh [--letters SET] [--magnitudes N] [--module PATH] DIR
#   tools/voice-bank.sh --script FILE DIR
#
# The clips are those of `./speak --script` (with the same --letters,
# --magnitudes and --module: the extended module, build/bin/extended/
# tutorlang.dll, adds the proposed bank's new clips), or of FILE, a script in
# the form `speak --script` prints. A pause (the words ",") is 300 ms of
# silence.
# Installs what it needs, like tools/setup-debian.sh; safe to run again:
# every file is written anew. A clip whose name cannot be a file name on
# Windows is reported on standard error and not written.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  echo "usage: tools/voice-bank.sh [--letters SET] [--magnitudes N] [--module PATH | --script FILE] DIR" >&2
  exit 2
}

probe=()
script=
while [ $# -gt 1 ]; do
  case "$1" in
    --letters | --magnitudes | --module) probe+=("$1" "$2"); shift 2 ;;
    --script) script=$2; shift 2 ;;
    *) usage ;;
  esac
done
[ $# -eq 1 ] || usage
case "$1" in -*) usage ;; esac
bank=$1

WITH_VOICE=1 "$root/tools/setup-debian.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$script" ]; then
  script=$work/script.tsv
  "$root/speak" --script "${probe[@]}" >"$script"
fi

readonly rate=22050
mkdir -p "$bank"
written=0
refused=0
# Fields are split by hand: read with IFS=tab would merge empty fields.
while IFS= read -r line; do
  clip=${line%%$'\t'*}; rest=${line#*$'\t'}
  words=${rest%%$'\t'*}; rest=${rest#*$'\t'}
  file=${rest%%$'\t'*}; note=${rest#*$'\t'}
  # speak leaves the file empty for a name that cannot be a Windows file
  # name; anything else that is not folder/stem.wav is refused here too.
  if [ -z "$file" ] || [[ "$file" == /* || "$file" == *..* || "$file" != */*.wav ]] ||
      [[ "${file#*/}" == */* || "$file" == *\\* ]]; then
    echo "voice-bank: not written: $clip (${note:-no file name})" >&2
    refused=$((refused + 1))
    continue
  fi
  if [ -z "$words" ]; then
    echo "voice-bank: not written: $clip (the script has no words for it)" >&2
    refused=$((refused + 1))
    continue
  fi
  mkdir -p "$bank/${file%/*}"
  if [ "$words" = "," ]; then
    sox -D -n -r "$rate" -c 1 -b 16 -e signed-integer "$bank/$file" trim 0 0.3
    written=$((written + 1))
    continue
  fi
  # A word that runs into the next one (veinti-) is said as it stands.
  printf '%s' "${words%-}" | espeak-ng -v es --stdin -w "$work/spoken.wav"
  # One format for every clip, without the voice's leading and trailing quiet.
  sox "$work/spoken.wav" -r "$rate" -c 1 -b 16 -e signed-integer "$work/clip.wav" \
    silence 1 0.01 0.2% reverse silence 1 0.01 0.2% reverse
  if [ "$(soxi -s "$work/clip.wav")" -eq 0 ]; then
    sox "$work/spoken.wav" -r "$rate" -c 1 -b 16 -e signed-integer "$work/clip.wav"
  fi
  mv "$work/clip.wav" "$bank/$file"
  written=$((written + 1))
done < <(tail -n +2 "$script")
echo "voice-bank: $written clips in $bank ($refused not written)"
