"""One output of KWin as 8-bit RGB, red first, on standard output: taken by
KWin's screenshot interface (org.kde.KWin.ScreenShot2.CaptureScreen) on the
session bus of DBUS_SESSION_BUS_ADDRESS, with the cursor drawn in, as a
user sees it. KWin writes the pixels into a pipe whose end goes with the
call, which is why this is Python: busctl cannot pass a file descriptor.

    kwinshot.py OUTPUT

Exit code 0; 1 with a message when KWin does not answer or sends a picture
of a kind this does not know.
"""
import os
import sys
import threading

import dbus

# QImage's formats that KWin sends, by their numbers: 32 bits a pixel,
# blue first in memory on a little-endian machine (4 RGB32, 5 ARGB32,
# 6 ARGB32_Premultiplied) or red first (17 RGBX8888, 18 RGBA8888,
# 19 RGBA8888_Premultiplied).
BLUEFIRST = (4, 5, 6)
REDFIRST = (17, 18, 19)


def capture(name):
    bus = dbus.SessionBus()
    shots = dbus.Interface(bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"), "org.kde.KWin.ScreenShot2")
    readend, writeend = os.pipe()
    pixels = []

    # Read while KWin writes: a picture is larger than the pipe holds.
    def drain():
        with os.fdopen(readend, "rb") as pipe:
            pixels.append(pipe.read())

    reader = threading.Thread(target=drain)
    reader.start()
    try:
        meta = shots.CaptureScreen(name, {"include-cursor": True, "native-resolution": True},
                                   dbus.types.UnixFd(writeend), timeout=15)
    finally:
        os.close(writeend)
        reader.join()
    return meta, pixels[0]


def main():
    if len(sys.argv) != 2:
        print("usage: kwinshot.py OUTPUT", file=sys.stderr)
        return 1
    try:
        meta, data = capture(sys.argv[1])
    except dbus.DBusException as error:
        print(f"kwinshot.py: KWin did not take the screenshot: {error}", file=sys.stderr)
        return 1
    width, height, stride, form = (int(meta.get(key, 0)) for key in ("width", "height", "stride", "format"))
    if form not in BLUEFIRST + REDFIRST or stride < 4 * width or len(data) < stride * height:
        print(f"kwinshot.py: a picture this does not know: {dict(meta)}, {len(data)} bytes", file=sys.stderr)
        return 1
    rows = b"".join(data[row * stride:row * stride + 4 * width] for row in range(height))
    red, blue = (2, 0) if form in BLUEFIRST else (0, 2)
    rgb = bytearray(3 * width * height)
    rgb[0::3] = rows[red::4]
    rgb[1::3] = rows[1::4]
    rgb[2::3] = rows[blue::4]
    sys.stdout.buffer.write(rgb)
    return 0


if __name__ == "__main__":
    sys.exit(main())
