"""A small raster painter: shapes filled with anti-aliased edges onto an RGBA canvas.

Shapes are predicates inside(x, y) over continuous pixel coordinates (pixel (i, j) covers
[i, i + 1) x [j, j + 1)). Each pixel is sampled on a 4 x 4 grid, so edges get partial
coverage; coverage times the paint's opacity is blended over the canvas ("source over").
Colours are (red, green, blue) or (red, green, blue, alpha), 0 to 255.
"""

import math

SAMPLES = 4


class Canvas:
    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        r, g, b, a = _rgba(background)
        # Straight (not premultiplied) colour, each channel 0.0 to 1.0.
        self.pixels = [[r, g, b, a] for _ in range(width * height)]

    def fill(self, shape, paint, bounds=None):
        """Fills the shape with a colour, or with paint(x, y) -> colour for gradients."""
        x0, y0, x1, y1 = bounds or (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.width, math.ceil(x1)), min(self.height, math.ceil(y1))
        colour_at = paint if callable(paint) else (lambda x, y, c=paint: c)
        step = 1.0 / SAMPLES
        for j in range(y0, y1):
            for i in range(x0, x1):
                hits = sum(1 for sy in range(SAMPLES) for sx in range(SAMPLES)
                           if shape(i + (sx + 0.5) * step, j + (sy + 0.5) * step))
                if hits:
                    self._blend(i, j, _rgba(colour_at(i + 0.5, j + 0.5)), hits / SAMPLES ** 2)

    def _blend(self, i, j, colour, coverage):
        pixel = self.pixels[j * self.width + i]
        source_alpha = colour[3] * coverage
        alpha = source_alpha + pixel[3] * (1 - source_alpha)
        if alpha > 0:
            for c in range(3):
                pixel[c] = (colour[c] * source_alpha + pixel[c] * pixel[3] * (1 - source_alpha)) / alpha
        pixel[3] = alpha

    def bgra(self, top_down=True):
        """Rows of (blue, green, red, alpha) bytes, top row first unless asked otherwise."""
        rows = [self.pixels[j * self.width:(j + 1) * self.width] for j in range(self.height)]
        if not top_down:
            rows.reverse()
        return [bytes(_byte(v) for p in row for v in (p[2], p[1], p[0], p[3])) for row in rows]


def _rgba(colour):
    r, g, b, *a = colour
    return (r / 255, g / 255, b / 255, (a[0] if a else 255) / 255)


def _byte(value):
    return max(0, min(255, round(value * 255)))


def mix(first, second, t):
    """The colour t of the way from first to second (t from 0 to 1)."""
    t = max(0.0, min(1.0, t))
    return tuple(round(a + (b - a) * t) for a, b in zip(_rgba_bytes(first), _rgba_bytes(second)))


def _rgba_bytes(colour):
    return tuple(colour) if len(colour) == 4 else tuple(colour) + (255,)


# Shapes.

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 < r * r


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 < outer * outer


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        dx = max(x0 + radius - x, 0, x - (x1 - radius))
        dy = max(y0 + radius - y, 0, y - (y1 - radius))
        return dx * dx + dy * dy < radius * radius
    return inside


def polygon(points):
    """Even-odd rule."""
    def inside(x, y):
        result = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                result = not result
        return result
    return inside


def star(cx, cy, outer, inner, spikes=5):
    points = []
    for k in range(spikes * 2):
        r = outer if k % 2 == 0 else inner
        angle = math.pi * k / spikes - math.pi / 2
        points.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return polygon(points)


def thick_line(ax, ay, bx, by, width):
    """A segment with round ends."""
    length2 = (bx - ax) ** 2 + (by - ay) ** 2

    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / length2))
        px, py = ax + t * (bx - ax), ay + t * (by - ay)
        return (x - px) ** 2 + (y - py) ** 2 < (width / 2) ** 2
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, cut):
    return lambda x, y: shape(x, y) and not cut(x, y)


def scaled(shape, factor):
    """A shape drawn in a smaller unit space, stretched by factor (icons drawn once for 16 px)."""
    return lambda x, y: shape(x / factor, y / factor)
