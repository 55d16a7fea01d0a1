"""A small Wayland compositor of the tests' own, speaking the wire protocol
over a Unix socket, that tells its one client whatever sizes it is given:
outputs of any mode and scale, layer surfaces configured to any size. It
shows nothing; it writes what the client did, one line an event, to its
log: "attach OUTPUT WIDTHxHEIGHT scale S view WxH" for each buffer
committed to a surface on that output, with the buffer's scale and the
viewport's destination ("none" for none), so that a test sees which
outputs got pictures and how they cover them.

Unlike sway, it holds each committed buffer until the next commit of that
surface, and only then releases it; a buffer whose pixels change while it
is held is logged as "written while held OUTPUT". On SIGUSR1 it writes the
pixels of each output's held buffer, as raw RGB rows, to DUMP.OUTPUT, and
then "dumped" to its log (a SIGUSR1 before the client comes is kept for it). Frame callbacks are done at the next commit's
end, as a compositor that shows every frame at once.

Usage: fakecompositor.py SOCKET LOG DUMP OUTPUT...
OUTPUT: NAME:MODEWxMODEH:SCALE:CONFIGUREDWxCONFIGUREDH

It serves one client and ends when that client goes.
"""
import array
import hashlib
import mmap
import os
import select
import signal
import socket
import struct
import sys

# The globals offered: interface, version.
GLOBALS = [("wl_compositor", 4), ("wl_shm", 1), ("zwlr_layer_shell_v1", 4), ("wp_viewporter", 1)]


