#!/usr/bin/env bash
# Checks by hand that the real browsers take what Pinbox writes for them (the
# tests only compare with the committed fixtures; they never run this):
# - Chromium started on a profile whose Bookmarks pinbox-tool wrote shows
#   them, and after it quits its Bookmarks hold the same tree, GUIDs and ids;
# - Firefox's own Restore (BookmarkJSONUtils.importFromFile with replace)
#   takes a file saved for it, and Firefox's HTML export afterwards shows
#   the same bookmarks as its export of the fixture's database.
#   ./check-write-back.sh path/to/pinbox-tool      (as root: Chromium runs with --no-sandbox)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
tool=$(realpath "$1")
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# ---- Chromium --------------------------------------------------------------
mkdir -p "$work/chromium/Default"
"$tool" export --format chromium "$here/rich.html" "$work/written.json"
cp "$work/written.json" "$work/chromium/Default/Bookmarks"
echo '{"bookmark_bar":{"show_on_all_tabs":true}}' >"$work/chromium/Default/Preferences"
Xvfb :94 -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb_pid=$!
sleep 2
DISPLAY=:94 HOME="$work/home" chromium --no-sandbox --user-data-dir="$work/chromium" \
    --no-first-run --disable-background-networking --disable-component-update --disable-sync \
    --password-store=basic --disable-gpu about:blank >"$work/chromium.log" 2>&1 &
chromium_pid=$!
sleep 12
command -v import >/dev/null && DISPLAY=:94 import -window root "$work/../chromium-write-back.png" || true
kill -TERM "$chromium_pid"
wait "$chromium_pid" || true
python3 - "$work/written.json" "$work/chromium/Default/Bookmarks" <<'PY'
import json, sys
ours, theirs = (json.load(open(p)) for p in sys.argv[1:3])
def flat(node, out):
    out.append((node.get("type"), node.get("name"), node.get("url"), node.get("guid"), node.get("id")))
    for child in node.get("children", []):
        flat(child, out)
    return out
for root in ("bookmark_bar", "other", "synced"):
    same = flat(ours["roots"][root], []) == flat(theirs["roots"][root], [])
    print(f"Chromium {root}: {'same tree, GUIDs and ids' if same else 'DIFFERENT'}")
print("Chromium checksum:", "same" if ours["checksum"] == theirs["checksum"] else "different")
PY

# ---- Firefox ---------------------------------------------------------------
"$tool" export --format firefox-json "$here/firefox-places.sqlite" "$work/restore.json"
mkdir -p "$work/firefox"
port=28393
cat >"$work/firefox/user.js" <<EOF2
user_pref("marionette.port", $port);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.aboutwelcome.enabled", false);
EOF2
HOME="$work/home" firefox-esr --headless --marionette -remote-allow-system-access --no-remote \
    --profile "$work/firefox" >"$work/firefox.log" 2>&1 &
firefox_pid=$!
python3 "$here/marionette.py" "$port" restore "$work/restore.json" "$work/restored.html"
wait "$firefox_pid" || true
# The roots' own dates are Firefox's, and it fetches no icon offline.
strip() { "$tool" dump "$1" | sed -E 's/ @(ICON|ICON_URI|LAST_MODIFIED)="[^"]*"//g; /PERSONAL_TOOLBAR_FOLDER|UNFILED_BOOKMARKS_FOLDER/s/ @ADD_DATE="[0-9]*"//'; }
if diff <(strip "$here/firefox-export.html") <(strip "$work/restored.html"); then
    echo "Firefox: its export after the restore shows the fixture's bookmarks"
fi
