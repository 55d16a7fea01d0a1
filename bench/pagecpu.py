#!/usr/bin/python3
"""The CPU that velmora.html takes at its defaults in headless Chromium.

    pagecpu.py PAGEFOLDER [SECONDS] [WIDTHxHEIGHT]

Serves PAGEFOLDER (build/web) on 127.0.0.1, opens velmora.html in a
headless Chromium window of the size given (1920x1080), lets it draw for
5 s and then reads the CPU time of the browser's processes from /proc over
SECONDS (30): the renderer, which runs the page, and all of them together.
VELMORA_QUERY, when set, is added to the address (?speed=1, say).
"""
import functools
import http.server
import os
import signal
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


def main(argv):
    folder = os.path.abspath(argv[1])
    seconds = float(argv[2]) if len(argv) > 2 else 30.0
    width, height = (argv[3] if len(argv) > 3 else "1920x1080").split("x")
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder))
    server.RequestHandlerClass.log_message = lambda *args: None
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/velmora.html%s" % (server.server_address[1], os.environ.get("VELMORA_QUERY", ""))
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
    server.shutdown()
    total = 0.0
    for pid, (command, cpu) in sorted(after.items()):
        used = cpu - before.get(pid, (command, 0.0))[1]
        total += used
        kind = "renderer" if "--type=renderer" in command else (
            command.split("--type=")[1].split()[0] if "--type=" in command else "browser")
        print("%-10s %6.2f %% of a core" % (kind, 100.0 * used / seconds))
    print("all        %6.2f %% of a core, over %.0f s at %sx%s" % (100.0 * total / seconds, seconds, width, height))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
