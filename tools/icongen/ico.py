"""Writes single-image ICO files from rendered pixels.

The layout is the classic one that every Windows version reads: ICONDIR,
one ICONDIRENTRY, then the image as a BITMAPINFOHEADER (height doubled for
the colour bits and the mask), the palette for 4 and 8 bits per pixel, the
colour bits and the one-bit AND mask, every row bottom-up and padded to four
bytes. A palette holds only the colours the image uses, their number in the
header's biClrUsed.
"""

import struct

# The 16 colours of the standard Windows palette, in its order.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def row_length(width, bpp):
    return (width * bpp + 31) // 32 * 4


def file_length(size, bpp, colours=0):
    """Length of the file of one size x size image with `colours` palette entries."""
    return 6 + 16 + 40 + 4 * colours + size * (row_length(size, bpp) + row_length(size, 1))


def _clamp(v):
    return max(0, min(255, int(round(v))))


def _opaque_pixels(rows, mode):
    """Rows of (r, g, b, a) bytes for a format with a one-bit mask: a pixel is
    either shown (a = 255) or not (a = 0)."""
    out = []
    for row in rows:
        line = []
        for r, g, b, coverage, majority in row:
            if mode == "majority":
                if majority is None:
                    line.append((0, 0, 0, 0))
                else:
                    line.append(tuple(_clamp(c) for c in majority) + (255,))
            elif coverage >= 0.5:
                line.append((_clamp(r), _clamp(g), _clamp(b), 255))
            else:
                line.append((0, 0, 0, 0))
        out.append(line)
    return out


def _alpha_pixels(rows):
    out = []
    for row in rows:
        line = []
        for r, g, b, coverage, _ in row:
            a = _clamp(coverage * 255)
            line.append((_clamp(r), _clamp(g), _clamp(b), a) if a else (0, 0, 0, 0))
        out.append(line)
    return out


def _nearest(palette, colour):
    best, best_d = 0, None
    for i, p in enumerate(palette):
        d = sum((a - b) ** 2 for a, b in zip(p, colour))
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


def _channel_range(colours, k):
    return max(c[k] for c, _ in colours) - min(c[k] for c, _ in colours)


def _median_cut(weights, count):
    """Reduces a {colour: pixel count} histogram to at most count colours."""
    boxes = [sorted(weights.items())]
    while len(boxes) < count:
        splittable = [bx for bx in boxes if len(bx) > 1]
        if not splittable:
            break
        # Split the box with the widest channel at that channel's weighted median.
        target = max(splittable, key=lambda bx: max(_channel_range(bx, k) for k in range(3)))
        channel = max(range(3), key=lambda k: _channel_range(target, k))
        target.sort(key=lambda cw: (cw[0][channel], cw[0]))
        half = sum(w for _, w in target) / 2.0
        acc, cut = 0, len(target) - 1
        for i, (_, w) in enumerate(target):
            acc += w
            if acc >= half:
                cut = max(1, min(len(target) - 1, i + 1))
                break
        boxes.remove(target)
        boxes += [target[:cut], target[cut:]]
    palette = []
    for bx in boxes:
        total = sum(w for _, w in bx)
        palette.append(tuple(_clamp(sum(c[k] * w for c, w in bx) / total) for k in range(3)))
    return sorted(set(palette))


def _palette_for(pixels, bpp):
    """Black comes first: masked pixels use index 0, and the screen XORed
    with black stays as it is. At 4 bits it is the standard palette."""
    weights = {}
    for row in pixels:
        for r, g, b, a in row:
            if a and (r, g, b) != (0, 0, 0):
                weights[(r, g, b)] = weights.get((r, g, b), 0) + 1
    if bpp == 4:
        for colour in weights:
            if colour not in VGA16:
                raise ValueError("colour %r is not in the 16-colour palette" % (colour,))
        return list(VGA16)
    limit = (1 << bpp) - 1
    colours = sorted(weights) if len(weights) <= limit else _median_cut(weights, limit)
    colours = [c for c in colours if c != (0, 0, 0)]
    return [(0, 0, 0)] + colours[:limit]


def _pack_indices(indices, bpp):
    out = bytearray()
    if bpp == 8:
        out += bytes(indices)
    else:
        for i in range(0, len(indices), 2):
            hi = indices[i]
            lo = indices[i + 1] if i + 1 < len(indices) else 0
            out.append(hi << 4 | lo)
    return bytes(out)


def _pad(data, length):
    return data + b"\0" * (length - len(data))


def encode(rows, bpp, mode="blend"):
    """Encodes rendered rows (see raster.render) as an ICO file of the given
    colour depth. mode "majority" takes each pixel's majority paint, which
    keeps hard edges and exact palette colours; "blend" takes the mean
    colour of the covered samples."""
    size = len(rows)
    pixels = _alpha_pixels(rows) if bpp == 32 else _opaque_pixels(rows, mode)
    palette = _palette_for(pixels, bpp) if bpp <= 8 else []

    if bpp <= 8:
        # Each shown pixel takes its nearest palette colour; then the palette
        # keeps only the colours some pixel uses (black always, at index 0).
        index_rows = [[_nearest(palette, (r, g, b)) if a else 0 for r, g, b, a in line]
                      for line in pixels]
        used = sorted({0} | {i for line in index_rows for i in line})
        renumber = {old: new for new, old in enumerate(used)}
        palette = [palette[i] for i in used]
        index_rows = [[renumber[i] for i in line] for line in index_rows]

    xor_rows, and_rows = [], []
    for y in reversed(range(size)):
        line = pixels[y]
        if bpp <= 8:
            bits = _pack_indices(index_rows[y], bpp)
        elif bpp == 24:
            bits = b"".join(bytes((b, g, r)) for r, g, b, _ in line)
        else:
            bits = b"".join(bytes((b, g, r, a)) for r, g, b, a in line)
        xor_rows.append(_pad(bits, row_length(size, bpp)))

        mask = 0
        for x, (_, _, _, a) in enumerate(line):
            if a < 128:
                mask |= 1 << (size - 1 - x)
        and_rows.append(_pad(mask.to_bytes((size + 7) // 8, "big"), row_length(size, 1)))

    image = b"".join(xor_rows) + b"".join(and_rows)
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bpp, 0, len(image), 0, 0,
                         len(palette), 0)
    body = header + colours + image

    dim = size if size < 256 else 0
    colour_count = len(palette) if bpp < 8 else 0
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", dim, dim, colour_count, 0, 1, bpp, len(body), 6 + 16)
    data = directory + entry + body
    assert len(data) == file_length(size, bpp, len(palette))
    return data


def bundle(files):
    """One ICO file holding the single entries of `files`, in their order:
    the directory first, then each entry's image data as it was."""
    directory = struct.pack("<HHH", 0, 1, len(files))
    entries = []
    bodies = []
    offset = 6 + 16 * len(files)
    for data in files:
        assert struct.unpack_from("<HHH", data, 0) == (0, 1, 1)
        body = data[6 + 16:]
        entries.append(data[6:6 + 12] + struct.pack("<I", offset))
        bodies.append(body)
        offset += len(body)
    return directory + b"".join(entries) + b"".join(bodies)
