#!/usr/bin/env bash
# The review page's tests in a real browser: installs what they need
# (Chromium, a math font, espeak-ng and sox through tools/setup-debian.sh;
# playwright-core from the lock file, once), renders the fixture's clips
# into a placeholder voice bank, builds the pages from the template and the
# committed fixture data, runs the tests against headless Chromium, measures
# the load time of the 1,000-formula page and takes a picture of the fixture
# page. Needs no build of the reader.
#
#   tests/reader/browser/run.sh          everything
#   REVIEW_MEASURE=0 .../run.sh          the tests alone
#
# Writes into build/review-page/ (REVIEW_PAGE_DIR chooses another folder).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
work=${REVIEW_PAGE_DIR:-$root/build/review-page}

WITH_BROWSER=1 WITH_VOICE=1 "$root/tools/setup-debian.sh"

# npm ci only when the lock file changed since the last install, so later
# runs need no registry; a new install takes what npm's cache has first.
stamp=$here/node_modules/.installed-lock
if ! cmp -s "$here/package-lock.json" "$stamp"; then
  (cd "$here" && npm ci --no-audit --no-fund --prefer-offline)
  cp "$here/package-lock.json" "$stamp"
fi

mkdir -p "$work"
node "$here/make_fixture.mjs" script >"$work/script.tsv"
"$root/tools/voice-bank.sh" --script "$work/script.tsv" "$work/bank"
node "$here/make_fixture.mjs" pages "$work/bank" "$work/pages"

export REVIEW_PAGES=$work/pages
cd "$here"
node --test review.test.mjs
if [ "${REVIEW_MEASURE:-1}" != 0 ]; then
  node measure.mjs
  node picture.mjs "$work/school.png"
fi
