#!/usr/bin/env python3
"""Render the mascot (art/mascot.svg) into the logo and every icon file.

Usage, from the repository root:  python3 tools/render_images.py

rsvg-convert (Debian package librsvg2-bin) rasterizes the vector source;
everything else is done here with the standard library so that the output
holds exactly the PNG chunks we choose, and the same bytes on every run.
"""

import shutil
import struct
import subprocess
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SOURCE = ROOT / "art" / "mascot.svg"

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
RGBA_BYTES = 4
COLOUR_TYPE_RGBA = 6
SRGB_RELATIVE_COLORIMETRIC = 1
PIXELS_PER_METRE = 2835  # 72 dpi
UNIT_METRE = 1

# Sizes of the executable's icon group, in the order of the group directory.
ICO_SIZES = (32, 16, 24, 48, 64, 256)

# ICNS entry types holding PNG data, with the pixel size each one expects.
ICNS_ENTRIES = (
    (b"icp4", 16),
    (b"icp5", 32),
    (b"ic11", 32),    # 16 pt at 2x
    (b"ic12", 64),    # 32 pt at 2x
    (b"ic07", 128),
    (b"ic13", 256),   # 128 pt at 2x
    (b"ic08", 256),
    (b"ic14", 512),   # 256 pt at 2x
    (b"ic09", 512),
    (b"ic10", 1024),  # 512 pt at 2x
)

# Signed-magnitude cost of a filtered byte, for choosing a row filter.
FILTER_COST = bytes(min(v, 256 - v) for v in range(256))


class Image:
    """Straight (not premultiplied) 8-bit RGBA pixels, rows top to bottom."""

    def __init__(self, width, height, pixels):
        if len(pixels) != width * height * RGBA_BYTES:
            raise ValueError(f"{width}x{height} image given {len(pixels)} bytes")
        self.width = width
        self.height = height
        self.pixels = bytes(pixels)

    def rows(self):
        stride = self.width * RGBA_BYTES
        for y in range(self.height):
            yield self.pixels[y * stride:(y + 1) * stride]


# --- PNG reading -------------------------------------------------------------

def read_chunks(data):
    """Yield (type, payload) for each chunk, checking every CRC."""
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError("not a PNG file")
    pos = len(PNG_SIGNATURE)
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        payload = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + payload) != crc:
            raise ValueError(f"bad CRC in {kind!r} chunk")
        yield kind, payload
        pos += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter_row(kind, line, prev, bpp):
    """Undo one PNG row filter in place; `prev` is the reconstructed row above."""
    if kind == 0:
        return
    if kind == 2:
        line[:] = bytes((x + b) & 255 for x, b in zip(line, prev))
        return
    for i in range(len(line)):
        a = line[i - bpp] if i >= bpp else 0
        if kind == 1:
            line[i] = (line[i] + a) & 255
        elif kind == 3:
            line[i] = (line[i] + ((a + prev[i]) >> 1)) & 255
        elif kind == 4:
            c = prev[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + paeth(a, prev[i], c)) & 255
        else:
            raise ValueError(f"unknown PNG filter type {kind}")


