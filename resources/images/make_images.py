#!/usr/bin/env python3
"""Draws the program's images and writes them beside this script:

  vorta.ico       MAINICON: a printer with a printed page, 32 x 32, 256 colours
  foldertree.bmp  a folder tree, 16 x 16, beside its greyed copy (32 x 16)
  diskette.bmp    a diskette, 16 x 16
  redcross.bmp    a red cross, 16 x 16

The bitmaps have 16 colours; their bottom-left pixel is the background, which
the buttons draw as transparent. Run it again after changing a drawing; the
files it writes are kept in the repository.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The 16 standard colours, in the order of their indices.
VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)


class Canvas:
    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]

    def fill(self, left, top, right, bottom, colour):
        """Fills the pixels left <= x < right, top <= y < bottom."""
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                self.pixels[y][x] = colour

    def frame(self, left, top, right, bottom, colour):
        self.fill(left, top, right, top + 1, colour)
        self.fill(left, bottom - 1, right, bottom, colour)
        self.fill(left, top, left + 1, bottom, colour)
        self.fill(right - 1, top, right, bottom, colour)

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour


def write_bmp16(path, canvas):
    row_bytes = ((canvas.width + 7) // 8) * 4
    rows = []
    for y in reversed(range(canvas.height)):
        row = bytearray()
        line = canvas.pixels[y] + [0]
        for x in range(0, canvas.width, 2):
            row.append((line[x] << 4) | line[x + 1])
        row += b"\0" * (row_bytes - len(row))
        rows.append(bytes(row))
    bits = b"".join(rows)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in VGA)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 4, 0, len(bits),
                       3780, 3780, 16, 16)
    offset = 14 + len(info) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info + palette + bits)


def write_ico256(path, canvas, palette, transparent):
    """One 32 x 32 image with a 256-entry palette; `transparent` marks the
    pixels that the mask leaves out."""
    size = canvas.width
    xor = b"".join(bytes(canvas.pixels[y]) for y in reversed(range(size)))
    mask_rows = []
    for y in reversed(range(size)):
        bits = 0
        for x in range(size):
            bits = (bits << 1) | (1 if canvas.pixels[y][x] == transparent else 0)
        mask_rows.append(bits.to_bytes(size // 8, "big"))
    mask = b"".join(mask_rows)
    entries = list(palette) + [(0, 0, 0)] * (256 - len(palette))
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in entries)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0, len(xor) + len(mask),
                       0, 0, 0, 0)
    image = info + colours + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(directory + entry + image)


def draw_icon():
    # Palette of the icon: index 0 is the background, masked out; it must be
    # black, since Windows draws an icon's image over the masked-out screen
    # with XOR.
    palette = [
        (0, 0, 0),        # 0 background
        (0, 0, 0),        # 1 outline
        (96, 96, 104),    # 2 dark grey
        (168, 168, 176),  # 3 body grey
        (212, 212, 220),  # 4 light grey
        (255, 255, 255),  # 5 paper
        (0, 64, 160),     # 6 ink blue
        (0, 200, 64),     # 7 lamp green
        (40, 40, 48),     # 8 slot
        (200, 40, 40),    # 9 red mark
    ]
    c = Canvas(32, 32, 0)
    # The sheet going in, at the back.
    c.fill(9, 1, 23, 12, 5)
    c.frame(9, 1, 23, 12, 1)
    for y, right in ((4, 20), (6, 18), (8, 20)):
        c.fill(11, y, right, y + 1, 6)
    # The printer's body with a lit top edge.
    c.fill(2, 11, 30, 24, 3)
    c.fill(3, 12, 29, 13, 4)
    c.frame(2, 11, 30, 24, 1)
    c.fill(3, 22, 29, 23, 2)
    # The paper slot and the lamp.
    c.fill(6, 17, 26, 19, 8)
    c.fill(25, 13, 27, 15, 7)
    # The printed page coming out at the front, with lines of text.
    c.fill(7, 18, 25, 31, 5)
    c.frame(7, 18, 25, 31, 1)
    for y, right in ((21, 22), (23, 20), (25, 22), (27, 17)):
        c.fill(9, y, right, y + 1, 6)
    c.fill(19, 27, 23, 29, 9)
    return c, palette


def draw_folder(c, x, y, body, outline, tab):
    """A small folder of 8 x 5 pixels at (x, y): its tab, then its body."""
    c.fill(x, y, x + 4, y + 1, tab)
    c.fill(x, y + 1, x + 8, y + 5, body)
    c.frame(x, y + 1, x + 8, y + 5, outline)


def draw_folder_tree():
    c = Canvas(32, 16, FUCHSIA)

    def tree(offset, body, outline, line, tab):
        draw_folder(c, offset + 1, 0, body, outline, tab)
        for y in range(5, 13, 2):
            c.put(offset + 3, y, line)
        for x in (5, 7):
            c.put(offset + x, 8, line)
            c.put(offset + x, 13, line)
        draw_folder(c, offset + 7, 5, body, outline, tab)
        draw_folder(c, offset + 7, 10, body, outline, tab)

    tree(0, YELLOW, BLACK, GREY, OLIVE)
    # The disabled copy: the outlines in shadow grey over a white relief; the
    # yellow bodies are left out.
    shadow = Canvas(16, 16, FUCHSIA)
    shape = [[c.pixels[y][x] not in (FUCHSIA, YELLOW) for x in range(16)] for y in range(16)]
    for y in range(16):
        for x in range(16):
            if shape[y][x] and y + 1 < 16 and x + 1 < 16:
                shadow.put(x + 1, y + 1, WHITE)
    for y in range(16):
        for x in range(16):
            if shape[y][x]:
                shadow.put(x, y, GREY)
    for y in range(16):
        for x in range(16):
            c.put(16 + x, y, shadow.pixels[y][x])
    # Keep the bottom-left pixel the background.
    c.put(0, 15, FUCHSIA)
    return c


def draw_diskette():
    c = Canvas(16, 16, FUCHSIA)
    c.fill(1, 1, 15, 15, NAVY)
    c.frame(1, 1, 15, 15, BLACK)
    c.fill(4, 2, 12, 6, SILVER)
    c.fill(9, 3, 11, 5, NAVY)
    c.fill(3, 8, 13, 14, WHITE)
    c.fill(4, 10, 12, 11, GREY)
    c.fill(4, 12, 10, 13, GREY)
    return c


def draw_red_cross():
    c = Canvas(16, 16, FUCHSIA)
    for i in range(2, 14):
        for d in (-1, 0, 1):
            c.put(i + d, i, RED)
            c.put(15 - i + d, i, RED)
    for i in range(2, 14):
        c.put(i + 2, i, MAROON)
        c.put(17 - i, i, MAROON)
    return c


def main():
    icon, palette = draw_icon()
    write_ico256(os.path.join(HERE, "vorta.ico"), icon, palette, 0)
    write_bmp16(os.path.join(HERE, "foldertree.bmp"), draw_folder_tree())
    write_bmp16(os.path.join(HERE, "diskette.bmp"), draw_diskette())
    write_bmp16(os.path.join(HERE, "redcross.bmp"), draw_red_cross())


if __name__ == "__main__":
    main()
