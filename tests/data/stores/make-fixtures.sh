#!/usr/bin/env bash
# Makes the browser-store fixtures beside this script from the real browsers:
# Debian's firefox-esr and chromium each import rich.html into a fresh
# profile, and their stores (and Firefox's own HTML export) are copied here,
# made small. The tests only read what this leaves; they never run it.
#   sudo ./make-fixtures.sh        (root: it installs the browsers when missing
#                                   and bind-mounts Chromium's first-run file)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

need=()
for package in firefox-esr chromium xvfb xdotool sqlite3 python3; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        need+=("$package")
done
if [ ${#need[@]} -gt 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}"
fi

# A copy of a live database, checkpointed and vacuumed into small pages so
# that the fixture holds only what it needs; the schema stays as it is.
copy_database() {
    rm -f "$2"
    sqlite3 "$1" "VACUUM INTO '$2'"
    sqlite3 "$2" "PRAGMA journal_mode=DELETE; PRAGMA page_size=1024; VACUUM;" >/dev/null
}

# ---- Firefox ---------------------------------------------------------------
firefox_profile=$work/firefox/default-release
mkdir -p "$firefox_profile"
cp "$here/rich.html" "$work/firefox-bookmarks.html"
port=28291
cat >"$firefox_profile/user.js" <<EOF
user_pref("browser.places.importBookmarksHTML", true);
user_pref("browser.bookmarks.file", "$work/firefox-bookmarks.html");
user_pref("browser.bookmarks.autoExportHTML", true);
user_pref("marionette.port", $port);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
EOF
HOME=$work/home firefox-esr --headless --marionette --no-remote --profile "$firefox_profile" \
    >"$work/firefox.log" 2>&1 &
firefox_pid=$!

# Quits Firefox cleanly over Marionette once the import has had time: a
# clean quit writes the HTML export and checkpoints the databases.
python3 "$here/marionette.py" "$port" quit 10
wait "$firefox_pid" || true

grep -q "Deep" "$work/firefox-bookmarks.html" || { echo "Firefox wrote no export" >&2; exit 1; }
copy_database "$firefox_profile/places.sqlite" "$here/firefox-places.sqlite"
copy_database "$firefox_profile/favicons.sqlite" "$here/firefox-favicons.sqlite"
cp "$work/firefox-bookmarks.html" "$here/firefox-export.html"

# ---- Chromium --------------------------------------------------------------
chromium_data=$work/chromium
mkdir -p "$chromium_data"
python3 - /etc/chromium/master_preferences "$here/rich.html" "$work/master_preferences" <<'EOF'
import json, sys
prefs = json.load(open(sys.argv[1]))
prefs.setdefault("distribution", {})["import_bookmarks_from_file"] = sys.argv[2]
json.dump(prefs, open(sys.argv[3], "w"))
EOF
display=:93
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb_pid=$!
sleep 2
# A private copy of the first-run file, seen by this Chromium alone.
unshare -m bash -c '
    mount --bind "$1" /etc/chromium/master_preferences
    DISPLAY="$2" HOME="$3" chromium --no-sandbox --user-data-dir="$4" --password-store=basic \
        --disable-gpu about:blank >"$5" 2>&1 &
    pid=$!
    sleep 20
    kill -TERM "$pid"
    wait "$pid" || true
' _ "$work/master_preferences" "$display" "$work/home" "$chromium_data" "$work/chromium.log"

[ -f "$chromium_data/Default/Bookmarks" ] || { echo "Chromium wrote no Bookmarks" >&2; exit 1; }
cp "$chromium_data/Default/Bookmarks" "$here/chromium-Bookmarks"
cp "$chromium_data/Local State" "$here/chromium-Local-State"

# Chromium's own HTML export: its bookmark manager's export, asked for over
# the DevTools pipe, opens the Save dialog, which gets the file's name
# typed and its Save button clicked.
DISPLAY="$display" HOME="$work/home" python3 - "$chromium_data" "$work/chromium-export.html" <<'EOF'
import json, os, subprocess, sys, time

data, out = sys.argv[1], sys.argv[2]
to_browser, from_us = os.pipe()
from_browser, to_us = os.pipe()

def pipes():
    os.dup2(to_browser, 3)
    os.dup2(to_us, 4)

browser = subprocess.Popen(
    ["chromium", "--no-sandbox", "--no-first-run", "--user-data-dir=" + data,
     "--password-store=basic", "--disable-gpu", "--remote-debugging-pipe", "about:blank"],
    pass_fds=(3, 4), preexec_fn=pipes, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.close(to_browser)
os.close(to_us)
pending = b""
last_id = 0

def call(method, params=None, session=None):
    global last_id, pending
    last_id += 1
    message = {"id": last_id, "method": method, "params": params or {}}
    if session:
        message["sessionId"] = session
    os.write(from_us, json.dumps(message).encode() + b"\0")
    while True:
        while b"\0" in pending:
            reply, pending = pending.split(b"\0", 1)
            reply = json.loads(reply)
            if reply.get("id") == last_id:
                return reply.get("result", {})
        pending += os.read(from_browser, 65536)

target = call("Target.createTarget", {"url": "chrome://bookmarks/"})["targetId"]
session = call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
time.sleep(3)
call("Runtime.evaluate", {"expression": "chrome.bookmarkManagerPrivate.export(); 0",
                          "userGesture": True}, session)
for _ in range(40):
    found = subprocess.run(["xdotool", "search", "--name", "Save File"],
                           capture_output=True, text=True).stdout.split()
    if found:
        break
    time.sleep(0.25)
else:
    sys.exit("Chromium showed no Save dialog")
dialog = found[0]
subprocess.run(["xdotool", "windowfocus", "--sync", dialog])
time.sleep(0.5)
subprocess.run(["xdotool", "key", "ctrl+a"])
subprocess.run(["xdotool", "type", "--delay", "30", out])
time.sleep(1)
geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", dialog],
                          capture_output=True, text=True).stdout
size = dict(line.split("=") for line in geometry.split())
# The Save button sits in the dialog's bottom right corner.
subprocess.run(["xdotool", "mousemove", "--window", dialog, str(int(size["WIDTH"]) - 50),
                str(int(size["HEIGHT"]) - 24), "click", "1"])
for _ in range(40):
    if os.path.exists(out) and os.path.getsize(out) > 0:
        break
    time.sleep(0.25)
time.sleep(1)
os.write(from_us, json.dumps({"id": 0, "method": "Browser.close"}).encode() + b"\0")
browser.wait(timeout=30)
EOF
[ -s "$work/chromium-export.html" ] || { echo "Chromium wrote no export" >&2; exit 1; }
cp "$work/chromium-export.html" "$here/chromium-export.html"
echo "Fixtures written to $here"
