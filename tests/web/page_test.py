#!/usr/bin/python3
"""velmora.html in real headless Chromium against the real velmora-render.

    page_test.py PAGEFOLDER VELMORA-RENDER [--screenshot FILE.png]

PAGEFOLDER is build/web (velmora.html); it is served from a local HTTP
server on 127.0.0.1 (a free port) and opened over file:// too. Each case
prints PASS or FAIL; the exit code is 0 when every case passes. With
--screenshot, FILE.png is the page at 800x600 with its bar, and FILE-WxH.png
beside it each screen of the bar's table once a press has shown the bar.

- The exactness table: with seed, size, steps and speed=0 in the address the
  page puts the SHA-256 of the BMP file it saves into #picture-sha256, read
  through --dump-dom under a virtual time budget; it must be the hash of
  velmora-render's file for the same seed, size and steps.
- Bad parameters (a bad value, a name given twice, a NUL anywhere) and
  canvases the browser cannot have: the one-line message. A tagged link
  (utm_source, fbclid) shows the picture, the help text naming the tags.
- In real time through the DevTools protocol (frames at 60 a second): the
  page at its defaults fills the window in device pixels, draws and goes on
  drawing; the paced page holds velmora-render's picture after its steps; a
  new window size makes a new picture; full screen ends on a key and on a
  pointer movement beyond a few pixels, not on a smaller one. The help text
  names every parameter with its range and default, opens and closes by
  keyboard and by a click outside it; the bar's settings change the address
  at once, the speed the picture on the screen at once, seed and linger the
  next picture; the link to the picture on the screen opens the same
  picture (velmora-render's hash), and "Copy link" copies it or selects it.
- One table over two screens (1920x1080 at a ratio of 1 with a mouse,
  390x844 at a ratio of 3 with touch): once the bar has hidden, a press or
  tap on the picture shows it, with every control inside the window and
  none over another, and it hides again; Tab shows it, keyboard alone
  changes the speed and the seed into the address and the next picture,
  and the bar stays while the focus is in it; Tab and Shift+Tab go round
  the open help; the seed of the picture and the seed field's are named
  apart.

Every wait is a deadline for a condition; every browser's whole process
group is ended.
"""
import base64
import contextlib
import functools
import hashlib
import http.server
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

import websocket

BROWSER = "chromium-headless-shell"
# Virtual milliseconds for a --dump-dom run: far more than any case needs,
# since virtual time jumps over the waits of an idle page.
VIRTUALBUDGET = 3600000
RUNDEADLINE = 180

# seed, size, steps: the smallest canvas, sizes of screens and odd ones,
# seeds with fractions, signs and beyond 32 bits, no step at all, a whole
# cycle, and a picture after the white pass that follows a cycle.
EXACTNESS = [
    ("1", "1x1", 1000),
    ("0", "7x1000", 50000),
    ("99", "800x600", 0),
    ("4294967297", "333x77", 250000),
    ("9.2e18", "640x480", 300000),
    ("12345", "1920x1080", 1000001),
    ("-7.5", "1280x720", 1000005),
]
# The cases also opened from the folder over file://.
FROMFILE = [("-7.5", "1280x720", 1000005), ("4294967297", "333x77", 250000)]

BADADDRESSES = [
    ("seed=abc", "bad seed=abc: want a decimal number"),
    ("speed=-1", "bad speed=-1: want steps per frame"),
    ("linger=61", "bad linger=61: want seconds"),
    ("steps=1e3", "bad steps=1e3: want a whole number"),
    ("size=0x5", "bad size=0x5: want WxH"),
    ("size=40000x30000", "too large for a BMP file"),
    ("seed=1&seed=2", "parameter seed given twice"),
    ("utm_source=mail&size=64x48&size=64x48", "parameter size given twice"),
    # A NUL in a value, in a known name and in an unknown one: no C string
    # cuts them short.
    ("seed=1%002", "parameter seed=1?2 holds a NUL character"),
    ("speed=%00", "parameter speed=? holds a NUL character"),
    ("se%00ed=1", "parameter se?ed=1 holds a NUL character"),
    ("utm_source=a%00b&seed=3", "parameter utm_source=a?b holds a NUL character"),
    ("size=25000x25000&steps=1", "no memory in this browser for a 25000x25000 canvas"),
    ("size=70000x2&steps=1", "this browser cannot show a 70000x2 canvas"),
]

FAILURES = []
# Cases that run in a thread of their own keep their reports here, to be
# printed in the table's order once all have ended.
HELD = threading.local()


