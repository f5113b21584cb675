"""The program's pictures, each a list of (shape, paint) layers in the 16 x 16
unit square, bottom layer first."""

from raster import (bar, box, circle, ellipse, halfplane, linear, polygon, polyline, radial,
                    segment)
from ico import VGA16

# Globe with a network cable ------------------------------------------------

# Centre and radius on whole units keep the outline round at 16 x 16.
GLOBE = circle(7.0, 6.0, 6.0)
GLOBE_INNER = GLOBE.shrink(0.9)

AMERICAS = polygon([(2.8, 2.6), (5.2, 1.6), (6.2, 2.8), (5.4, 4.6), (4.4, 5.2), (5.2, 6.8),
                    (6.2, 8.0), (5.6, 10.2), (4.6, 11.4), (4.0, 9.2), (3.2, 7.4), (2.2, 5.6)])
EURAFRICA = polygon([(8.2, 1.4), (10.8, 1.2), (12.2, 3.0), (11.2, 4.2), (12.0, 5.8), (11.6, 8.2),
                     (10.2, 10.2), (9.2, 8.6), (8.8, 6.6), (7.8, 5.4), (8.4, 3.8)])

OUTLINE_BLUE = (15, 45, 120)
OCEAN = radial((150, 210, 255), (25, 85, 195), 5.0, 3.5, 9.0)
LAND = radial((140, 220, 100), (30, 125, 45), 5.0, 3.5, 9.0)

# The cable drops from the globe and runs right into an RJ45 plug.
# Mid grey shows on light and on dark taskbars alike.
CABLE_GREY = (118, 122, 138)
PLUG_RIM = (62, 64, 78)
CABLE = polyline([(8.6, 11.0), (8.6, 14.0), (11.5, 14.0)], 1.8)
PLUG = box(11.0, 11.6, 16.0, 16.0, 0.6)
PLUG_FACE = linear((230, 234, 240), (140, 145, 160), 11.0, 11.6, 13.0, 16.0)
CONTACTS = box(14.6, 12.6, 15.2, 15.0)
GOLD = (240, 190, 40)


def globe_layers():
    return [
        (CABLE, CABLE_GREY),
        (PLUG, PLUG_RIM),
        (PLUG.shrink(0.9), PLUG_FACE),
        (CONTACTS, GOLD),
        (GLOBE, OUTLINE_BLUE),
        (GLOBE_INNER, OCEAN),
        ((AMERICAS | EURAFRICA) & GLOBE_INNER, LAND),
    ]


def globe_off_layers():
    # The cross sits in the free corner under the globe, so both stay legible.
    # Its strokes run between pixel centres so that each is a clean staircase
    # two pixels wide at 16 x 16.
    cross = segment(1.0, 8.5, 7.0, 14.5, 1.27) | segment(7.0, 8.5, 1.0, 14.5, 1.27)
    return globe_layers() + [
        (cross.grow(0.6), (110, 0, 0)),
        (cross, linear((255, 80, 70), (215, 10, 10), 1.0, 8.5, 7.0, 14.5)),
    ]


# Tools: a hammer laid over a paint brush, crossed ------------------------------


def _along(origin, u, v, points):
    """Points given as (along u, along v) from origin."""
    return [(origin[0] + a * u[0] + b * v[0], origin[1] + a * u[1] + b * v[1]) for a, b in points]


def tools_layers():
    r = 0.70710678
    down, up = (r, r), (r, -r)  # the two diagonals, towards bottom right and top right

    # The brush lies on the falling diagonal, its tip in the top left corner.
    brush_handle = segment(14.2, 14.2, 8.6, 8.6, 2.2)
    ferrule = bar(9.0, 9.0, 6.6, 6.6, 3.0)
    bristles = polygon(_along((6.6, 6.6), down, up,
                              [(0.0, 1.5), (-2.4, 1.8), (-5.6, 0.6), (-7.0, 0.0), (-5.6, -0.6),
                               (-2.4, -1.8), (0.0, -1.5)]))
    paint_tip = bristles & halfplane(1.0, 1.0, 5.2, 5.2)

    # The hammer's handle rises to the top right corner, its head across it.
    hammer_handle = segment(1.8, 14.2, 11.0, 5.0, 2.0)
    centre = (11.4, 4.6)
    head = polygon(_along(centre, down, up,
                          [(2.8, 1.7), (-1.2, 1.7), (-3.8, 0.8), (-3.8, -0.8), (-1.2, -1.7),
                           (2.8, -1.7)]))
    face = head & halfplane(-1.0, -1.0, centre[0] + 1.9 * r, centre[1] + 1.9 * r)

    dark = (45, 32, 24)
    steel_dark = (38, 40, 48)
    return [
        (brush_handle.grow(0.6), dark),
        (brush_handle, linear((240, 80, 60), (165, 25, 20), 12.4, 10.4, 10.4, 12.4)),
        (ferrule.grow(0.6), steel_dark),
        (ferrule, linear((240, 242, 248), (140, 145, 160), 7.0, 8.6, 8.6, 7.0)),
        (bristles.grow(0.6), dark),
        (bristles, (95, 60, 35)),
        (paint_tip, linear((90, 170, 255), (20, 80, 200), 2.0, 4.0, 4.0, 2.0)),
        (hammer_handle.grow(0.6), dark),
        (hammer_handle, linear((245, 200, 130), (180, 118, 55), 5.0, 9.6, 6.4, 11.0)),
        (head.grow(0.6), steel_dark),
        (head, linear((235, 238, 245), (95, 100, 115), 10.0, 3.2, 12.8, 6.0)),
        (face, (120, 125, 140)),
    ]


