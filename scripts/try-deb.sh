#!/usr/bin/env bash
# Tries the Debian package as a new user would get it, in a fresh Debian 12
# root: dpkg -i, the dependencies it names fetched by apt, pinbox --version,
# an export with pinbox-tool, and a start of the window on Xvfb with a
# bookmark file; the window is looked for and a screenshot is left in the
# root as /tmp/pinbox-window.png. Needs root. Make the root first with
#   debootstrap --variant=minbase bookworm ROOT MIRROR
# (MIRROR as in /etc/apt/sources.list), then
#   scripts/try-deb.sh ROOT build/deb/package/pinbox_*.deb
set -euo pipefail
root=$(realpath "$1")
package=$(realpath "$2")
cd "$(dirname "$0")/.."

cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$package" "$root/tmp/pinbox.deb"
cp tests/data/firefox-style.html "$root/tmp/bookmarks.html"
mounted=""
if ! mountpoint -q "$root/proc"; then
    mount -t proc proc "$root/proc"
    mounted=yes
fi
trap '[ -z "$mounted" ] || umount "$root/proc"' EXIT

chroot "$root" /bin/bash -euo pipefail -c '
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# dpkg alone stops at the missing dependencies; apt then fetches them.
dpkg -i /tmp/pinbox.deb || apt-get -f install -y -qq >/dev/null
dpkg -s pinbox | grep -q "^Status: install ok installed"
pinbox --version
pinbox-tool export --format xbel /tmp/bookmarks.html /tmp/bookmarks.xbel
grep -q "<bookmark href=" /tmp/bookmarks.xbel

# The window, on an X server of its own; only the tools to look at it are
# added, after the package and its dependencies.
apt-get install -y -qq --no-install-recommends xvfb x11-utils x11-apps netpbm >/dev/null
export XDG_RUNTIME_DIR=/tmp/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
Xvfb :7 -screen 0 1024x768x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
xvfb=$!
export DISPLAY=:7
sleep 2
cd /tmp
pinbox /tmp/bookmarks.html >/tmp/pinbox.log 2>&1 &
pinbox=$!
sleep 4
status=0
xwininfo -root -tree | grep "\"bookmarks.html - Pinbox\"" || status=1
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >/tmp/pinbox-window.png
kill "$pinbox" "$xvfb"
wait "$pinbox" "$xvfb" 2>/dev/null || true
exit $status
'
echo "The package installs and runs in $root; screenshot: $root/tmp/pinbox-window.png"
