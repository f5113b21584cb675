"""Shapes as signed distance functions and a supersampling rasteriser.

A picture is drawn in a 16 x 16 unit square, y pointing down, whatever the
size of the image it is rendered into. A shape answers, for a point, its
signed distance to the shape's edge: negative inside, positive outside. That
gives union, intersection, difference, growing and outlining for free.

Only +, -, *, / and sqrt are used on the sample path: those are correctly
rounded everywhere, so the same script writes the same bytes on any machine.
"""

import math

UNITS = 16.0


class Shape:
    def __init__(self, dist):
        self.dist = dist

    def __call__(self, x, y):
        return self.dist(x, y)

    def __or__(self, other):
        a, b = self.dist, other.dist
        return Shape(lambda x, y: min(a(x, y), b(x, y)))

    def __and__(self, other):
        a, b = self.dist, other.dist
        return Shape(lambda x, y: max(a(x, y), b(x, y)))

    def __sub__(self, other):
        a, b = self.dist, other.dist
        return Shape(lambda x, y: max(a(x, y), -b(x, y)))

    def grow(self, d):
        a = self.dist
        return Shape(lambda x, y: a(x, y) - d)

    def shrink(self, d):
        return self.grow(-d)

    def rim(self, width):
        """The band of the given width just inside the edge."""
        return self - self.shrink(width)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.sqrt((x - cx) ** 2 + (y - cy) ** 2) - r)


def ellipse(cx, cy, rx, ry):
    # Not an exact distance, but exact on the axes and close enough for
    # outlines of a unit or two.
    k = min(rx, ry)
    return Shape(lambda x, y: (math.sqrt(((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2) - 1.0) * k)


def box(x0, y0, x1, y1, radius=0.0):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - radius, (y1 - y0) / 2.0 - radius

    def dist(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.sqrt(max(qx, 0.0) ** 2 + max(qy, 0.0) ** 2)
        return outside + min(max(qx, qy), 0.0) - radius

    return Shape(dist)


def segment(x0, y0, x1, y1, width):
    """A stroke with round ends between two points."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    half = width / 2.0

    def dist(x, y):
        px, py = x - x0, y - y0
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, (px * dx + py * dy) / length2))
        ex, ey = px - t * dx, py - t * dy
        return math.sqrt(ex * ex + ey * ey) - half

    return Shape(dist)


def polyline(points, width):
    shape = segment(*points[0], *points[1], width)
    for a, b in zip(points[1:], points[2:]):
        shape = shape | segment(*a, *b, width)
    return shape


def polygon(points):
    pts = list(points)

    def dist(x, y):
        best = None
        inside = False
        j = len(pts) - 1
        for i in range(len(pts)):
            (xi, yi), (xj, yj) = pts[i], pts[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            length2 = ex * ex + ey * ey
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / length2))
            bx, by = wx - ex * t, wy - ey * t
            d2 = bx * bx + by * by
            if best is None or d2 < best:
                best = d2
            if (yi > y) != (yj > y) and x < xi + (y - yi) * ex / ey:
                inside = not inside
            j = i
        d = math.sqrt(best)
        return -d if inside else d

    return Shape(dist)


def halfplane(nx, ny, x0, y0):
    """Everything on the side of the line through (x0, y0) that the normal
    (nx, ny) points away from."""
    n = math.sqrt(nx * nx + ny * ny)
    nx, ny = nx / n, ny / n
    return Shape(lambda x, y: (x - x0) * nx + (y - y0) * ny)


def bar(x0, y0, x1, y1, width):
    """A rectangle of the given width around the line from (x0, y0) to
    (x1, y1), with square ends."""
    dx, dy = x1 - x0, y1 - y0
    n = math.sqrt(dx * dx + dy * dy)
    px, py = -dy / n * width / 2.0, dx / n * width / 2.0
    return polygon([(x0 + px, y0 + py), (x1 + px, y1 + py), (x1 - px, y1 - py), (x0 - px, y0 - py)])


def linear(c0, c1, x0, y0, x1, y1):
    """A paint that runs from colour c0 at (x0, y0) to c1 at (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def paint(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        return tuple(a + (b - a) * t for a, b in zip(c0, c1))

    return paint


def radial(c0, c1, cx, cy, r):
    """A paint that runs from colour c0 at (cx, cy) to c1 at distance r."""

    def paint(x, y):
        t = min(1.0, math.sqrt((x - cx) ** 2 + (y - cy) ** 2) / r)
        return tuple(a + (b - a) * t for a, b in zip(c0, c1))

    return paint


def render(layers, size, samples=8):
    """Rasterises layers of (shape, paint), later layers on top, into rows of
    pixels, top row first. A paint is an (r, g, b) tuple or a function of the
    point giving one.

    Each pixel gets (r, g, b, coverage, majority): the mean colour of the
    samples that some layer covers, the fraction of samples covered, and the
    paint (or None for nothing) that most of its samples show.
    """
    scale = UNITS / size
    step = 1.0 / samples
    # Distances never change faster than the distance moved, so a layer
    # whose edge is farther from a pixel's centre than the pixel's corners
    # covers all of the pixel or none of it, and its samples need no test.
    reach = scale * 0.7072
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            cx, cy = (px + 0.5) * scale, (py + 0.5) * scale
            candidates = []
            for shape, layer_paint in reversed(layers):
                d = shape(cx, cy)
                if d > reach:
                    continue
                if d < -reach:
                    candidates.append((None, layer_paint))
                    break
                candidates.append((shape, layer_paint))
            sums = [0.0, 0.0, 0.0]
            covered = 0
            votes = {}
            for sy in range(samples):
                y = (py + (sy + 0.5) * step) * scale
                for sx in range(samples):
                    x = (px + (sx + 0.5) * step) * scale
                    paint = None
                    for shape, layer_paint in candidates:
                        if shape is None or shape(x, y) <= 0.0:
                            paint = layer_paint
                            break
                    votes[paint] = votes.get(paint, 0) + 1
                    if paint is None:
                        continue
                    colour = paint if isinstance(paint, tuple) else paint(x, y)
                    covered += 1
                    for c in range(3):
                        sums[c] += colour[c]
            n = samples * samples
            # A tie between paint and nothing goes to the paint; between two
            # paints, to the one met first in the scan.
            majority = max(votes.items(), key=lambda kv: (kv[1], kv[0] is not None))[0]
            if covered:
                rgb = tuple(sums[c] / covered for c in range(3))
            else:
                rgb = (0.0, 0.0, 0.0)
            row.append((rgb[0], rgb[1], rgb[2], covered / n, majority))
        rows.append(row)
    return rows