def report(name, ok, detail=""):
    if getattr(HELD, "reports", None) is not None:
        HELD.reports.append((name, ok, detail))
        return
    print(("PASS " if ok else "FAIL ") + name + ("" if ok else ": " + detail), flush=True)
    if not ok:
        FAILURES.append(name)


def deadline_wait(condition, seconds, step=0.05):
    """The first true value of condition() within seconds, else None."""
    end = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= end:
            return None
        time.sleep(step)


def end_group(process):
    """Ends the browser's whole process group: the headless shell outlives SIGTERM."""
    with contextlib.suppress(ProcessLookupError):
        os.killpg(process.pid, signal.SIGKILL)
    process.wait()


def browser_command(profile, *extra):
    return [BROWSER, "--no-sandbox", "--disable-gpu", "--no-first-run", "--hide-scrollbars", "--mute-audio",
            "--user-data-dir=" + profile, *extra]


def dump_dom(url, window="800,600"):
    """The page's DOM after its virtual time budget, or None after the deadline."""
    with tempfile.TemporaryDirectory() as profile:
        process = subprocess.Popen(
            browser_command(profile, "--window-size=" + window, "--virtual-time-budget=%d" % VIRTUALBUDGET,
                            "--dump-dom", url),
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, start_new_session=True)
        try:
            out, _ = process.communicate(timeout=RUNDEADLINE)
            return out.decode("utf-8", "replace")
        except subprocess.TimeoutExpired:
            return None
        finally:
            end_group(process)


def element_text(dom, tag, ident):
    match = re.search(r'<%s id="%s"[^>]*>([^<]*)</%s>' % (tag, ident, tag), dom or "")
    return None if match is None else match.group(1)


def html_text(text):
    return text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"')


@functools.lru_cache(maxsize=None)
def rendered_bmp(render, seed, size, steps):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "picture.bmp")
        subprocess.run([render, "--seed", seed, "--size", size, "--steps", str(steps), "--out", out],
                       check=True, stdout=subprocess.DEVNULL)
        with open(out, "rb") as bmp:
            return bmp.read()


def rendered_sha256(render, seed, size, steps):
    return hashlib.sha256(rendered_bmp(render, seed, size, steps)).hexdigest()


def rendered_look(render, seed, size, steps):
    """What CANVASLOOK gives for velmora-render's picture: its top-down
    32-bit words 0xAARRGGBB (bytes B, G, R, A) as the canvas's red, green
    and blue."""
    bmp = rendered_bmp(render, seed, size, steps)
    offset = int.from_bytes(bmp[10:14], "little")
    width = int.from_bytes(bmp[18:22], "little", signed=True)
    height = -int.from_bytes(bmp[22:26], "little", signed=True)
    hash, inked = 0, 0
    for i in range(offset, offset + width * height * 4, 4):
        blue, green, red = bmp[i], bmp[i + 1], bmp[i + 2]
        if red != 255 or green != 255 or blue != 255:
            inked += 1
        hash = (hash * 31 + red + 7 * green + 13 * blue) & 0xFFFFFFFF
    return {"width": width, "height": height, "inked": inked, "hash": hash - (1 << 32) if hash >= 1 << 31 else hash}


def address(base, **parameters):
    return base + "?" + urllib.parse.urlencode(parameters)


def check_exactness(render, base, cases, how):
    for seed, size, steps in cases:
        name = "%s: seed %s, %s, %d steps, flat out" % (how, seed, size, steps)
        dom = dump_dom(address(base, seed=seed, size=size, steps=steps, speed=0))
        got = element_text(dom, "output", "picture-sha256")
        wanted = rendered_sha256(render, seed, size, steps)
        message = element_text(dom, "div", "message")
        report(name, got == wanted, "page %r, velmora-render %s, message %r" % (got, wanted, message))


# Links as mail and chat services pass them on: the picture all the same.
TAGGED = [
    ("seed=5&size=320x240&steps=6000&speed=0&utm_source=mail&utm_medium=email", ("5", "320x240", 6000),
     "utm_source, utm_medium"),
    ("fbclid=IwAR0xyz&seed=-7.5&steps=2000&size=97x61&speed=0&Seed=3&fbclid=again", ("-7.5", "97x61", 2000),
     "fbclid, Seed"),
]


