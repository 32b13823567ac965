#!/usr/bin/env python3
"""Writes the small hand-made drawings of the fuzz seed corpus (corpus/dwg_reader_fuzz/). The sample
drawings of ../shared/dwg-samples are given to the fuzzer as a second seed folder at run time
and are not copied here."""
import os
import struct
import zlib

SENTINEL = bytes.fromhex("1F256D07D43628289D57CA3F9D44102B")


def dib(width, height, bits, palette, pixels):
    head = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835, len(palette), 0)
    return head + b"".join(struct.pack("<I", c) for c in palette) + pixels


def png(width, height, rgb_rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + row for row in rgb_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def drawing(version, entries):
    head = version.ljust(0x0D, b"\0")
    address = 0x0D + 4 + 0x20
    head += struct.pack("<I", address) + b"\x55" * 0x20
    table = b""
    data = b""
    at = address + 21 + 9 * len(entries)
    for code, payload in entries:
        table += struct.pack("<BII", code, at + len(data), len(payload))
        data += payload
    section = SENTINEL + struct.pack("<IB", 21 + len(table) + len(data), len(entries)) + table + data
    return head + section + b"\x77" * 16


header = b"\x01" * 80
bmp8 = dib(4, 2, 8, [0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00], bytes([0, 1, 2, 3, 3, 2, 1, 0]))
bmp24 = dib(2, 2, 24, [], bytes(range(6)) + b"\0\0" + bytes(range(6, 12)) + b"\0\0")
bmp32 = dib(2, -1, 32, [], bytes(range(8)))
picture = png(3, 2, [b"\x10\x20\x30" * 3, b"\xff\x00\x00" * 3])

seeds = {
    "bitmap8.dwg": drawing(b"AC1015", [(1, header), (2, bmp8)]),
    "bitmap24.dwg": drawing(b"AC1018", [(1, header), (2, bmp24)]),
    "bitmap32.dwg": drawing(b"AC1021", [(2, bmp32)]),
    "png.dwg": drawing(b"AC1032", [(1, header), (6, picture)]),
    "png_and_bitmap.dwg": drawing(b"AC1027", [(2, bmp8), (6, picture)]),
    "metafile.dwg": drawing(b"AC1014", [(1, header), (3, b"\x01\x00\x09\x00" * 8)]),
    "header_only.dwg": drawing(b"AC1032", [(1, header)]),
    "release12.dwg": b"AC1009" + b"\0" * 64,
}
folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "dwg_reader_fuzz")
os.makedirs(folder, exist_ok=True)
for name, content in seeds.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(content)
