"""Reads and writes the game's run records (docs/record-format.md), so the
tests can look inside a record, edit its inputs and damage it."""

import struct
import zlib

MAGIC = b"DDVREC\x1a\n"
TAGS = ["", "TIME", "CALENDAR", "PEEK", "GET", "KEY", "FOCUS", "WINDOW_CREATED", "WINDOW_CALL", "DISPATCH_DONE",
        "DEFAULT_DONE", "DIALOG_BEGIN", "DIALOG_CALL", "DIALOG_END", "DIALOG_TEXT", "MESSAGE_BOX", "SETTINGS_OPEN",
        "SETTINGS_READ", "SETTINGS_WRITE", "SETTINGS_ADD", "SOUND_DEVICE", "SOUND_BUFFER", "SOUND_OK", "SOUND_STATUS", "HTTP_EXCHANGE",
        "PROCESSOR", "BACK_BUFFER", "REDUCED_MOTION", "REPEAT"]
FIELDS = [0, 1, 1, 1, 4, 2, 1, 1, 3, 0, 0, 1, 4, 1, 0, 1, 1, 2, 1, 2, 1, 1, 1, 2, 4, 1, 1, 1, 1]
TEXT = {"DIALOG_TEXT", "HTTP_EXCHANGE"}


class Record:
    def __init__(self, data):
        assert data[:8] == MAGIC, "not a record"
        at = 8
        (self.format,) = struct.unpack_from("<H", data, at)
        at += 2
        n = data[at]
        self.version = data[at + 1:at + 1 + n].decode()
        at += 1 + n
        self.digest, self.pass_limit, self.reads, size, packed, self.crc = struct.unpack_from("<QIQIII", data, at)
        at += struct.calcsize("<QIQIII")
        self.inputs = zlib.decompress(data[at:at + packed])
        assert len(self.inputs) == size
        at += packed
        self.passes, self.best, self.score, self.level, self.finished = struct.unpack_from("<IiiiB", data, at)

    def encode(self):
        header = MAGIC + struct.pack("<HB", self.format, len(self.version)) + self.version.encode()
        packed = zlib.compress(self.inputs, 9)
        header += struct.pack("<QIQIII", self.digest, self.pass_limit, self.reads, len(self.inputs), len(packed),
                              zlib.crc32(self.inputs))
        body = header + packed + struct.pack("<IiiiB", self.passes, self.best, self.score, self.level, self.finished)
        return body + struct.pack("<I", zlib.crc32(body))

    def items(self):
        """(tag name, [values], text) for every item; repeats as they stand."""
        data, at, out = self.inputs, 0, []
        while at < len(data):
            tag = TAGS[data[at]]
            at += 1
            values = []
            for _ in range(FIELDS[TAGS.index(tag)]):
                value, at = _varint(data, at)
                values.append((value >> 1) ^ -(value & 1))
            text = None
            if tag in TEXT:
                length, at = _varint(data, at)
                text = data[at:at + length]
                at += length
            out.append((tag, values, text))
        return out

    def set_items(self, items):
        out = bytearray()
        reads = 0
        for tag, values, text in items:
            out.append(TAGS.index(tag))
            for value in values:
                out += _put_varint((value << 1) ^ (value >> 63))
            if tag in TEXT:
                out += _put_varint(len(text)) + text
            reads += values[0] if tag == "REPEAT" else 1
        self.inputs = bytes(out)
        self.reads = reads


def _varint(data, at):
    value, shift = 0, 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, at


def _put_varint(value):
    value &= (1 << 64) - 1
    out = bytearray()
    while value >= 0x80:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    out.append(value)
    return bytes(out)


def read(path):
    with open(path, "rb") as f:
        return Record(f.read())
