#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draws the application icon, a skyline of tall buildings under a transparent sky.

Writes udplamp.png (the 32 x 32 picture as RGBA, for a desktop entry) beside
this script, renderings of the same skyline for desktop menus,
icons/udplamp-<n>.png for n in 48, 64, 128 and 256, and two Windows icons:
udplamp.ico for the program and icons/udplamp-setup.ico for its installer.
Both hold the 32 x 32 picture in 16 colours at 4 bits per pixel with a 1-bit
transparency mask, the same picture in 32-bit colour with alpha, then the
skyline at 16, 24 and 48 pixels in 32-bit colour with alpha, and at 256 pixels
as PNG, as Windows Vista and later read it (the task bar, Explorer's views,
Alt+Tab); the bytes are put together here. Run it
again after changing the drawing; the output is the same on every run.

Needs Pillow (Debian: python3-pil) only to write the PNGs.
"""

import io
import os
import struct

from PIL import Image

SIZE = 32
TRANSPARENT = None

# The 16 colours, as the icon's palette holds them. Index 0 is what the colour
# bitmap carries under the transparent sky; the mask hides it.
PALETTE = [
    (0, 0, 0),          # 0  under the transparent sky
    (14, 22, 46),       # 1  outline
    (28, 46, 98),       # 2  navy
    (40, 74, 150),      # 3  dark blue
    (62, 108, 194),     # 4  blue
    (104, 152, 222),    # 5  light blue
    (172, 206, 244),    # 6  pale blue window
    (236, 242, 250),    # 7  lit window
    (52, 58, 68),       # 8  dark grey
    (88, 94, 106),      # 9  grey
    (128, 136, 148),    # 10 mid grey
    (168, 176, 188),    # 11 light grey
    (204, 210, 218),    # 12 pale grey
    (76, 92, 120),      # 13 slate
    (112, 130, 160),    # 14 steel
    (44, 50, 60),       # 15 street
]
OUTLINE = 1
STREET = 15

# Buildings from the back to the front: left, right (inclusive), roof row,
# face colour, shaded right side, window colour, and an optional crown:
# (left, right, roof row) of a narrower storey on top, plus an antenna column.
BUILDINGS = [
    dict(left=3, right=9, roof=8, face=14, shade=13, window=6),
    dict(left=20, right=26, roof=4, face=12, shade=11, window=5, antenna=(23, 0)),
    dict(left=25, right=31, roof=12, face=5, shade=4, window=7),
    dict(left=0, right=6, roof=15, face=10, shade=9, window=6),
    dict(left=7, right=13, roof=6, face=4, shade=3, window=6, crown=(8, 12, 4), antenna=(10, 0)),
    dict(left=14, right=18, roof=13, face=11, shade=10, window=6),
    dict(left=19, right=24, roof=10, face=3, shade=2, window=5),
    dict(left=24, right=31, roof=18, face=9, shade=8, window=6),
]


def skyline():
    pixels = [[TRANSPARENT] * SIZE for _ in range(SIZE)]

    def fill(left, top, right, bottom, colour):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                pixels[y][x] = colour

    for b in BUILDINGS:
        left, right, roof = b["left"], b["right"], b["roof"]
        if "antenna" in b:
            x, top = b["antenna"]
            fill(x, top, x, roof, b["shade"])
        if "crown" in b:
            cl, cr, ct = b["crown"]
            fill(cl, ct, cr - 1, roof, b["face"])
            fill(cr, ct, cr, roof, b["shade"])
        fill(left, roof, right - 1, SIZE - 1, b["face"])
        fill(right, roof, right, SIZE - 1, b["shade"])
        # Rows of windows every other storey, one pixel wide, one apart.
        for y in range(roof + 2, SIZE - 3, 2):
            for x in range(left + 1, right - 1, 2):
                lit = (x * 5 + y * 3) % 7 == 0
                pixels[y][x] = 7 if lit else b["window"]

    fill(0, SIZE - 2, SIZE - 1, SIZE - 1, STREET)
    return pixels


def outlined(pixels, width):
    # A dark edge against the sky keeps the skyline readable on any
    # background: every pixel within width steps (up, down, left or right) of
    # the sky.
    size = len(pixels)
    result = [row[:] for row in pixels]
    frontier = [(x, y) for y in range(size) for x in range(size) if pixels[y][x] is TRANSPARENT]
    for _ in range(width):
        reached = []
        for x, y in frontier:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < size and 0 <= ny < size and result[ny][nx] not in (TRANSPARENT, OUTLINE):
                    result[ny][nx] = OUTLINE
                    reached.append((nx, ny))
        frontier = reached
    return result


def draw():
    return outlined(skyline(), 1)


# The larger renderings draw the same skyline with each of its pixels made an
# 8 x 8 square and an outline half as wide, then reduce it, so that every size
# shows the same picture with its edges in proportion.
LARGE_SIZES = (48, 64, 128, 256)
LARGE = 256
# The sizes Windows asks of a program's icon beside the two 32 x 32 images.
WINDOWS_SIZES = (16, 24, 48, 256)


def draw_large():
    scale = LARGE // SIZE
    small = skyline()
    big = [[small[y // scale][x // scale] for x in range(LARGE)] for y in range(LARGE)]
    return outlined(big, scale // 2)


def large_images(sizes):
    image = png_image(draw_large())
    # Reduced by averaging, in premultiplied alpha so that the sky's hidden
    # colour never darkens an edge.
    premultiplied = image.convert("RGBa")
    for size in sizes:
        yield size, premultiplied.resize((size, size), Image.BOX).convert("RGBA")


def rgba_ico_image(image):
    # A 32-bit image: BITMAPINFOHEADER, the BGRA bitmap and a 1-bit AND mask
    # (set where the picture is fully transparent, for programs that draw
    # without alpha), both bottom row first, each row a whole number of DWORDs.
    size = image.width
    xor_rows, and_rows = [], []
    for y in reversed(range(size)):
        xor = bytearray()
        bits = 0
        for x in range(size):
            r, g, b, a = image.getpixel((x, y))
            xor += bytes((b, g, r, a))
            bits = bits << 1 | (a == 0)
        xor_rows.append(bytes(xor))
        mask_bytes = (size + 31) // 32 * 4
        and_rows.append((bits << (mask_bytes * 8 - size)).to_bytes(mask_bytes, "big"))
    xor_data, and_data = b"".join(xor_rows), b"".join(and_rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(xor_data) + len(and_data), 0, 0, 0, 0)
    return header + xor_data + and_data


def windows_icon(pixels):
    # The 16-colour picture first, as every version of Windows reads it; the
    # 256-pixel image as PNG, as Vista and later store that size. The window's
    # large icon is loaded at 32 x 32, where Windows takes the deepest image
    # the screen shows: the same picture in 32-bit colour, so that the task
    # bar and Alt+Tab show it with its transparent edges, not in 16 colours.
    images = [(SIZE, 16, 4, ico_image(pixels)), (SIZE, 0, 32, rgba_ico_image(png_image(pixels)))]
    for size, image in large_images(WINDOWS_SIZES):
        data = png_bytes(image) if size == 256 else rgba_ico_image(image)
        images.append((size, 0, 32, data))
    return ico_file(images)


def ico_image(pixels):
    # One image: BITMAPINFOHEADER, 16 RGBQUADs, the 4-bit colour bitmap and the
    # 1-bit AND mask, both stored bottom row first. The header's height counts
    # both bitmaps, hence twice the icon's height.
    xor_rows, and_rows = [], []
    for row in reversed(pixels):
        xor = bytearray()
        for x in range(0, SIZE, 2):
            hi, lo = (0 if p is TRANSPARENT else p for p in row[x:x + 2])
            xor.append(hi << 4 | lo)
        xor_rows.append(bytes(xor))
        bits = 0
        for p in row:
            bits = bits << 1 | (p is TRANSPARENT)
        and_rows.append(bits.to_bytes(SIZE // 8, "big"))   # 4 bytes: already a whole DWORD
    xor_data, and_data = b"".join(xor_rows), b"".join(and_rows)

    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0,
                         len(xor_data) + len(and_data), 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    return header + palette + xor_data + and_data


def ico_file(images):
    # images: (size, colour count, bits per pixel, data); 256 is stored as 0.
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, colours, bits, data in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    return directory + b"".join(data for _, _, _, data in images)


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, "PNG", optimize=False)
    return out.getvalue()


def png_image(pixels):
    image = Image.new("RGBA", (len(pixels), len(pixels)))
    for y, row in enumerate(pixels):
        for x, p in enumerate(row):
            image.putpixel((x, y), (0, 0, 0, 0) if p is TRANSPARENT else PALETTE[p] + (255,))
    return image


def main():
    assert len(PALETTE) == 16
    here = os.path.dirname(os.path.abspath(__file__))
    pixels = draw()
    png_image(pixels).save(os.path.join(here, "udplamp.png"), optimize=False)
    os.makedirs(os.path.join(here, "icons"), exist_ok=True)
    for size, image in large_images(LARGE_SIZES):
        image.save(os.path.join(here, "icons", f"udplamp-{size}.png"), optimize=False)
    # The program and its installer show the same icon.
    icon = windows_icon(pixels)
    for name in ("udplamp.ico", os.path.join("icons", "udplamp-setup.ico")):
        with open(os.path.join(here, name), "wb") as f:
            f.write(icon)


if __name__ == "__main__":
    main()