def check_tagged(render, base):
    for query, (seed, size, steps), ignored in TAGGED:
        dom = dump_dom(base + "?" + query)
        got = element_text(dom, "output", "picture-sha256")
        wanted = rendered_sha256(render, seed, size, steps)
        note = html_text(element_text(dom, "p", "ignored") or "")
        report("tagged link ?" + query + ": the picture, the tags named in the help",
               got == wanted and ignored + "." in note,
               "page %r, velmora-render %s, note %r, message %r" % (got, wanted, note, element_text(dom, "div", "message")))


def check_bad_addresses(base):
    for query, says in BADADDRESSES:
        dom = dump_dom(base + "?" + query)
        message = html_text(element_text(dom, "div", "message") or "")
        shown = re.search(r'<div id="message"[^>]*hidden', dom or "") is None
        hashed = element_text(dom, "output", "picture-sha256")
        report("message for ?" + query, shown and says in message and "\n" not in message and not hashed,
               "message %r (shown %s), hash %r" % (message, shown, hashed))


def screenshot_look(png):
    """Width, height and the darkest grey level (0 black .. 1 white) of a PNG."""
    shown = subprocess.run(["convert", "png:-", "-colorspace", "Gray", "-format", "%w %h %[fx:minima]", "info:"],
                           input=png, stdout=subprocess.PIPE, check=True).stdout.decode().split()
    return int(shown[0]), int(shown[1]), float(shown[2])


class DevTools:
    """One page of a browser driven in real time through the DevTools protocol."""

    def __init__(self, profile, width, height, scale):
        self.process = subprocess.Popen(
            browser_command(profile, "--remote-debugging-port=0", "--window-size=%d,%d" % (width, height),
                            "--force-device-scale-factor=%s" % scale, "about:blank"),
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, start_new_session=True)
        self.socket = None
        self.counter = 0
        lines = []
        reader = threading.Thread(target=self._read_stderr, args=(lines,), daemon=True)
        reader.start()
        found = deadline_wait(lambda: next((l for l in lines if "DevTools listening on" in l), None), 30)
        if found is None:
            raise RuntimeError("the browser gave no DevTools address")
        port = re.search(r"ws://127\.0\.0\.1:(\d+)/", found).group(1)
        page = deadline_wait(lambda: self._page_target(port), 30)
        if page is None:
            raise RuntimeError("the browser has no page")
        self.socket = websocket.create_connection(page, timeout=30)

    def _read_stderr(self, lines):
        for raw in self.process.stderr:
            lines.append(raw.decode("utf-8", "replace"))

    @staticmethod
    def _page_target(port):
        try:
            with urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port, timeout=5) as answer:
                targets = json.load(answer)
        except OSError:
            return None
        return next((t["webSocketDebuggerUrl"] for t in targets if t.get("type") == "page"), None)

    def send(self, method, **params):
        self.counter += 1
        self.socket.send(json.dumps({"id": self.counter, "method": method, "params": params}))
        while True:
            answer = json.loads(self.socket.recv())
            if answer.get("id") == self.counter:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def open(self, url):
        self.send("Page.enable")
        self.send("Page.navigate", url=url)
        deadline_wait(lambda: self.evaluate("document.readyState") == "complete", 30)

    def screenshot(self):
        return base64.b64decode(self.send("Page.captureScreenshot", format="png")["data"])

    def tap(self, x, y):
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def mouse(self, kind, x, y, button="none"):
        self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button, clickCount=1 if button != "none" else 0)

    def close(self):
        if self.socket is not None:
            with contextlib.suppress(Exception):
                self.socket.close()
        end_group(self.process)


# A digest of what the canvas shows, and how much of it is not white.
CANVASLOOK = """(() => {
  const c = document.getElementById('picture');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let hash = 0, inked = 0;
  for (let i = 0; i < d.length; i += 4) {
    if (d[i] !== 255 || d[i + 1] !== 255 || d[i + 2] !== 255) inked++;
    hash = (hash * 31 + d[i] + 7 * d[i + 1] + 13 * d[i + 2]) | 0;
  }
  return {width: c.width, height: c.height, inked: inked, hash: hash};
})()"""


