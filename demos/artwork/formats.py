"""The byte formats the framework stores and the resource compiler reads: .bmp and .ico
files, a picture's stored data and an image list's stored images."""

import struct

from paint import Canvas


def bmp(canvas, bits=32):
    """A bottom-up .bmp file of 24 or 32 bits per pixel (32 keeps the alpha bytes): the same
    bytes the framework's bitmap writes."""
    stride = (canvas.width * bits + 31) // 32 * 4
    rows = []
    for row in canvas.bgra(top_down=False):
        if bits == 24:
            row = b"".join(row[i:i + 3] for i in range(0, len(row), 4))
        rows.append(row + bytes(stride - len(row)))
    image = b"".join(rows)
    header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, bits, 0, len(image), 0, 0, 0, 0)
    offset = 14 + len(header)
    return struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset) + header + image


def ico(canvases):
    """An .ico file with one 32-bit image per canvas; the AND mask marks fully transparent
    pixels."""
    images = [_icon_image(c) for c in canvases]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for canvas, image in zip(canvases, images):
        entries += struct.pack("<BBBBHHII", canvas.width % 256, canvas.height % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return directory + entries + b"".join(images)


def _icon_image(canvas):
    colour = b"".join(canvas.bgra(top_down=False))
    mask = _mask_rows(canvas)
    # The height counts the colour image and the mask stacked.
    header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def _mask_rows(canvas):
    stride = (canvas.width + 31) // 32 * 4
    rows = b""
    for row in canvas.bgra(top_down=False):
        bits = bytearray(stride)
        for x in range(canvas.width):
            if row[x * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        rows += bytes(bits)
    return rows


def picture_data(graphic_class, file_bytes):
    """A picture as a form stores it: the graphic's class name, then its file."""
    name = graphic_class.encode("ascii")
    return bytes([len(name)]) + name + file_bytes


def image_list_data(canvases):
    """An image list's stored images: the images side by side as a 32-bit .bmp, then their
    masks, white where a pixel is fully transparent, as a 24-bit .bmp of the same size."""
    width, height = canvases[0].width, canvases[0].height
    strip = Canvas(width * len(canvases), height)
    mask = Canvas(width * len(canvases), height, (0, 0, 0))
    for n, canvas in enumerate(canvases):
        for y in range(height):
            for x in range(width):
                pixel = canvas.pixels[y * width + x]
                strip.pixels[y * strip.width + n * width + x] = list(pixel)
                if _to_byte(pixel[3]) == 0:
                    mask.pixels[y * mask.width + n * width + x] = [1.0, 1.0, 1.0, 1.0]
    return bmp(strip, 32) + bmp(mask, 24)


def _to_byte(value):
    return max(0, min(255, round(value * 255)))
