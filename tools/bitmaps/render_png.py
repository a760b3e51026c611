#!/usr/bin/env python3
"""Renders the toolbar bitmaps that the built modules carry to PNG files for
people to look at: each strip at 1:1 and enlarged with its cell grid.

The bitmaps are read out of the DLLs' resource directories, so the pictures
show exactly what a host loads.

Usage: render_png.py OUT_DIR MODULE.dll|toolbarNNN.bmp ...
"""
import os
import struct
import sys

try:
    import pefile
except ImportError:  # Debian's python3-pefile and python3-pil live with the system interpreter
    sys.path.append("/usr/lib/python3/dist-packages")
    import pefile
from PIL import Image, ImageDraw

RT_BITMAP = 2
SCALE = 8
PIXEL_GRID = (200, 200, 200)
CELL_GRID = (220, 0, 0)


def bitmap_resources(path):
    """(identifier, DIB bytes) of every bitmap in the module, or of one
    toolbarNNN.bmp file."""
    if path.endswith(".bmp"):
        with open(path, "rb") as f:
            yield int(os.path.basename(path)[7:10]), f.read()[14:]
        return
    pe = pefile.PE(path)
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != RT_BITMAP:
            continue
        for name in kind.directory.entries:
            for language in name.directory.entries:
                entry = language.data.struct
                yield name.id, pe.get_data(entry.OffsetToData, entry.Size)


def decode_dib(dib):
    """A 4-bit uncompressed DIB as an RGB image."""
    size, width, height, _, bits = struct.unpack_from("<IiiHH", dib)
    if bits != 4:
        raise ValueError(f"{bits} bits per pixel")
    colours = struct.unpack_from("<I", dib, 32)[0] or 16
    palette = [tuple(dib[size + 4 * i + 2 - k] for k in range(3)) for i in range(colours)]
    stride = (width * 4 + 31) // 32 * 4
    pixels = dib[size + 4 * colours :]
    image = Image.new("RGB", (width, abs(height)))
    for y in range(abs(height)):
        source_row = abs(height) - 1 - y if height > 0 else y
        row = pixels[source_row * stride : (source_row + 1) * stride]
        for x in range(width):
            index = (row[x // 2] >> (0 if x % 2 else 4)) & 0x0F
            image.putpixel((x, y), palette[index])
    return image


# Cell widths of the strips, the same in both modules.
CELL_WIDTH = {177: 16, 178: 24, 179: 49}


def enlarged_with_grid(image, cell_width):
    width, height = image.size
    big = image.resize((width * SCALE, height * SCALE), Image.NEAREST)
    draw = ImageDraw.Draw(big)
    for x in range(0, width * SCALE, SCALE):
        draw.line([(x, 0), (x, height * SCALE)], fill=PIXEL_GRID)
    for y in range(0, height * SCALE, SCALE):
        draw.line([(0, y), (width * SCALE, y)], fill=PIXEL_GRID)
    for x in range(0, width * SCALE + 1, cell_width * SCALE):
        draw.line([(x, 0), (x, height * SCALE)], fill=CELL_GRID, width=2)
    return big


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    out_dir = argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for path in argv[2:]:
        module = os.path.splitext(os.path.basename(path))[0]
        for identifier, dib in bitmap_resources(path):
            image = decode_dib(dib)
            # A .bmp file is named by itself; a module's bitmaps by module and id.
            label = module if path.endswith(".bmp") else f"{module}-{identifier}"
            stem = os.path.join(out_dir, label)
            image.save(stem + "-1x.png")
            enlarged_with_grid(image, CELL_WIDTH[identifier]).save(stem + ".png")
            print(stem + ".png")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
