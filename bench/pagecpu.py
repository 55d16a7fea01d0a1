#!/usr/bin/python3
"""The CPU that velmora.html takes at its defaults in headless Chromium,
beside that of a trivial page with a full-window canvas, in the same run.

    pagecpu.py PAGEFOLDER [SECONDS] [WIDTHxHEIGHT] [ROUNDS]

Serves PAGEFOLDER (build/web) on 127.0.0.1 and opens, one after the other,
the trivial page and velmora.html, each in a fresh headless Chromium window
of the size given (1920x1080); lets each run for 5 s and then reads the CPU
time of the browser's processes from /proc over SECONDS (30): the renderer,
which runs the page, and all of them together. That is one round; ROUNDS
(1) of them run in turn, and the median of the rounds' ratios of the
page's renderer to the trivial page's is the figure: on a shared, noisy
machine only pairs measured side by side compare. The trivial page is a canvas
of the window's size in device pixels on which every animation frame
changes one pixel, so that the browser shows a new frame of it each time:
what any page that animates a full-window canvas costs at the least.
VELMORA_QUERY, when set, is added to velmora.html's address (?speed=1, say).
"""
import functools
import http.server
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

TICKS = os.sysconf("SC_CLK_TCK")


def group_processes(pgid):
    """pid -> (command line, CPU seconds) of every process in the group."""
    found = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            if int(fields[2]) != pgid:
                continue
            with open("/proc/%s/cmdline" % name, "rb") as cmdline:
                command = cmdline.read().replace(b"\0", b" ").decode("utf-8", "replace")
        except OSError:
            continue
        found[int(name)] = (command, (int(fields[11]) + int(fields[12])) / TICKS)
    return found


TRIVIALPAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>A full-window canvas</title>
<style>html, body { margin: 0; height: 100%; overflow: hidden; } canvas { display: block; width: 100%; height: 100%; }</style>
</head><body><canvas id="c"></canvas><script>
const c = document.getElementById("c");
const ratio = window.devicePixelRatio || 1;
c.width = Math.round(innerWidth * ratio);
c.height = Math.round(innerHeight * ratio);
const g = c.getContext("2d", { alpha: false });
g.fillStyle = "#fff";
g.fillRect(0, 0, c.width, c.height);
let n = 0;
function frame() {
  g.fillStyle = n % 2 ? "#000" : "#fff";
  g.fillRect(n % c.width, 0, 1, 1);
  n++;
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script></body></html>
"""


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def measure(url, seconds, width, height):
    """(kind, CPU share of a core) for each process of a browser showing url, and the total."""
    with tempfile.TemporaryDirectory() as profile:
        browser = subprocess.Popen(
            ["chromium-headless-shell", "--no-sandbox", "--disable-gpu", "--user-data-dir=" + profile,
             "--window-size=%s,%s" % (width, height), "--remote-debugging-port=0", url],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            time.sleep(5)
            before = group_processes(browser.pid)
            time.sleep(seconds)
            after = group_processes(browser.pid)
        finally:
            os.killpg(browser.pid, signal.SIGKILL)
            browser.wait()
    rows = []
    total = 0.0
    for pid, (command, cpu) in sorted(after.items()):
        used = cpu - before.get(pid, (command, 0.0))[1]
        total += used
        kind = "renderer" if "--type=renderer" in command else (
            command.split("--type=")[1].split()[0] if "--type=" in command else "browser")
        rows.append((kind, 100.0 * used / seconds))
    return rows, 100.0 * total / seconds


def main(argv):
    folder = os.path.abspath(argv[1])
    seconds = float(argv[2]) if len(argv) > 2 else 30.0
    width, height = (argv[3] if len(argv) > 3 else "1920x1080").split("x")
    rounds = int(argv[4]) if len(argv) > 4 else 1
    with tempfile.TemporaryDirectory() as trivialfolder:
        with open(os.path.join(trivialfolder, "canvas.html"), "w") as page:
            page.write(TRIVIALPAGE)
        servers = []
        for served in (folder, trivialfolder):
            server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=served))
            threading.Thread(target=server.serve_forever, daemon=True).start()
            servers.append(server)
        pages = [
            ("a full-window canvas", "http://127.0.0.1:%d/canvas.html" % servers[1].server_address[1]),
            ("velmora.html", "http://127.0.0.1:%d/velmora.html%s" % (servers[0].server_address[1],
                                                                    os.environ.get("VELMORA_QUERY", ""))),
        ]
        ratios = []
        for round in range(1, rounds + 1):
            totals = []
            for name, url in pages:
                rows, total = measure(url, seconds, width, height)
                print("round %d, %s:" % (round, name))
                for kind, share in rows:
                    print("  %-10s %6.2f %% of a core" % (kind, share))
                print("  all        %6.2f %% of a core, over %.0f s at %sx%s" % (total, seconds, width, height))
                totals.append((name, total, next((share for kind, share in rows if kind == "renderer"), 0.0)))
            (_, trivialall, trivialrenderer), (_, pageall, pagerenderer) = totals
            print("round %d: velmora.html beside the full-window canvas: renderer %.2f %% against %.2f %%, "
                  "all %.2f %% against %.2f %%" % (round, pagerenderer, trivialrenderer, pageall, trivialall))
            if trivialrenderer > 0:
                ratios.append(pagerenderer / trivialrenderer)
        for server in servers:
            server.shutdown()
    if ratios:
        print("velmora.html / the full-window canvas, renderer: median %.3f over %d rounds (%s)"
              % (statistics.median(ratios), len(ratios), ", ".join("%.3f" % r for r in ratios)))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