def check_real_time(render, base, screenshot):
    with tempfile.TemporaryDirectory() as profile:
        page = DevTools(profile, 800, 600, "1.5")
        try:
            page.open(base)
            first = deadline_wait(lambda: (lambda look: look if look["inked"] > 0 else None)(page.evaluate(CANVASLOOK)), 30)
            report("defaults: the canvas fills the window in device pixels and is drawn",
                   first is not None and first["width"] == 1200 and first["height"] == 900, "canvas %r" % first)
            if first is not None:
                later = deadline_wait(lambda: (lambda look: look if look["hash"] != first["hash"]
                                               and look["inked"] > first["inked"] else None)(page.evaluate(CANVASLOOK)), 30)
                report("defaults: the picture goes on growing", later is not None, "canvas stays %r" % first)
            look = screenshot_look(page.screenshot())
            report("defaults: the screenshot shows the page in device pixels with the drawing on it",
                   look[:2] == (1200, 900) and look[2] < 0.5, "screenshot width, height, darkest %r" % (look,))
            hidden = deadline_wait(lambda: page.evaluate("document.getElementById('bar').classList.contains('hidden')"), 15)
            report("the bar hides without pointer movement", bool(hidden), "bar still shown")
            page.mouse("mouseMoved", 300, 300)
            shown = deadline_wait(lambda: not page.evaluate("document.getElementById('bar').classList.contains('hidden')"), 5)
            report("the bar comes back when the pointer moves", bool(shown), "bar still hidden")
            if screenshot:
                with open(screenshot, "wb") as out:
                    out.write(page.screenshot())

            # 640 x 480 CSS pixels at the scale of 1.5 that the browser keeps.
            page.send("Emulation.setDeviceMetricsOverride", width=640, height=480, deviceScaleFactor=0, mobile=False)
            resized = deadline_wait(lambda: page.evaluate("[document.getElementById('picture').width,"
                                                          " document.getElementById('picture').height]") == [960, 720], 15)
            report("a new window size makes a new picture of that size", bool(resized),
                   "canvas %r" % page.evaluate(CANVASLOOK))
            page.send("Emulation.clearDeviceMetricsOverride")

            seed, size, steps = "5", "320x240", 6000
            page.open(address(base, seed=seed, size=size, steps=steps))
            got = deadline_wait(lambda: page.evaluate("document.getElementById('picture-sha256').textContent"), 30)
            wanted = rendered_sha256(render, seed, size, steps)
            report("paced at the default speed: seed 5, 320x240, 6000 steps", got == wanted,
                   "page %r, velmora-render %s" % (got, wanted))
            # What the canvas shows, not only what the module holds: every
            # pixel's red, green and blue as velmora-render's, so a fault in
            # the copy onto the canvas shows.
            wanted = rendered_look(render, seed, size, steps)
            shown = deadline_wait(lambda: page.evaluate(CANVASLOOK) == wanted, 10)
            report("paced: the canvas shows velmora-render's picture pixel for pixel", bool(shown),
                   "canvas %r, velmora-render %r" % (page.evaluate(CANVASLOOK), wanted))
        finally:
            page.close()
    # Full screen at a scale of 1, where the headless screen and the window
    # have the same pixels, so the pointer stays where it was.
    with tempfile.TemporaryDirectory() as profile:
        page = DevTools(profile, 800, 600, "1")
        try:
            page.open(base)
            check_fullscreen(page)
        finally:
            page.close()


