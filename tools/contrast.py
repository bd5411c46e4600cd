#!/usr/bin/env python3
"""Measures how well a label reads on a screenshot: the contrast ratio (WCAG 2 relative
luminance) between the label's text colour and what it sits on, inside a box drawn around it.

    tools/contrast.py SHOT.png X Y W H [--text RRGGBB]
    tools/contrast.py --table LABELS.json [--root DIR]

X Y W H is the box in the picture's pixels (origin top left). The text colour is the one given
(white, ffffff, unless told) or, with --text auto, the pixels farthest in luminance from the box's
median. The background is every pixel of the box that is clearly not text (farther from the text
colour, with no pixel of the text's ink beside it, which leaves out the glyphs' soft edges). The tool
prints two ratios: against the background's median colour, and against its 5 % of pixels that
are nearest the text in luminance (a gradient's light end, a highlight under the text): the
figure a label must hold is the second.

--table reads a JSON list of {"shot": PATH, "label": NAME, "box": [X, Y, W, H], "text": "ffffff"}
(paths relative to --root, default the file's folder's parent's parent, the repository) and
prints a Markdown table of every label with both figures. The exit status is 1 when a label is
under 4.5 : 1, 2 when a picture cannot be read.

Only the Python standard library: PNG is read with zlib (8-bit RGB or RGBA, grey or palette
without interlacing, which is what the game and most tools write).
"""
import argparse
import json
import os
import struct
import sys
import zlib

NEEDED = 4.5


class PngError(Exception):
    pass


def read_png(path):
    """(width, height, rows) with rows a list of lists of (r, g, b) tuples, 0..255."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise PngError(f'{path}: not a PNG file')
    pos, idat, palette = 8, [], None
    width = height = depth = colour = interlace = None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', chunk)
        elif kind == b'PLTE':
            palette = [tuple(chunk[i:i + 3]) for i in range(0, len(chunk), 3)]
        elif kind == b'IDAT':
            idat.append(chunk)
        elif kind == b'IEND':
            break
    if width is None:
        raise PngError(f'{path}: no image header')
    if depth != 8 or interlace != 0 or colour not in (0, 2, 3, 4, 6):
        raise PngError(f'{path}: only 8-bit, non-interlaced PNG is read (depth {depth}, colour type {colour})')
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(b''.join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xff
            elif kind == 2:
                line[i] = (line[i] + up) & 0xff
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xff
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xff
        previous = line
        if colour == 2 or colour == 6:
            rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        elif colour == 3:
            rows.append([palette[line[x]] for x in range(width)])
        else:
            rows.append([(line[x * channels],) * 3 for x in range(width)])
    return width, height, rows


def luminance(rgb):
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def measure(rows, box, text=None):
    """(text colour, median background, ratio to the median, ratio to the nearest 5 %)."""
    x, y, w, h = box
    height, width = len(rows), len(rows[0])
    if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > width or y + h > height:
        raise ValueError(f'the box {box} is not inside the picture ({width} x {height})')
    pixels = [rows[j][i] for j in range(y, y + h) for i in range(x, x + w)]
    if text is None:
        lums = sorted(luminance(p) for p in pixels)
        median = lums[len(lums) // 2]
        # the text is the side of the median the box's most distant pixels lie on
        far = max(pixels, key=lambda p: abs(luminance(p) - median))
        text = far
    def distance(p):
        return sum((a - b) ** 2 for a, b in zip(p, text)) ** 0.5
    far = [[distance(rows[j][i]) for i in range(x, x + w)] for j in range(y, y + h)]
    farthest = max(max(line) for line in far)
    # a pixel is background when neither it nor a neighbour holds any of the text's ink (a glyph's
    # soft edge is a mix of both colours, and belongs to neither)
    clear = [[d > 0.85 * farthest for d in line] for line in far]
    background = [rows[y + j][x + i] for j in range(h) for i in range(w)
                  if all(clear[jj][ii] for jj in range(max(0, j - 1), min(h, j + 2))
                         for ii in range(max(0, i - 1), min(w, i + 2)))]
    if not background:
        raise ValueError(f'the box {box} holds nothing but the text colour')
    median = tuple(sorted(p[c] for p in background)[len(background) // 2] for c in range(3))
    by_contrast = sorted(background, key=lambda p: ratio(p, text))
    nearest = by_contrast[max(0, len(by_contrast) // 20 - 1)]
    return text, median, ratio(text, median), ratio(text, nearest)


def parse_colour(text):
    if text in (None, 'auto'):
        return None
    text = text.lstrip('#')
    if len(text) != 6:
        raise ValueError(f'a colour is six hex digits: {text}')
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def hexof(rgb):
    return '#%02x%02x%02x' % rgb


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('shot', nargs='?')
    parser.add_argument('box', nargs='*', type=int)
    parser.add_argument('--text', default='ffffff', help='the text colour (RRGGBB, or auto)')
    parser.add_argument('--table', help='a JSON list of labels to measure')
    parser.add_argument('--root', help='the folder the table\'s paths start from')
    args = parser.parse_args()
    try:
        if args.table:
            with open(args.table) as f:
                labels = json.load(f)
            root = args.root or os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(args.table))))
            pictures, low = {}, False
            print('| label | picture | text | background | contrast (median) | contrast (worst 5 %) |')
            print('|---|---|---|---|---|---|')
            for label in labels:
                shot = label['shot']
                if shot not in pictures:
                    pictures[shot] = read_png(os.path.join(root, shot))[2]
                text, median, typical, worst = measure(pictures[shot], label['box'],
                                                       parse_colour(label.get('text', 'ffffff')))
                low |= worst < NEEDED
                print(f"| {label['label']} | [{os.path.basename(shot)}]({shot}) | `{hexof(text)}` | `{hexof(median)}` "
                      f"| {typical:.2f} : 1 | {worst:.2f} : 1{'' if worst >= NEEDED else ' (under 4.5)'} |")
            return 1 if low else 0
        if not args.shot or len(args.box) != 4:
            parser.error('give a picture and a box X Y W H, or --table')
        rows = read_png(args.shot)[2]
        text, median, typical, worst = measure(rows, args.box, parse_colour(args.text))
        print(f'text {hexof(text)} on {hexof(median)}: {typical:.2f} : 1 to the median background, '
              f'{worst:.2f} : 1 to its nearest 5 %')
        return 1 if worst < NEEDED else 0
    except (OSError, PngError, ValueError, KeyError, json.JSONDecodeError) as error:
        print(f'contrast: {error}', file=sys.stderr)
        return 2


if __name__ == '__main__':
    sys.exit(main())