# Red cross, on the 16 colours ----------------------------------------------

RED, MAROON, WHITE = VGA16[9], VGA16[1], VGA16[15]


def cross_layers():
    stroke = segment(3.5, 3.5, 12.5, 12.5, 3.0) | segment(12.5, 3.5, 3.5, 12.5, 3.0)
    return [
        (stroke.grow(1.0), MAROON),
        (stroke, RED),
    ]


# Blue floppy disk, on the 16 colours ---------------------------------------

NAVY, BLUE, SILVER, GREY = VGA16[4], VGA16[12], VGA16[7], VGA16[8]


def save_layers():
    body = polygon([(1, 1), (13, 1), (15, 3), (15, 15), (1, 15)])
    return [
        (body, NAVY),
        (body.shrink(1.0), BLUE),
        (box(4, 1, 12, 6), NAVY),
        (box(5, 1, 11, 5), SILVER),
        (box(8, 2, 10, 4), NAVY),
        (box(3, 8, 13, 15), NAVY),
        (box(4, 9, 12, 15), WHITE),
        (box(5, 10, 11, 11) | box(5, 12, 11, 13), GREY),
    ]


# Yellow speech bubble with a question mark ---------------------------------


def help_layers():
    bubble = ellipse(8.0, 6.5, 8.0, 6.5) | polygon([(2.6, 9.8), (1.2, 15.6), (7.0, 12.0)])
    # The mark lies on whole units so its strokes stay sharp.
    ring = circle(8.0, 5.0, 3.0) - circle(8.0, 5.0, 1.0)
    hook = ring & (halfplane(0.0, 1.0, 0.0, 5.0) | halfplane(-1.0, 0.0, 8.0, 0.0))
    stem = box(7.0, 7.0, 9.0, 9.0)
    dot = box(7.0, 10.0, 9.0, 12.0)
    mark = hook | stem | dot
    return [
        (bubble, (150, 105, 0)),
        (bubble.shrink(0.9), linear((255, 250, 180), (245, 195, 20), 8.0, 1.0, 8.0, 12.0)),
        (mark, (25, 45, 140)),
    ]


# Bar chart with the running total's line ------------------------------------


def chart_layers():
    # Stacked bars on whole units, incoming below and outgoing above, as the
    # statistics window draws a day; the line climbs over them.
    frame = box(0.5, 0.5, 15.5, 15.5, 1.5)
    bars = [(2.0, 9.0, 11.0), (5.0, 7.0, 9.0), (8.0, 10.0, 12.0), (11.0, 5.0, 7.0)]
    incoming = outgoing = None
    for x, top, middle in bars:
        low = box(x, middle, x + 2.0, 14.0)
        high = box(x, top, x + 2.0, middle)
        incoming = low if incoming is None else incoming | low
        outgoing = high if outgoing is None else outgoing | high
    line = polyline([(2.0, 8.0), (6.0, 5.5), (9.5, 4.5), (14.0, 1.8)], 1.4)
    return [
        (frame, (110, 118, 140)),
        (frame.shrink(0.9), linear((255, 255, 255), (222, 226, 236), 8.0, 1.0, 8.0, 15.0)),
        (incoming, linear((90, 160, 250), (30, 80, 200), 0.0, 5.0, 0.0, 14.0)),
        (outgoing, linear((140, 225, 120), (40, 150, 60), 0.0, 5.0, 0.0, 12.0)),
        (line.grow(0.5), (255, 255, 255)),
        (line, (215, 30, 30)),
    ]


# Signal bars: the connections the program can count ---------------------------


def signal_layers():
    # Four bars rising to the right on whole units, outlined dark; the two
    # lowest lit green as a link that carries, the upper ones grey.
    bars = [box(1.0 + 4.0 * i, 12.0 - 3.5 * i, 4.0 + 4.0 * i, 15.0, 0.4) for i in range(4)]
    layers = []
    for i, bar_shape in enumerate(bars):
        layers.append((bar_shape, (30, 45, 60)))
        fill = (linear((150, 235, 120), (30, 140, 50), 0.0, 1.0, 0.0, 15.0) if i < 3 else
                linear((235, 238, 245), (150, 155, 170), 0.0, 1.0, 0.0, 15.0))
        layers.append((bar_shape.shrink(0.9), fill))
    return layers


# name, layers, size, bits per pixel, rendering mode
ICONS = [
    ("globe.ico", globe_layers, 16, 8, "blend"),
    ("globe_off.ico", globe_off_layers, 16, 8, "blend"),
    ("tools.ico", tools_layers, 16, 32, "blend"),
    ("cross.ico", cross_layers, 16, 4, "majority"),
    ("save.ico", save_layers, 16, 4, "majority"),
    ("help.ico", help_layers, 16, 8, "blend"),
    ("chart.ico", chart_layers, 16, 32, "blend"),
    ("signal.ico", signal_layers, 16, 32, "blend"),
    ("pelmora.ico", globe_layers, 32, 8, "blend"),
]


# The small images the program carries in one file, in the order of their
# image numbers (1, 2, 3, 7, 8, 9, 10, 11): entry k of images.ico is the
# k-th of these.
BUNDLED = ["globe.ico", "globe_off.ico", "chart.ico", "tools.ico", "cross.ico", "save.ico",
           "help.ico", "signal.ico"]
