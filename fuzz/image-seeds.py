#!/usr/bin/env python3
"""Writes the seeds of the image_memory target: tiny BMP and PNG images, each behind the byte that
chooses its kind (0 BMP, 1 PNG), and the image tests' files that the image library alone reads wrong
(tests/engine/render/images), behind the BMP byte: the V5 BMP reads, the others start inputs that
must be refused. Usage: fuzz/image-seeds.py [corpus folder] (default: the corpus beside this
script)."""

import os
import struct
import sys
import zlib

# Three pixels wide, two rows, top row first: (r, g, b, a).
PIXELS = [[(255, 0, 0, 255), (0, 255, 0, 200), (0, 0, 255, 100)],
          [(10, 20, 30, 40), (50, 60, 70, 80), (90, 100, 110, 120)]]


def bmp(bits, top_first=False):
    """An uncompressed BMP of 24 or 32 bits a pixel; rows bottom first unless the height is negative."""
    rows = PIXELS if top_first else list(reversed(PIXELS))
    data = b""
    for row in rows:
        line = b"".join(bytes((b, g, r, a)[: bits // 8]) for (r, g, b, a) in row)
        data += line + b"\0" * (-len(line) % 4)
    height = -len(PIXELS) if top_first else len(PIXELS)
    info = struct.pack("<IiiHHIIiiII", 40, len(PIXELS[0]), height, 1, bits, 0, len(data), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return head + info + data


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png(colour_type):
    """A PNG of 8-bit RGBA (6), RGB (2) or palette (3) pixels."""
    palette = []
    raw = b""
    for row in PIXELS:
        raw += b"\0"
        for p in row:
            if colour_type == 6:
                raw += bytes(p)
            elif colour_type == 2:
                raw += bytes(p[:3])
            else:
                if p[:3] not in palette:
                    palette.append(p[:3])
                raw += bytes((palette.index(p[:3]),))
    out = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", len(PIXELS[0]), len(PIXELS), 8, colour_type, 0, 0, 0))
    if colour_type == 3:
        out += png_chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    return out + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b"")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "corpus")
    folder = os.path.join(corpus, "image_memory")
    os.makedirs(folder, exist_ok=True)
    seeds = {
        "rgb24.bmp": b"\0" + bmp(24),
        "rgba32.bmp": b"\0" + bmp(32),
        "top_first.bmp": b"\0" + bmp(24, top_first=True),
        "rgba.png": b"\1" + png(6),
        "rgb.png": b"\1" + png(2),
        "palette.png": b"\1" + png(3),
    }
    fixtures = os.path.join(here, "..", "tests", "engine", "render", "images")
    for name in sorted(os.listdir(fixtures)):
        with open(os.path.join(fixtures, name), "rb") as f:
            seeds[name] = b"\0" + f.read()
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
