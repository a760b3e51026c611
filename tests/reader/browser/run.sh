#!/usr/bin/env bash
# The review page's tests in a real browser, on pages the reader writes:
# installs what they need (Chromium, a math font, espeak-ng and sox through
# tools/setup-debian.sh; playwright-core from the lock file, once), renders
# the placeholder voice bank, writes the pages with speak --html (pages.mjs),
# runs the tests against headless Chromium, measures the load and filter
# times of pages of 1,000 and 10,000 formulas (measure.mjs, which writes
# them) and takes a picture of the school page. Uses the
# reader's build (BUILD_DIR, default build/; ./speak builds it if missing).
#
#   tests/reader/browser/run.sh                 everything
#   REVIEW_MEASURE=0 .../run.sh                 the tests alone
#   tests/reader/browser/run.sh --picture FILE [PAGE [HEIGHT]]
#                                               the pages and the picture of
#                                               PAGE (school.html), its top
#                                               HEIGHT pixels (1500), alone
#                                               (tools/pictures.sh)
#
# Writes into BUILD_DIR/review-page/ (REVIEW_PAGE_DIR chooses another).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
export BUILD_DIR=${BUILD_DIR:-$root/build}
work=${REVIEW_PAGE_DIR:-$BUILD_DIR/review-page}
picture=
picture_page=school.html
picture_height=1500
case "${1:-}" in
  "") ;;
  --picture)
    picture=$(realpath -m "${2:?usage: run.sh [--picture FILE [PAGE [HEIGHT]]]}")
    picture_page=${3:-$picture_page}
    picture_height=${4:-$picture_height}
    ;;
  *)
    echo "usage: tests/reader/browser/run.sh [--picture FILE [PAGE [HEIGHT]]]" >&2
    exit 2
    ;;
esac

WITH_BROWSER=1 WITH_VOICE=1 "$root/tools/setup-debian.sh"

# npm ci only when the lock file changed since the last install, so later
# runs need no registry; a new install takes what npm's cache has first.
stamp=$here/node_modules/.installed-lock
if ! cmp -s "$here/package-lock.json" "$stamp"; then
  (cd "$here" && npm ci --no-audit --no-fund --prefer-offline)
  cp "$here/package-lock.json" "$stamp"
fi

mkdir -p "$work"
"$root/tools/voice-bank.sh" "$work/bank"
"$root/tools/voice-bank.sh" --module "$BUILD_DIR/bin/extended/tutorlang.dll" "$work/extended-bank"
node "$here/pages.mjs" "$work/bank" "$work/extended-bank" "$work/pages"

export REVIEW_PAGES=$work/pages REVIEW_BANK=$work/bank
cd "$here"
if [ -n "$picture" ]; then
  node picture.mjs "$picture" "$picture_height" "$picture_page"
  exit 0
fi
node --test review.test.mjs compare.test.mjs
if [ "${REVIEW_MEASURE:-1}" != 0 ]; then
  node measure.mjs
  node picture.mjs "$work/school.png"
fi