def check_fullscreen(page):
    box = page.evaluate("(() => { const r = document.getElementById('fullscreen').getBoundingClientRect();"
                        " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    fullscreen = "document.fullscreenElement !== null"

    def enter():
        page.mouse("mouseMoved", box[0], box[1])
        page.mouse("mousePressed", box[0], box[1], "left")
        page.mouse("mouseReleased", box[0], box[1], "left")
        return deadline_wait(lambda: page.evaluate(fullscreen), 10)

    if not enter():
        report("full screen from the bar", False, "the page did not enter full screen")
        return
    page.mouse("mouseMoved", box[0] + 2, box[1] + 2)
    # A movement within the few pixels allowed keeps full screen; a frame
    # later it is still on.
    still = page.evaluate("new Promise(r => requestAnimationFrame(() => r(document.fullscreenElement !== null)))")
    page.mouse("mouseMoved", box[0] + 30, box[1] + 2)
    left = deadline_wait(lambda: not page.evaluate(fullscreen), 10)
    report("full screen stays on a pointer movement of 2 pixels and ends on one of 30", still and bool(left),
           "after 2 pixels: %s, after 30: %s" % (still, left))
    if not enter():
        report("full screen ends on a key", False, "the page did not enter full screen again")
        return
    page.send("Input.dispatchKeyEvent", type="keyDown", key="a", code="KeyA", text="a")
    page.send("Input.dispatchKeyEvent", type="keyUp", key="a", code="KeyA")
    report("full screen ends on a key", bool(deadline_wait(lambda: not page.evaluate(fullscreen), 10)),
           "still full screen")


# The help text names each parameter with its range and default, the kiosk
# mode and the wallpaper.
HELPSAYS = [
    ("seed=S", ["|S| < 2^63", "default: a random seed for every picture"]),
    ("speed=N", ["0 to 1000001", "0 drawing flat out", "default 600"]),
    ("linger=T", ["0 to 60", "default 2"]),
    ("steps=N", ["0 to 922337203685477580", "default: draws for ever"]),
    ("size=WxH", ["1073741810", "default: the window's size in device pixels"]),
    ("--kiosk", []),
    ("wallpaper", []),
]

HELPSHOWN = "!document.getElementById('helpshade').hidden"
FOCUSED = "document.activeElement && document.activeElement.id"
LINK = "document.getElementById('link').href"
HASH = "document.getElementById('picture-sha256').textContent"


def key(page, name, code, vk, text=None):
    extra = {} if text is None else {"text": text}
    page.send("Input.dispatchKeyEvent", type="keyDown", key=name, code=code, windowsVirtualKeyCode=vk, **extra)
    page.send("Input.dispatchKeyEvent", type="keyUp", key=name, code=code, windowsVirtualKeyCode=vk)


def query_of(url):
    return urllib.parse.urlsplit(url).query


def check_help(page):
    said = page.evaluate("document.getElementById('help').textContent.replace(/\\s+/g, ' ')")
    for name, parts in HELPSAYS:
        report("the help text names " + name + (" with its range and default" if parts else ""),
               name in said and all(part in said for part in parts), "help text %r" % said[:200])
    # By keyboard: the focus on "?", Enter opens, Escape closes and gives the
    # focus back; opened again, a click outside closes it.
    page.evaluate("document.getElementById('helpbutton').focus()")
    key(page, "Enter", "Enter", 13, "\r")
    opened = deadline_wait(lambda: page.evaluate(HELPSHOWN) and page.evaluate(FOCUSED) == "help", 5)
    key(page, "Escape", "Escape", 27)
    closed = deadline_wait(lambda: not page.evaluate(HELPSHOWN), 5)
    report("the help opens on Enter at \"?\" and closes on Escape, the focus back on \"?\"",
           bool(opened) and bool(closed) and page.evaluate(FOCUSED) == "helpbutton",
           "opened %s, closed %s, focus on %r" % (opened, closed, page.evaluate(FOCUSED)))
    key(page, " ", "Space", 32, " ")
    opened = deadline_wait(lambda: page.evaluate(HELPSHOWN), 5)
    page.mouse("mouseMoved", 3, 3)
    page.mouse("mousePressed", 3, 3, "left")
    page.mouse("mouseReleased", 3, 3, "left")
    closed = deadline_wait(lambda: not page.evaluate(HELPSHOWN), 5)
    report("the help opens on Space and closes on a click outside it", bool(opened) and bool(closed),
           "opened %s, closed %s" % (opened, closed))


def check_bar(render, base):
    with tempfile.TemporaryDirectory() as profile:
        page = DevTools(profile, 1000, 700, "1")
        try:
            page.open(address(base, size="320x240", linger="5"))
            first = deadline_wait(lambda: query_of(page.evaluate(LINK)), 30)
            check_help(page)

            # The seed typed and Enter pressed; linger chosen; flat out.
            page.evaluate("(() => { const s = document.getElementById('seed'); s.focus(); s.select(); })()")
            page.send("Input.insertText", text="77")
            key(page, "Enter", "Enter", 13, "\r")
            typed = deadline_wait(lambda: page.evaluate("location.search") == "?seed=77&linger=5&size=320x240", 5)
            report("a seed typed into the bar goes into the address, not into the picture on the screen",
                   bool(typed) and page.evaluate(LINK).endswith("?" + first) and not first.startswith("seed=77&"),
                   "address %r, link %r" % (page.evaluate("location.search"), page.evaluate(LINK)))
            page.evaluate("(() => { const l = document.getElementById('linger'); l.value = '0';"
                          " l.dispatchEvent(new Event('change')); })()")
            page.evaluate("document.getElementById('flatout').click()")
            wanted = "seed=77&speed=0&linger=0&size=320x240"
            address_now = page.evaluate("location.search")
            link_now = query_of(page.evaluate(LINK))
            report("flat out and linger go into the address; the speed into the picture on the screen at once",
                   address_now == "?" + wanted and link_now == first.replace("&linger=5", "&speed=0&linger=5"),
                   "address %r, link %r, first link %r" % (address_now, link_now, first))
            page.evaluate("document.getElementById('newpicture').click()")
            nextlink = deadline_wait(lambda: (lambda q: q if q == wanted else None)(query_of(page.evaluate(LINK))), 10)
            report("the next picture has the settings", nextlink == wanted, "link %r" % page.evaluate(LINK))
            page.open(page.evaluate("location.href"))
            shown = deadline_wait(lambda: page.evaluate(
                "[document.getElementById('seed').value, document.getElementById('flatout').checked,"
                " document.getElementById('linger').value, document.getElementById('speedshown').textContent]"), 30)
            report("a reload keeps the settings", shown == ["77", True, "0", "flat out"], "controls %r" % (shown,))

            # The speed changed while the picture runs, paced to flat out
            # and back and again: velmora-render's picture all the same.
            page.open(address(base, seed=9, size="320x240", steps=400000))
            deadline_wait(lambda: query_of(page.evaluate(LINK)), 30)
            for checked in ("true", "false", "true"):
                page.evaluate("(() => { const f = document.getElementById('flatout'); if (f.checked !== %s) f.click();"
                              " return new Promise(r => setTimeout(r, 100)); })()" % checked)
            hashed = deadline_wait(lambda: page.evaluate(HASH), 60)
            wanted = rendered_sha256(render, "9", "320x240", 400000)
            report("the speed changed while the picture runs, paced and flat out: velmora-render's picture",
                   hashed == wanted, "page %r, velmora-render %s, link %r" % (hashed, wanted, page.evaluate(LINK)))

            # The link of a picture with a seed of the page's own choosing
            # opens that picture; Copy link copies it or selects it.
            page.open(address(base, size="320x240", steps=6000, speed=0, utm_source="mail"))
            hashed = deadline_wait(lambda: page.evaluate(HASH), 30)
            linked = page.evaluate(LINK)
            seed = urllib.parse.parse_qs(query_of(linked)).get("seed", [""])[0]
            dom = dump_dom(linked)
            opened = element_text(dom, "output", "picture-sha256")
            wanted = rendered_sha256(render, seed, "320x240", 6000) if seed else None
            report("the link to the picture on the screen opens the same picture",
                   seed != "" and hashed == wanted and opened == wanted
                   and query_of(linked) == "seed=%s&speed=0&steps=6000&size=320x240" % seed,
                   "link %r: page %r, opened %r, velmora-render %r" % (linked, hashed, opened, wanted))
            page.evaluate("document.getElementById('copylink').click()")
            said = deadline_wait(lambda: page.evaluate("document.getElementById('note').textContent"), 5)
            selected = page.evaluate("window.getSelection().toString()")
            report("Copy link copies the link or selects it", said == "link copied" or
                   (said and said.startswith("selected") and selected == linked),
                   "note %r, selection %r" % (said, selected))
        finally:
            page.close()


# The screens of the bar's table: CSS width and height, device pixel ratio,
# and touch (a phone, its pointer a finger) or a mouse.
SCREENS = [
    ("1920x1080 at a ratio of 1 with a mouse", 1920, 1080, 1, False),
    ("390x844 at a ratio of 3 with touch", 390, 844, 3, True),
]

BARHIDDEN = "document.getElementById('bar').classList.contains('hidden')"
BARSEEN = "getComputedStyle(document.getElementById('bar')).opacity === '1'"
# The page hides the bar this long after the last pointer movement.
BARSHOWN = 3.0

# Every piece of the bar with its box in CSS pixels, and the window's size:
# each control, and each run of words as it is drawn (a word that spills
# out of its box lies over its neighbour all the same). The link is its
# box, which clips its text.
BARPIECES = """(() => {
  const bar = document.getElementById('bar');
  const pieces = [];
  function add(name, r) {
    if (r.width > 0 && r.height > 0) pieces.push([name, r.left, r.top, r.right, r.bottom]);
  }
  for (const e of bar.querySelectorAll('button, input, select, a')) {
    add(e.id || e.textContent.trim(), e.getBoundingClientRect());
  }
  const words = document.createTreeWalker(bar, NodeFilter.SHOW_TEXT);
  for (let t = words.nextNode(); t !== null; t = words.nextNode()) {
    if (t.textContent.trim() === '' || t.parentElement.closest('button, a, select')) continue;
    const range = document.createRange();
    range.selectNodeContents(t);
    add('"' + t.textContent.trim() + '"', range.getBoundingClientRect());
  }
  return [innerWidth, innerHeight, pieces];
})()"""


def bar_layout_faults(page):
    """The pieces of the bar that leave the window or lie over another."""
    width, height, pieces = page.evaluate(BARPIECES)
    faults = []
    for name, left, top, right, bottom in pieces:
        if left < -0.5 or top < -0.5 or right > width + 0.5 or bottom > height + 0.5:
            faults.append("%s at %.0f,%.0f-%.0f,%.0f leaves the %dx%d window" % (name, left, top, right, bottom,
                                                                                 width, height))
    for i, one in enumerate(pieces):
        for other in pieces[i + 1:]:
            if min(one[3], other[3]) - max(one[1], other[1]) > 0.5 and min(one[4], other[4]) - max(one[2], other[2]) > 0.5:
                faults.append("%s lies over %s" % (one[0], other[0]))
    return faults if pieces else ["the bar has no pieces"]


def press_picture(page, touch):
    """A tap, or a mouse button's press without a movement, high on the picture, away from the bar."""
    if touch:
        page.tap(40, 40)
    else:
        page.mouse("mousePressed", 40, 40, "left")
        page.mouse("mouseReleased", 40, 40, "left")


def bar_hides(page):
    return bool(deadline_wait(lambda: page.evaluate(BARHIDDEN), BARSHOWN + 15))


def tab(page, backwards=False):
    page.send("Input.dispatchKeyEvent", type="rawKeyDown", key="Tab", code="Tab", windowsVirtualKeyCode=9,
              modifiers=8 if backwards else 0)
    page.send("Input.dispatchKeyEvent", type="keyUp", key="Tab", code="Tab", windowsVirtualKeyCode=9,
              modifiers=8 if backwards else 0)


def tab_to(page, ident, backwards=False):
    """Tab (or Shift+Tab) until ident has the focus; False when the bar was hidden at a step or ident never came."""
    for _ in range(20):
        tab(page, backwards)
        if page.evaluate(BARHIDDEN):
            return False
        if page.evaluate(FOCUSED) == ident:
            return True
    return False


def check_bar_pressed(page, screen, touch, screenshot):
    name = (screen + ": once hidden, a %s on the picture shows the bar, every control inside the window and none"
            " over another, and it hides again" % ("tap" if touch else "press"))
    if not bar_hides(page):
        report(name, False, "the bar never hid")
        return
    press_picture(page, touch)
    shown = deadline_wait(lambda: not page.evaluate(BARHIDDEN), 5)
    faults = bar_layout_faults(page)
    if screenshot:
        # The bar fades in: the picture once it is whole.
        deadline_wait(lambda: page.evaluate(BARSEEN), 2)
        with open(screenshot, "wb") as out:
            out.write(page.screenshot())
    hides = bool(shown) and bar_hides(page)
    report(name, hides and not faults, "shown %s, hides again %s; %s" % (bool(shown), hides, "; ".join(faults)))


def check_bar_keyboard(page, screen):
    name = (screen + ": keyboard alone, from a hidden bar: Tab shows it, the speed and the seed reach the address"
            " and the next picture, and the bar stays while the focus is in it")
    if not bar_hides(page):
        report(name, False, "the bar never hid")
        return
    first = query_of(page.evaluate(LINK))
    page.evaluate("document.activeElement && document.activeElement.blur()")
    tab(page)
    shown = deadline_wait(lambda: not page.evaluate(BARHIDDEN), 5)
    # The speed one step up at once, into the address and the picture on
    # the screen; the seed typed, for the address and the next picture.
    at_speed = bool(shown) and tab_to(page, "speed")
    key(page, "ArrowRight", "ArrowRight", 39)
    sped = deadline_wait(lambda: page.evaluate("location.search") == "?speed=601", 5)
    sped_link = query_of(page.evaluate(LINK))
    at_seed = tab_to(page, "seed")
    page.send("Input.insertText", text="42")
    key(page, "Enter", "Enter", 13, "\r")
    seeded = deadline_wait(lambda: page.evaluate("location.search") == "?seed=42&speed=601", 5)
    at_new = tab_to(page, "newpicture", backwards=True)
    key(page, "Enter", "Enter", 13, "\r")
    nextlink = deadline_wait(lambda: (lambda q: q if q == "seed=42&speed=601" else None)(query_of(page.evaluate(LINK))), 10)
    # Longer than the bar is shown without the focus in it.
    time.sleep(BARSHOWN + 1)
    stays = not page.evaluate(BARHIDDEN) and page.evaluate(FOCUSED) == "newpicture"
    report(name, at_speed and bool(sped) and sped_link == first + "&speed=601" and at_seed and bool(seeded) and at_new
           and bool(nextlink) and stays,
           "shown %s, at speed %s, address %r, link %r after the speed (first %r), at seed %s, seeded %s,"
           " at New picture %s, next link %r, stays %s" % (bool(shown), at_speed, page.evaluate("location.search"),
                                                          sped_link, first, at_seed, bool(seeded), at_new,
                                                          page.evaluate(LINK), stays))


def check_help_cycle(page, screen):
    page.evaluate("document.getElementById('helpbutton').focus()")
    key(page, "Enter", "Enter", 13, "\r")
    opened = deadline_wait(lambda: page.evaluate(HELPSHOWN), 5)
    inside = "!!(document.activeElement && document.activeElement.closest('#help'))"
    walked = []
    for backwards in (False, False, False, True, True, True):
        tab(page, backwards)
        walked.append(page.evaluate(FOCUSED) if page.evaluate(inside) else "outside: %r" % page.evaluate(FOCUSED))
    key(page, "Escape", "Escape", 27)
    report(screen + ": Tab and Shift+Tab go round the open help",
           bool(opened) and all(not step.startswith("outside") for step in walked) and "helpclose" in walked,
           "opened %s, focus after each key %r" % (bool(opened), walked))


def check_seed_labels(page, screen):
    labels = page.evaluate("[document.getElementById('seed').labels[0].textContent.trim(),"
                           " document.getElementById('link').parentElement.textContent.replace(/\\s+/g, ' ')]")
    seed = urllib.parse.parse_qs(query_of(page.evaluate(LINK))).get("seed", [""])[0]
    report(screen + ": the seed field is named for the next picture, the link beside the seed of this one",
           "next" in labels[0].lower() and seed != "" and ("seed " + seed) in labels[1].split("http")[0],
           "seed field %r, link's row %r, seed %r" % (labels[0], labels[1], seed))


def check_screen(base, screenshot, screen, width, height, ratio, touch):
    with tempfile.TemporaryDirectory() as profile:
        page = DevTools(profile, width, height, ratio)
        try:
            if touch:
                page.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                          deviceScaleFactor=ratio, mobile=True)
                page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            page.open(base)
            deadline_wait(lambda: query_of(page.evaluate(LINK)), 30)
            shot = None if screenshot is None else re.sub(r"(\.png)?$", "-%dx%d.png" % (width, height), screenshot, 1)
            check_seed_labels(page, screen)
            check_bar_pressed(page, screen, touch, shot)
            check_bar_keyboard(page, screen)
            check_help_cycle(page, screen)
        finally:
            page.close()


