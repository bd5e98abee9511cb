#!/usr/bin/env bash
# Makes doc/screenshot.png, the README's picture, from the real window under
# Xvfb and openbox: doc/screenshot-bookmarks.html open, the Development folder
# shown and its first bookmark selected. Needs a release build (or the
# program given as the first argument), xvfb, openbox, xdotool and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
program="$(realpath "${1:-build/release/src/pinbox}")"
out="$PWD/doc/screenshot.png"
work="$(mktemp -d)"
display=":$((100 + RANDOM % 800))"
pids=()
finish() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap finish EXIT

# A home of its own, so that nothing of the user's settings shows or changes.
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
export XDG_RUNTIME_DIR="$work/run" LANG=C.UTF-8 LANGUAGE=en DISPLAY="$display"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cp doc/screenshot-bookmarks.html "$work/bookmarks.html"
cd "$work"

Xvfb "$display" -screen 0 1280x860x24 -nolisten tcp &
pids+=($!)
sleep 1
openbox &
pids+=($!)
sleep 1
"$program" bookmarks.html &
pids+=($!)
window=""
for _ in $(seq 50); do
    window="$(xdotool search --name 'bookmarks.html - Pinbox' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
xdotool windowsize "$window" 560 760 windowmove "$window" 20 20
sleep 1
# Open and show Development, then select its first bookmark.
xdotool mousemove 31 104 click 1
sleep 0.5
xdotool mousemove 107 104 click 1
sleep 0.5
xdotool mousemove 150 383 click 1
sleep 1
import -window root -crop 562x786+19+19 +repage "$out"
echo "$out"
