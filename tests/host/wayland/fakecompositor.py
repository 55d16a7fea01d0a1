"""A small Wayland compositor of the tests' own, speaking the wire protocol
over a Unix socket, that tells its one client whatever sizes it is given:
outputs of any mode and scale, layer surfaces configured to any size. It
shows nothing; it writes what the client did, one line an event, to its
log: "attach OUTPUT WIDTHxHEIGHT" for each buffer committed to a surface
on that output, so that a test sees which outputs got pictures.

Usage: fakecompositor.py SOCKET LOG OUTPUT...
OUTPUT: NAME:MODEWxMODEH:SCALE:CONFIGUREDWxCONFIGUREDH

It serves one client and ends when that client goes.
"""
import array
import os
import socket
import struct
import sys

# The globals offered: interface, version.
GLOBALS = [("wl_compositor", 4), ("wl_shm", 1), ("zwlr_layer_shell_v1", 4)]


class Client:
    def __init__(self, conn, log, outputs):
        self.conn = conn
        self.log = log
        self.outputs = outputs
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
        elif kind == "wl_shm" and opcode == 0:
            self.objects[word(0)] = "wl_shm_pool"
        elif kind == "wl_shm_pool" and opcode == 0:  # create_buffer: id, offset, width, height
            self.objects[word(0)] = "wl_buffer"
            self.buffers[word(0)] = (word(2), word(3))
        elif kind == "zwlr_layer_shell_v1" and opcode == 0:  # get_layer_surface: id, surface, output
            self.objects[word(0)] = "zwlr_layer_surface_v1"
            self.data[word(1)] = {"layer": word(0), "output": self.data[word(2)], "buffer": 0, "configured": False}
        elif kind == "wl_surface" and opcode == 1:  # attach
            self.data[obj]["buffer"] = word(0)
        elif kind == "wl_surface" and opcode == 3:  # frame
            self.objects[word(0)] = "wl_callback"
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
                width, height = self.buffers[surface["buffer"]]
                self.note("attach %s %dx%d" % (name, width, height))
                surface["buffer"] = 0

    def serve(self):
        while True:
            data, ancillary, _, _ = self.conn.recvmsg(65536, socket.CMSG_LEN(64 * 4))
            for level, kind, payload in ancillary:
                if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                    fds = array.array("i")
                    fds.frombytes(payload[: len(payload) - len(payload) % 4])
                    for fd in fds:
                        os.close(fd)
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
    path, logpath = sys.argv[1], sys.argv[2]
    outputs = [output(text) for text in sys.argv[3:]]
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(1)
    with open(logpath, "a") as log:
        log.write("listening\n")
        log.flush()
        conn, _ = server.accept()
        try:
            Client(conn, log, outputs).serve()
        except (ConnectionError, OSError):
            pass
    os.unlink(path)


main()