def decode_png(data):
    """Decode a non-interlaced 8-bit RGBA PNG, the form rsvg-convert writes."""
    header = None
    compressed = bytearray()
    for kind, payload in read_chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", payload)
        elif kind == b"IDAT":
            compressed += payload
    if header is None:
        raise ValueError("PNG has no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, COLOUR_TYPE_RGBA, 0):
        raise ValueError(f"unsupported PNG form: depth {depth}, "
                         f"colour type {colour}, interlace {interlace}")
    raw = zlib.decompress(bytes(compressed))
    stride = width * RGBA_BYTES
    if len(raw) != height * (stride + 1):
        raise ValueError("PNG image data has the wrong length")
    pixels = bytearray()
    prev = bytes(stride)
    for y in range(height):
        start = y * (stride + 1)
        line = bytearray(raw[start + 1:start + 1 + stride])
        unfilter_row(raw[start], line, prev, RGBA_BYTES)
        pixels += line
        prev = line
    return Image(width, height, pixels)


# --- PNG writing -------------------------------------------------------------

def filtered_candidates(row, prev, bpp):
    left = bytes(bpp) + row[:-bpp]
    up_left = bytes(bpp) + prev[:-bpp]
    yield 0, row
    yield 1, bytes((x - a) & 255 for x, a in zip(row, left))
    yield 2, bytes((x - b) & 255 for x, b in zip(row, prev))
    yield 3, bytes((x - ((a + b) >> 1)) & 255 for x, a, b in zip(row, left, prev))
    yield 4, bytes((x - paeth(a, b, c)) & 255
                   for x, a, b, c in zip(row, left, prev, up_left))


def filter_rows(image):
    """Pick per row the filter with the smallest signed sum, as libpng does."""
    out = bytearray()
    prev = bytes(image.width * RGBA_BYTES)
    for row in image.rows():
        kind, best = min(filtered_candidates(row, prev, RGBA_BYTES),
                         key=lambda candidate: sum(candidate[1].translate(FILTER_COST)))
        out.append(kind)
        out += best
        prev = row
    return bytes(out)


def chunk(kind, payload=b""):
    return (struct.pack(">I", len(payload)) + kind + payload
            + struct.pack(">I", zlib.crc32(kind + payload)))


def encode_png(image, extra_chunks=()):
    """PNG with IHDR, the given ancillary chunks, one IDAT and IEND."""
    header = struct.pack(">IIBBBBB", image.width, image.height, 8,
                         COLOUR_TYPE_RGBA, 0, 0, 0)
    data = zlib.compress(filter_rows(image), 9)
    return (PNG_SIGNATURE + chunk(b"IHDR", header)
            + b"".join(extra_chunks)
            + chunk(b"IDAT", data) + chunk(b"IEND"))


def encode_logo_png(image):
    srgb = chunk(b"sRGB", bytes([SRGB_RELATIVE_COLORIMETRIC]))
    phys = chunk(b"pHYs", struct.pack(">IIB", PIXELS_PER_METRE,
                                      PIXELS_PER_METRE, UNIT_METRE))
    return encode_png(image, (srgb, phys))


# --- Icon containers ---------------------------------------------------------

def build_ico(pngs):
    """ICO whose entries are whole PNG files; 256 is written as 0 by 0."""
    header_size = 6 + 16 * len(ICO_SIZES)
    directory = struct.pack("<HHH", 0, 1, len(ICO_SIZES))
    offset = header_size
    for size in ICO_SIZES:
        side = 0 if size == 256 else size
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32,
                                 len(pngs[size]), offset)
        offset += len(pngs[size])
    return directory + b"".join(pngs[size] for size in ICO_SIZES)


def build_icns(pngs):
    entries = [(kind, pngs[size]) for kind, size in ICNS_ENTRIES]
    toc = b"".join(kind + struct.pack(">I", 8 + len(data)) for kind, data in entries)
    body = b"TOC " + struct.pack(">I", 8 + len(toc)) + toc
    body += b"".join(kind + struct.pack(">I", 8 + len(data)) + data
                     for kind, data in entries)
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


# --- Rendering ---------------------------------------------------------------

def rasterize(size):
    """Render the vector source at size by size pixels."""
    result = subprocess.run(
        ["rsvg-convert", "--format=png", f"--width={size}", f"--height={size}",
         str(SOURCE)],
        check=True, capture_output=True)
    image = decode_png(result.stdout)
    if (image.width, image.height) != (size, size):
        raise ValueError(f"rsvg-convert gave {image.width}x{image.height} "
                         f"for a {size}x{size} request")
    return image


def chunk_names(data):
    return [kind.decode() for kind, _ in read_chunks(data)]


def check_png(data, size, names):
    """Guard against writing a file that does not have the promised form."""
    found = chunk_names(data)
    if found != names:
        raise AssertionError(f"chunks {found}, expected {names}")
    header = struct.unpack(">IIBBBBB", next(read_chunks(data))[1])
    if header != (size, size, 8, COLOUR_TYPE_RGBA, 0, 0, 0):
        raise AssertionError(f"IHDR {header} for a {size} pixel image")


def write(relative_path, data):
    path = ROOT / relative_path
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    print(f"{relative_path}: {len(data)} bytes")


def main():
    if shutil.which("rsvg-convert") is None:
        sys.exit("rsvg-convert not found; install it with: apt-get install librsvg2-bin")

    sizes = sorted(set(ICO_SIZES) | {size for _, size in ICNS_ENTRIES} | {128})
    images = {size: rasterize(size) for size in sizes}

    logo = encode_logo_png(images[1024])
    check_png(logo, 1024, ["IHDR", "sRGB", "pHYs", "IDAT", "IEND"])

    icon_pngs = {}
    for size in sizes:
        icon_pngs[size] = encode_png(images[size])
        check_png(icon_pngs[size], size, ["IHDR", "IDAT", "IEND"])

    write("dist-frontend/logo.png", logo)
    write("icons/32x32.png", icon_pngs[32])
    write("icons/128x128.png", icon_pngs[128])
    write("icons/128x128@2x.png", icon_pngs[256])
    for size in ICO_SIZES:
        write(f"icons/icon-{size}.png", icon_pngs[size])
    write("icons/icon.ico", build_ico(icon_pngs))
    write("icons/icon.icns", build_icns(icon_pngs))


if __name__ == "__main__":
    main()
