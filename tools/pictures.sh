#!/usr/bin/env bash
# Pictures of both modules' resources, for people to look at (nothing here is
# a test). Writes into $PICTURES_DIR (default build/pictures/):
#   <module>-<id>.png, <module>-<id>-1x.png   every toolbar bitmap, enlarged
#                                             with its cell grid, and at 1:1
#   <module>-window.png                       a real window with the menu bar,
#                                             the toolbars and dialog 157
#   <module>-menu-<path>.png                  the same with one popup open
#   review-page.png                           the review page of the school
#                                             formulas in headless Chromium
#                                             (docs/speak.md shows it, as
#                                             docs/review-page.png)
#   compare-page.png                          the same formulas read through
#                                             both modules side by side
#                                             (docs/review-page.md shows it,
#                                             as docs/compare-page.png)
# The windows run under wine on a virtual X display (Xvfb) and are captured
# with ImageMagick's import.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
out=${PICTURES_DIR:-$build/pictures}

WITH_PICTURES=1 "$root/tools/setup-debian.sh"
BUILD_DIR=$build "$root/tools/build.sh"
mkdir -p "$out"

# Debian's python3-pil and python3-pefile belong to the system interpreter.
/usr/bin/python3 "$root/tools/bitmaps/render_png.py" "$out" \
  "$build/bin/tutorlang.dll" "$build/bin/booklang.dll"

# A prefix of its own: wine draws the window frames itself (there is no
# window manager on the virtual display), which the tests' prefix need not.
prefix=$build/wineprefix-pictures
wine_run() { "$root/cmake/wine-run.sh" "$prefix" "$@" </dev/null; }

# The prefix is set up before the display exists, so that nothing of its
# first start ends up on the pictures; crash dialogs stay off the screen.
wine_run cmd /c exit 0 >/dev/null 2>&1 || true
for value in Decorated Managed; do
  wine_run reg add 'HKCU\Software\Wine\X11 Driver' /v "$value" /d N /f >/dev/null 2>&1
done
wine_run reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  >/dev/null 2>&1

display=90
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
export DISPLAY=":$display"
sleep 1

viewer=$build/bin/resource_viewer.exe

# shoot NAME VIEWER-ARGS...: starts the viewer, waits until it says "ready",
# captures the screen and trims the empty background.
shoot() {
  local name=$1
  shift
  local log
  log=$(mktemp)
  wine_run "$viewer" "$@" >"$log" 2>&1 &
  local pid=$!
  local tries=0
  until grep -q ready "$log" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 60 ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "pictures: the viewer did not come up for $name" >&2
      kill "$pid" 2>/dev/null || true
      rm -f "$log"
      return 0
    fi
    sleep 0.5
  done
  import -display "$DISPLAY" -window root "$out/$name.png"
  convert "$out/$name.png" -trim +repage "$out/$name.png"
  echo "$out/$name.png"
  wait "$pid" || true
  rm -f "$log"
}

for module in tutorlang booklang; do
  dll=$build/bin/$module.dll
  shoot "$module-window" "$dll" --seconds 1
  mapfile -t popups < <(wine_run "$viewer" "$dll" --list-popups | tr -d '\r')
  for line in "${popups[@]}"; do
    path=${line%% *}
    shoot "$module-menu-$path" "$dll" --popup "$path" --seconds 1
  done
done

# The review page that speak --html writes, drawn by the browser tests' own
# pages and picture (tests/reader/browser/run.sh).
BUILD_DIR=$build "$root/tests/reader/browser/run.sh" --picture "$out/review-page.png"
BUILD_DIR=$build "$root/tests/reader/browser/run.sh" --picture "$out/compare-page.png" compare.html 2050
