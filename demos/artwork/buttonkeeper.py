"""ButtonKeeper's artwork: the panel's picture, the blinking badge, seven thumb-button icons,
the image list's two images and the application icon."""

import math

from formats import bmp, ico, image_list_data, picture_data
from paint import (Canvas, circle, minus, mix, polygon, rect, rounded_rect, scaled, star, thick_line,
                   union)
from targets import FileTarget, FormTarget

FORM = "ButtonKeeper/Unit1.dfm"

WHITE = (255, 255, 255)


def landscape():
    """294 x 110: evening sky, a sun, two rows of hills and a lake."""
    w, h = 294, 110
    canvas = Canvas(w, h)
    canvas.fill(rect(0, 0, w, h), lambda x, y: mix((28, 52, 120), (250, 190, 120), y / 72))
    canvas.fill(circle(226, 40, 26), (255, 230, 160, 70), bounds=(200, 14, 252, 66))
    canvas.fill(circle(226, 40, 15), (255, 244, 200), bounds=(211, 25, 241, 55))
    canvas.fill(lambda x, y: y > 62 + 12 * math.sin(x / 37 + 1.3) + 5 * math.sin(x / 11),
                (92, 110, 150))
    canvas.fill(lambda x, y: y > 76 + 10 * math.sin(x / 29 + 4.0),
                lambda x, y: mix((60, 130, 70), (30, 80, 40), (y - 66) / 44))
    canvas.fill(lambda x, y: ((x - 196) / 70) ** 2 + ((y - 106) / 9) ** 2 < 1,
                lambda x, y: mix((110, 160, 215), (50, 90, 160), (y - 97) / 13), bounds=(126, 97, 266, 110))
    return canvas


def disc_icon(colour, glyph):
    """16 x 16: a coloured disc with a white glyph on it."""
    canvas = Canvas(16, 16)
    canvas.fill(circle(8, 8, 7.6), lambda x, y: mix(colour, (0, 0, 0), y / 40))
    canvas.fill(glyph, WHITE)
    return canvas


def triangle_right(x0, x1, cy=8, half=4):
    return polygon([(x0, cy - half), (x1, cy), (x0, cy + half)])


def triangle_left(x0, x1, cy=8, half=4):
    return polygon([(x1, cy - half), (x0, cy), (x1, cy + half)])


THUMB_GLYPHS = [
    ((40, 160, 60), triangle_right(6, 12)),                                          # play
    ((40, 100, 200), union(rect(5, 4.5, 7.2, 11.5), rect(8.8, 4.5, 11, 11.5))),      # pause
    ((200, 40, 40), rect(5, 5, 11, 11)),                                             # stop
    ((130, 60, 170), union(triangle_left(3.5, 8), triangle_left(8, 12.5))),          # previous
    ((230, 130, 20), union(triangle_right(3.5, 8), triangle_right(8, 12.5))),        # next
    ((220, 70, 140), union(circle(6, 6.8, 2.3), circle(10, 6.8, 2.3),
                           polygon([(3.9, 7.8), (12.1, 7.8), (8, 12.2)]))),          # heart
    ((200, 160, 20), star(8, 8.3, 5, 2.1)),                                          # star
]


def badge():
    """16 x 16: the overlay badge, a red disc with a white exclamation mark."""
    return disc_icon((225, 45, 35), union(rounded_rect(7, 3, 9, 9.6, 1), circle(8, 12, 1.2)))


def check_mark():
    canvas = Canvas(16, 16)
    canvas.fill(union(thick_line(3, 8.5, 6.5, 12, 2.6), thick_line(6.5, 12, 13, 4, 2.6)), (30, 150, 50))
    return canvas


def cross():
    canvas = Canvas(16, 16)
    canvas.fill(union(thick_line(4, 4, 12, 12, 2.6), thick_line(12, 4, 4, 12, 2.6)), (200, 40, 40))
    return canvas


def application_icon(size):
    """A taskbar button in a 16-unit square: a window with a progress bar under it. No badge,
    so it is never taken for the overlay."""
    canvas = Canvas(size, size)
    k = size / 16
    canvas.fill(scaled(rounded_rect(0.5, 1.5, 15.5, 14.5, 2.5), k), lambda x, y: mix((70, 130, 220), (20, 60, 140), y / size))
    canvas.fill(scaled(minus(rect(3, 4, 13, 10.5), rect(4, 6, 12, 9.5)), k), WHITE)
    canvas.fill(scaled(rect(3, 11.5, 13, 13), k), (40, 40, 60))
    canvas.fill(scaled(rect(3, 11.5, 9.5, 13), k), (70, 210, 90))
    return canvas


def targets():
    thumbs = [FormTarget(FORM, f"kplButtonKeeper1.ThumbButtons[{n}]", "Icon.Data", ico([disc_icon(c, g)]))
              for n, (c, g) in enumerate(THUMB_GLYPHS)]
    return thumbs + [
        FormTarget(FORM, "Image1", "Picture.Data", picture_data("TBitmap", bmp(landscape(), 24))),
        FormTarget(FORM, "Image2", "Picture.Data", picture_data("TIcon", ico([badge()]))),
        FormTarget(FORM, "ImageList1", "Bitmap", image_list_data([check_mark(), cross()])),
        FileTarget("ButtonKeeper/ButtonKeeper.ico", ico([application_icon(s) for s in (16, 32, 48)])),
    ]
