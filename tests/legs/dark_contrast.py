"""The text contrast of a window as the screen shows it, on a dark desktop theme.

Run by 65-dark-contrast.sh while the window shows: it reads the window's controls through AT-SPI
(lib/a11y.py), takes the screen as the picture SHOT (a binary PPM, as ImageMagick's `convert`
writes it), and measures each control that shows a text: the colour most of its area has (its
fill) against the pixel that stands out most from it (the text's core), as WCAG 2 counts
contrast. It prints the lowest and every control below 4.5:1, and ends with status 1 when there
is one. Selected cells are drawn in the desktop's own selection colours, which every program on
that desktop shares: their lowest is printed apart and does not fail the run.

    dark_contrast.py PID WINDOW SHOT
"""

import os
import sys
from collections import Counter

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import a11y  # noqa: E402

import pyatspi  # noqa: E402

# The roles that draw a text of their own: captions, buttons, tabs and the cells of tables.
TEXT_ROLES = {"label", "push button", "page tab", "table cell", "check box", "radio button"}
TEXT_CONTRAST = 4.5


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:  # P6, width, height, maximum; comments are not written by convert
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    assert fields[0] == b"P6" and fields[3] == b"255", "a PPM of 8 bits"
    return int(fields[1]), int(fields[2]), data[at + 1:]


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def drawn_contrast(picture, box):
    width, height, pixels = picture
    x0, y0 = max(box[0], 0), max(box[1], 0)
    x1, y1 = min(box[0] + box[2], width), min(box[1] + box[3], height)
    counts = Counter()
    for y in range(y0, y1):
        row = pixels[3 * (y * width + x0):3 * (y * width + x1)]
        counts.update(row[i:i + 3] for i in range(0, len(row), 3))
    if not counts:
        return None
    fill = tuple(counts.most_common(1)[0][0])
    return max(contrast(tuple(pixel), fill) for pixel in counts), fill


def text_of(acc):
    """What the control shows: its text where it has one, else its name."""
    try:
        text = acc.queryText().getText(0, -1)
        if text.strip():
            return text
    except NotImplementedError:
        pass
    return acc.name


def shown_controls(acc, window_box):
    for child in a11y.children(acc):
        if not (a11y.has(child, pyatspi.STATE_SHOWING) and a11y.has(child, pyatspi.STATE_VISIBLE)):
            continue
        try:
            box = a11y.extents(child)
        except NotImplementedError:  # no place of its own (an action, a menu not open)
            continue
        inside = (box.width > 6 and box.height > 6 and box.x >= window_box.x and
                  box.y >= window_box.y and box.x + box.width <= window_box.x + window_box.width and
                  box.y + box.height <= window_box.y + window_box.height)
        if child.getRoleName() in TEXT_ROLES and inside and text_of(child).strip():
            yield child, box
        yield from shown_controls(child, window_box)


def main(pid, caption, shot):
    window = a11y.window(int(pid), caption)
    picture = read_ppm(shot)
    lowest = None
    selection = None
    low = []
    for acc, box in shown_controls(window, a11y.extents(window)):
        # Inside the control's border, which may take another colour.
        measured = drawn_contrast(picture, (box.x + 3, box.y + 3, box.width - 6, box.height - 6))
        if measured is None:
            continue
        ratio, fill = measured
        if a11y.has(acc, pyatspi.STATE_SELECTED):
            selection = ratio if selection is None else min(selection, ratio)
            continue
        if lowest is None or ratio < lowest[0]:
            lowest = (ratio, acc.getRoleName(), text_of(acc))
        if ratio < TEXT_CONTRAST:
            low.append(f"  {acc.getRoleName()} \"{text_of(acc)}\" {ratio:.2f}:1 on "
                       f"#{fill[0]:02X}{fill[1]:02X}{fill[2]:02X}")
    if lowest is None:
        print(f"{caption}: no text measured")
        return 1
    print(f"{caption}: lowest text contrast {lowest[0]:.2f}:1 ({lowest[1]} \"{lowest[2]}\")")
    if selection is not None:
        print(f"  in the desktop's selection colours: {selection:.2f}:1")
    for line in low:
        print(line)
    return 1 if low else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
