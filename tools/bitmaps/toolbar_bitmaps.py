#!/usr/bin/env python3
"""Builds the toolbar bitmaps of both modules from their text pictures.

A picture file holds one strip of equal cells, each cell drawn one character
per pixel ('#' black, '.' white):

    bitmap 177: 28 cells of 16 x 16
    cell 0: what the button shows
    ................
    ...

The formula module's strips are drawn; the sample-book module's strips are
derived from them (see derive_booklang), so the two never drift apart.

Usage: toolbar_bitmaps.py {tutorlang|booklang} PICTURE_DIR OUT_DIR
"""
import os
import re
import struct
import sys

BLACK, WHITE = 0, 15
PIXEL_OF = {"#": BLACK, ".": WHITE}

# The standard 16-colour palette, in index order, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

FILE_HEADER_SIZE = 14
INFO_HEADER_SIZE = 40  # BITMAPINFOHEADER
BITS_PER_PIXEL = 4
BI_RGB = 0

# Strips of each module: output name -> picture file it is drawn from.
TUTORLANG_STRIPS = {177: "toolbar177.txt", 178: "toolbar178.txt", 179: "toolbar179.txt"}
# The sample-book editor lacks the formula editor's right-triangle button.
BOOKLANG_177_DROPPED_CELL = 13


class PictureError(Exception):
    pass


class Strip:
    """A strip of equal cells; each cell is a list of rows of palette indices."""

    def __init__(self, cell_width, cell_height, cells):
        self.cell_width = cell_width
        self.cell_height = cell_height
        self.cells = cells

    @property
    def width(self):
        return self.cell_width * len(self.cells)

    def rows(self):
        """Rows of the whole strip, top row first."""
        return [sum((cell[y] for cell in self.cells), []) for y in range(self.cell_height)]


HEADER = re.compile(r"bitmap (\d+): (\d+) cells of (\d+) x (\d+)$")
CELL = re.compile(r"cell (\d+):")


def read_picture(path):
    """Parses a picture file; lines starting with '//' are comments."""
    with open(path, encoding="ascii") as f:
        lines = [line.rstrip("\n") for line in f if not line.startswith("//")]
    lines = [line for line in lines if line.strip()]
    where = os.path.basename(path)
    header = HEADER.match(lines[0]) if lines else None
    if not header:
        raise PictureError(f"{where}: first line must be 'bitmap N: C cells of W x H'")
    count, width, height = (int(v) for v in header.groups()[1:])
    body = lines[1:]
    cells = []
    while body:
        label = CELL.match(body[0])
        if not label or int(label.group(1)) != len(cells):
            raise PictureError(f"{where}: expected 'cell {len(cells)}:', found {body[0]!r}")
        rows, body = body[1 : 1 + height], body[1 + height :]
        cells.append(parse_cell(rows, width, height, f"{where} cell {len(cells)}"))
    if len(cells) != count:
        raise PictureError(f"{where}: {len(cells)} cells drawn, header says {count}")
    return Strip(width, height, cells)


def parse_cell(rows, width, height, where):
    if len(rows) != height:
        raise PictureError(f"{where}: {len(rows)} rows, expected {height}")
    cell = []
    for row in rows:
        if len(row) != width or set(row) - set(PIXEL_OF):
            raise PictureError(f"{where}: row {row!r} is not {width} of '#' and '.'")
        cell.append([PIXEL_OF[ch] for ch in row])
    if all(p == WHITE for row in cell for p in row):
        raise PictureError(f"{where}: blank cell")
    return cell


def shifted_right(cell, where):
    """The cell one pixel further right; the rightmost column must be white,
    so that the shift loses nothing of the glyph."""
    if any(row[-1] != WHITE for row in cell):
        raise PictureError(f"{where}: glyph touches the right edge and would lose a column")
    return [[WHITE] + row[:-1] for row in cell]


def derive_booklang(strips):
    """The sample-book editor's strips: 177 without the right triangle, the
    cells after it one pixel further right; 178 without its last cell."""
    formula = strips[177]
    cells = formula.cells[:BOOKLANG_177_DROPPED_CELL]
    for index in range(BOOKLANG_177_DROPPED_CELL + 1, len(formula.cells)):
        cells.append(shifted_right(formula.cells[index], f"bitmap 177 cell {index}"))
    functions = strips[178]
    return {
        177: Strip(formula.cell_width, formula.cell_height, cells),
        178: Strip(functions.cell_width, functions.cell_height, functions.cells[:-1]),
    }


def row_stride(width):
    """Bytes per row: 4 bits a pixel, rows padded to a multiple of 4 bytes."""
    return (width * BITS_PER_PIXEL + 31) // 32 * 4


def pack_row(row):
    padded = row + [0] * (len(row) % 2)
    data = bytes((padded[i] << 4) | padded[i + 1] for i in range(0, len(padded), 2))
    return data + b"\0" * (row_stride(len(row)) - len(data))


def bmp_bytes(strip):
    """A .bmp file: file header, BITMAPINFOHEADER, palette, bottom-up rows."""
    pixels = b"".join(pack_row(row) for row in reversed(strip.rows()))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + len(palette)
    info = struct.pack(
        "<IiiHHIIiiII",
        INFO_HEADER_SIZE,
        strip.width,
        strip.cell_height,  # positive: bottom-up
        1,  # planes
        BITS_PER_PIXEL,
        BI_RGB,
        len(pixels),  # biSizeImage: the exact size of the pixel rows
        0,  # biXPelsPerMeter: no preferred resolution
        0,  # biYPelsPerMeter
        0,  # biClrUsed: 0 = the full 16-colour palette
        0,  # biClrImportant: 0 = all colours
    )
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return file_header + info + palette + pixels


def module_strips(module, picture_dir):
    strips = {n: read_picture(os.path.join(picture_dir, f)) for n, f in TUTORLANG_STRIPS.items()}
    if module == "tutorlang":
        return strips
    if module == "booklang":
        return derive_booklang(strips)
    raise PictureError(f"unknown module {module!r}")


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    module, picture_dir, out_dir = argv[1:]
    try:
        strips = module_strips(module, picture_dir)
    except PictureError as error:
        print(f"toolbar_bitmaps: {error}", file=sys.stderr)
        return 1
    os.makedirs(out_dir, exist_ok=True)
    for number, strip in strips.items():
        with open(os.path.join(out_dir, f"toolbar{number}.bmp"), "wb") as f:
            f.write(bmp_bytes(strip))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