def check_screens(base, screenshot):
    """The screens at once, each in its own browser, since most of their time is the bar's waits."""
    held = [[] for _ in SCREENS]

    def run(reports, screen):
        HELD.reports = reports
        try:
            check_screen(base, screenshot, *screen)
        except Exception as error:  # a browser that fails is one failed case, the others still report
            reports.append((screen[0] + ": the screen's cases ran", False, repr(error)))

    threads = [threading.Thread(target=run, args=(reports, screen)) for reports, screen in zip(held, SCREENS)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for reports in held:
        for name, ok, detail in reports:
            report(name, ok, detail)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main(argv):
    if len(argv) not in (3, 5) or (len(argv) == 5 and argv[3] != "--screenshot"):
        print(__doc__)
        return 2
    folder = os.path.abspath(argv[1])
    render = os.path.abspath(argv[2])
    screenshot = argv[4] if len(argv) == 5 else None
    page = os.path.join(folder, "velmora.html")
    if not os.path.isfile(page):
        print("FAIL no page at " + page)
        return 1

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/velmora.html" % server.server_address[1]
    try:
        check_exactness(render, base, EXACTNESS, "http")
        check_exactness(render, "file://" + urllib.parse.quote(page), FROMFILE, "file")
        check_bad_addresses(base)
        check_tagged(render, base)
        check_real_time(render, base, screenshot)
        check_bar(render, base)
        check_screens(base, screenshot)
    finally:
        server.shutdown()
    print("%d failed" % len(FAILURES) if FAILURES else "all passed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
