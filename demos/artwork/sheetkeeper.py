"""SheetKeeper's artwork: the first page's picture, the speed button's two-state glyph and the
application icon. The theme is the program's own: pages with tabs, each with a thumbnail of its
own above a taskbar."""

from formats import bmp, ico, picture_data
from paint import Canvas, circle, mix, rect, rounded_rect, scaled, union
from targets import FileTarget, FormTarget

FORM = "SheetKeeper/Unit1.dfm"

WHITE = (255, 255, 255)
# One colour per page, in page order.
PAGE_COLOURS = [(230, 90, 60), (60, 150, 220), (90, 180, 80), (240, 180, 40)]
# The glyph's transparent colour: the speed button takes it from the bottom-left pixel.
GLYPH_BACKGROUND = (255, 0, 255)


def sheet(x0, y0, x1, y1, tab_x, tab_w, tab_h=8, radius=3):
    """A page with its tab standing on its top edge."""
    return union(rounded_rect(x0, y0, x1, y1, radius),
                 rounded_rect(tab_x, y0 - tab_h, tab_x + tab_w, y0 + radius, radius))


def taskbar_picture():
    """294 x 110: four tabbed pages fanned out on the left, and on the right a taskbar button
    with the four thumbnails popped up above it."""
    w, h = 294, 110
    canvas = Canvas(w, h)
    canvas.fill(rect(0, 0, w, h), lambda x, y: mix((24, 40, 84), (70, 120, 170), y / h))
    # The pages, back to front, each shifted down and right.
    for n, colour in enumerate(PAGE_COLOURS):
        x, y = 12 + n * 14, 18 + n * 12
        canvas.fill(sheet(x, y, x + 92, y + 50, x + 6 + n * 20, 18), colour)
        canvas.fill(rect(x + 8, y + 10, x + 84, y + 14), WHITE + (150,))
        canvas.fill(rect(x + 8, y + 20, x + 60, y + 24), WHITE + (150,))
    # The taskbar strip, its button, and the thumbnails above it.
    canvas.fill(rect(150, 92, w, h), (20, 26, 44))
    canvas.fill(rounded_rect(206, 94, 244, 108, 3), (90, 130, 200))
    for n, colour in enumerate(PAGE_COLOURS):
        x = 154 + n * 35
        canvas.fill(rounded_rect(x, 46, x + 31, 84, 3), (230, 236, 246, 220))
        canvas.fill(rect(x + 3, 52, x + 28, 80), colour)
        canvas.fill(rect(x + 3, 52, x + 28, 56), mix(colour, WHITE, 0.5))
    canvas.fill(circle(270, 22, 9), (255, 236, 170))
    return canvas


def glyph():
    """32 x 16: the button's up image and its disabled image side by side."""
    canvas = Canvas(32, 16, GLYPH_BACKGROUND)
    for left, body, tab in ((0, (60, 150, 220), (30, 90, 170)), (16, (192, 192, 192), (128, 128, 128))):
        canvas.fill(rect(left + 2, 5, left + 14, 14), body)
        canvas.fill(rect(left + 2, 2, left + 8, 6), tab)
        canvas.fill(rect(left + 4, 8, left + 12, 9), WHITE)
        canvas.fill(rect(left + 4, 11, left + 10, 12), WHITE)
    return canvas


def application_icon(size):
    """In a 16-unit square: two tabbed pages, the front one with a thumbnail's frame."""
    canvas = Canvas(size, size)
    k = size / 16
    canvas.fill(scaled(sheet(0.5, 3, 11.5, 11, 1.5, 4.5, 2, 1), k), PAGE_COLOURS[1])
    canvas.fill(scaled(sheet(4, 7, 15.5, 15, 9.5, 4.5, 2, 1), k), PAGE_COLOURS[0])
    canvas.fill(scaled(rect(6, 9, 13, 13.5), k), WHITE)
    canvas.fill(scaled(rect(7, 10, 12, 12.5), k), PAGE_COLOURS[2])
    return canvas


def targets():
    return [
        FormTarget(FORM, "Image1", "Picture.Data", picture_data("TBitmap", bmp(taskbar_picture(), 24))),
        FormTarget(FORM, "SpeedButton1", "Glyph.Data", bmp(glyph(), 24)),
        FileTarget("SheetKeeper/SheetKeeper.ico", ico([application_icon(s) for s in (16, 32, 48)])),
    ]
