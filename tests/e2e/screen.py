"""Screenshots of the private display, as plain RGB pixels."""

import os
import subprocess
from dataclasses import dataclass
from pathlib import Path

BACKGROUND = (0x0D, 0x00, 0x15)


@dataclass(frozen=True)
class Image:
    width: int
    height: int
    rgb: bytes

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.rgb[offset:offset + 3])

    def crop(self, left, top, width, height):
        rows = (self.rgb[((top + row) * self.width + left) * 3:][:width * 3] for row in range(height))
        return Image(width, height, b"".join(rows))

    def pixels(self):
        data = self.rgb
        return (tuple(data[i:i + 3]) for i in range(0, len(data), 3))

    def fraction(self, predicate):
        total = self.width * self.height
        return sum(1 for p in self.pixels() if predicate(p)) / total

    def save(self, path):
        Path(path).write_bytes(b"P6\n%d %d\n255\n" % (self.width, self.height) + self.rgb)
        return path


def parse_ppm(data):
    """Binary PPM (P6) with 8-bit samples; comments are not expected from ImageMagick."""
    fields, offset = [], 0
    while len(fields) < 4:
        while data[offset:offset + 1].isspace():
            offset += 1
        end = offset
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[offset:end])
        offset = end
    magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic != b"P6" or maxval != 255:
        raise ValueError(f"unexpected image format {magic!r} with maximum {maxval}")
    start = offset + 1
    return Image(width, height, data[start:start + width * height * 3])


def capture(desktop, left=0, top=0, width=None, height=None):
    """The display's pixels now, or the given rectangle of them."""
    ppm = subprocess.run(
        ["import", "-silent", "-window", "root", "-depth", "8", "ppm:-"],
        env=desktop.env(), capture_output=True, check=True, timeout=60,
    ).stdout
    image = parse_ppm(ppm)
    if width is None:
        return image
    return image.crop(left, top, width, height)


def keep(image, name):
    """Saves an image for a person to look at when MIVORA_E2E_ARTIFACTS names a folder."""
    folder = os.environ.get("MIVORA_E2E_ARTIFACTS")
    if not folder:
        return None
    Path(folder).mkdir(parents=True, exist_ok=True)
    return image.save(Path(folder) / f"{name}.ppm")


def close_to(colour, expected, tolerance=3):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))