class Client:
    def __init__(self, conn, log, dump, outputs):
        self.conn = conn
        self.log = log
        self.dump = dump
        self.outputs = outputs
        self.pools = {}
        self.fds = []
        self.frames = []
        self.wanted = False
        self.objects = {1: "wl_display"}
        self.data = {}
        self.buffers = {}
        self.serial = 1
        self.inbox = b""

    def send(self, obj, opcode, payload=b""):
        self.conn.sendall(struct.pack("<II", obj, (len(payload) + 8) << 16 | opcode) + payload)

    @staticmethod
    def string(text):
        raw = text.encode() + b"\0"
        raw += b"\0" * (-len(raw) % 4)
        return struct.pack("<I", len(text) + 1) + raw

    def note(self, line):
        self.log.write(line + "\n")
        self.log.flush()

    def globals(self, registry):
        names = GLOBALS + [("wl_output", 4)] * len(self.outputs)
        for number, (interface, version) in enumerate(names, 1):
            self.send(registry, 0, struct.pack("<I", number) + self.string(interface) + struct.pack("<I", version))

    def bound(self, number, new):
        interface = (GLOBALS + [("wl_output", 4)] * len(self.outputs))[number - 1][0]
        self.objects[new] = interface
        if interface == "wl_shm":
            self.send(new, 0, struct.pack("<I", 1))  # XRGB8888
        elif interface == "wl_output":
            name, mode, scale, _ = self.outputs[number - len(GLOBALS) - 1]
            self.data[new] = number - len(GLOBALS) - 1
            width, height = mode
            self.send(new, 0, struct.pack("<iiiii", 0, 0, 300, 200, 0) + self.string("fake") + self.string("fake")
                      + struct.pack("<i", 0))
            self.send(new, 1, struct.pack("<Iiii", 3, width, height, 60000))
            self.send(new, 3, struct.pack("<i", scale))
            self.send(new, 4, self.string(name))
            self.send(new, 2)

    def request(self, obj, opcode, body):
        kind = self.objects.get(obj)
        word = lambda k: struct.unpack_from("<I", body, 4 * k)[0]
        if kind == "wl_display" and opcode == 0:  # sync
            self.send(word(0), 0, struct.pack("<I", self.serial))
            self.send(1, 1, struct.pack("<I", word(0)))
        elif kind == "wl_display" and opcode == 1:  # get_registry
            self.objects[word(0)] = "wl_registry"
            self.globals(word(0))
        elif kind == "wl_registry" and opcode == 0:  # bind: name, interface, version, new id
            length = word(1)
            after = 8 + length + (-length % 4)
            self.bound(word(0), struct.unpack_from("<I", body, after + 4)[0])
        elif kind == "wl_compositor":
            self.objects[word(0)] = "wl_surface" if opcode == 0 else "wl_region"
        elif kind == "wl_shm" and opcode == 0:  # create_pool: id, (fd), size
            self.objects[word(0)] = "wl_shm_pool"
            fd = self.fds.pop(0)
            self.pools[word(0)] = mmap.mmap(fd, word(1), mmap.MAP_SHARED, mmap.PROT_READ)
            os.close(fd)
        elif kind == "wl_shm_pool" and opcode == 0:  # create_buffer: id, offset, width, height, stride
            self.objects[word(0)] = "wl_buffer"
            self.buffers[word(0)] = (word(2), word(3), self.pools[obj], word(1), word(4))
        elif kind == "wp_viewporter" and opcode == 1:  # get_viewport: id, surface
            self.objects[word(0)] = "wp_viewport"
            self.data[word(0)] = word(1)
            self.data[word(1)]["view"] = (-1, -1)
        elif kind == "wp_viewport" and opcode == 2:  # set_destination
            self.data[self.data[obj]]["view"] = (struct.unpack_from("<i", body, 0)[0], struct.unpack_from("<i", body, 4)[0])
        elif kind == "wl_surface" and opcode == 8:  # set_buffer_scale
            if obj in self.data:
                self.data[obj]["scale"] = word(0)
        elif kind == "zwlr_layer_shell_v1" and opcode == 0:  # get_layer_surface: id, surface, output
            self.objects[word(0)] = "zwlr_layer_surface_v1"
            self.data[word(1)] = {"layer": word(0), "output": self.data[word(2)], "buffer": 0, "configured": False,
                                  "held": 0, "hash": None, "scale": 1, "view": None}
        elif kind == "wl_surface" and opcode == 1:  # attach
            self.data[obj]["buffer"] = word(0)
        elif kind == "wl_surface" and opcode == 3:  # frame
            self.objects[word(0)] = "wl_callback"
            self.frames.append(word(0))
        elif kind == "wl_surface" and opcode == 6:  # commit
            surface = self.data.get(obj)
            if surface is None:
                return
            name, _, _, configured = self.outputs[surface["output"]]
            if not surface["configured"]:
                surface["configured"] = True
                self.serial += 1
                self.send(surface["layer"], 0, struct.pack("<III", self.serial, *configured))
            elif surface["buffer"]:
                width, height = self.buffers[surface["buffer"]][:2]
                view = surface["view"]
                view = "%dx%d" % view if view not in (None, (-1, -1)) else "none"
                self.note("attach %s %dx%d scale %d view %s" % (name, width, height, surface["scale"], view))
                held = surface["held"]
                if held:
                    if self.pixels(held) != surface["hash"]:
                        self.note("written while held %s" % name)
                    if held != surface["buffer"]:
                        self.send(held, 0)  # release
                surface["held"] = surface["buffer"]
                surface["hash"] = self.pixels(surface["held"])
                surface["buffer"] = 0
            for callback in self.frames:
                self.send(callback, 0, struct.pack("<I", 0))
                self.send(1, 1, struct.pack("<I", callback))
            self.frames = []

    def pixels(self, buffer):
        width, height, pool, offset, stride = self.buffers[buffer]
        return hashlib.md5(pool[offset:offset + stride * height]).digest()

    # Each output's held buffer as RGB rows (XRGB8888 words, little-endian:
    # blue, green, red, unused).
    def dumpheld(self):
        for surface in list(self.data.values()):
            if not isinstance(surface, dict) or not surface["held"]:
                continue
            width, height, pool, offset, stride = self.buffers[surface["held"]]
            rows = bytearray()
            for y in range(height):
                row = pool[offset + y * stride:offset + y * stride + width * 4]
                rgb = bytearray(width * 3)
                rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
                rows += rgb
            with open("%s.%s" % (self.dump, self.outputs[surface["output"]][0]), "wb") as out:
                out.write(rows)
        self.note("dumped")

    # The client's requests, and the dumps asked for meanwhile: the signal's
    # handler only notes the wish, and wakes the loop through WAKE.
    def serve(self, wake):
        while True:
            ready = select.select([self.conn, wake], [], [])[0]
            if wake in ready:
                os.read(wake, 64)
            if self.wanted:
                self.wanted = False
                self.dumpheld()
            if self.conn not in ready:
                continue
            data, ancillary, _, _ = self.conn.recvmsg(65536, socket.CMSG_LEN(64 * 4))
            for level, kind, payload in ancillary:
                if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                    fds = array.array("i")
                    fds.frombytes(payload[: len(payload) - len(payload) % 4])
                    self.fds.extend(fds)
            if not data:
                return
            self.inbox += data
            while len(self.inbox) >= 8:
                obj, word = struct.unpack_from("<II", self.inbox)
                size = word >> 16
                if len(self.inbox) < size:
                    break
                self.request(obj, word & 0xFFFF, self.inbox[8:size])
                self.inbox = self.inbox[size:]


def output(text):
    name, mode, scale, configured = text.split(":")
    size = lambda s: tuple(int(v) for v in s.split("x"))
    return name, size(mode), int(scale), size(configured)


def main():
    path, logpath, dump = sys.argv[1], sys.argv[2], sys.argv[3]
    outputs = [output(text) for text in sys.argv[4:]]
    with open(logpath, "a") as log:
        client = Client(None, log, dump, outputs)
        # Ready before the socket shows.
        wake, woken = os.pipe()
        os.set_blocking(woken, False)
        signal.set_wakeup_fd(woken)
        signal.signal(signal.SIGUSR1, lambda *_: setattr(client, "wanted", True))
        # The socket takes its name only once it listens: a client that
        # finds it is never refused.
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.bind(path + ".new")
        server.listen(1)
        os.rename(path + ".new", path)
        client.note("listening")
        client.conn, _ = server.accept()
        try:
            client.serve(wake)
        except (ConnectionError, OSError):
            pass
    os.unlink(path)


main()
