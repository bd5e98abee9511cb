#!/usr/bin/env python3
"""Talks to a Firefox started with --marionette on 127.0.0.1, for the scripts
beside the store fixtures (never for the tests):
  marionette.py PORT quit [WAIT]         a clean quit after WAIT seconds
  marionette.py PORT restore BACKUP OUT  Restore from BACKUP (replacing every
                                         bookmark), then the HTML export to OUT
                                         (needs -remote-allow-system-access)"""
import json
import socket
import sys
import time

RESTORE = """
const [backup, out, done] = arguments;
const { BookmarkJSONUtils } = ChromeUtils.importESModule("resource://gre/modules/BookmarkJSONUtils.sys.mjs");
const { BookmarkHTMLUtils } = ChromeUtils.importESModule("resource://gre/modules/BookmarkHTMLUtils.sys.mjs");
(async () => {
  try {
    await BookmarkJSONUtils.importFromFile(backup, { replace: true });
    await BookmarkHTMLUtils.exportToFile(out);
    done("restored");
  } catch (e) { done("error: " + e); }
})();
"""


class Marionette:
    def __init__(self, port):
        for _ in range(120):
            try:
                self.conn = socket.create_connection(("127.0.0.1", port), timeout=60)
                break
            except OSError:
                time.sleep(0.5)
        else:
            sys.exit("Marionette did not answer")
        self.next_id = 0
        self.receive()
        self.send("WebDriver:NewSession", {"capabilities": {}})

    def receive(self):
        length = b""
        while not length.endswith(b":"):
            length += self.conn.recv(1)
        size, data = int(length[:-1]), b""
        while len(data) < size:
            data += self.conn.recv(size - len(data))
        return json.loads(data)

    def send(self, name, params):
        self.next_id += 1
        body = json.dumps([0, self.next_id, name, params]).encode()
        self.conn.sendall(str(len(body)).encode() + b":" + body)
        return self.receive()


def main():
    port, command = int(sys.argv[1]), sys.argv[2]
    firefox = Marionette(port)
    if command == "quit":
        time.sleep(float(sys.argv[3]) if len(sys.argv) > 3 else 0)
    elif command == "restore":
        firefox.send("Marionette:SetContext", {"value": "chrome"})
        answer = firefox.send("WebDriver:ExecuteAsyncScript",
                              {"script": RESTORE, "args": sys.argv[3:5], "scriptTimeout": 60000})
        print("Firefox:", answer[3]["value"])
    firefox.send("Marionette:Quit", {})


if __name__ == "__main__":
    main()
