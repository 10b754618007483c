"""A small pixel font for the worded pictures: capitals 5 x 7, digits and the marks that
the game's five languages put on them (acute, grave, tilde, circumflex, breve, hook
above, dot below, horn, and the barred D), composed from Unicode's decomposition."""
import unicodedata

GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["111", "010", "010", "010", "010", "010", "111"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "Đ": ["01110", "01001", "01001", "11101", "01001", "01001", "01110"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["01110", "10000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00001", "01110"],
    "!": ["1", "1", "1", "1", "1", "0", "1"],
    " ": ["000", "000", "000", "000", "000", "000", "000"],
}

# Marks above the capital, each two rows high and centred on it.
ABOVE = {
    "\u0301": ["001", "010"],  # acute
    "\u0300": ["100", "010"],  # grave
    "\u0303": ["0101", "1010"],  # tilde
    "\u0302": ["010", "101"],  # circumflex
    "\u0306": ["101", "010"],  # breve
    "\u0309": ["110", "010"],  # hook above
}
BELOW = {"\u0323": ["1"]}  # dot below
HORN = "\u031b"

HEIGHT = 7
# Room for two marks above (Vietnamese stacks a tone on a circumflex) and one below.
TOP = 6
BOTTOM = 2


def layout(text):
    """Pixels (x, y) of `text` set in one line, y down from the top, and its size."""
    pixels = []
    x = 0
    for char in text:
        parts = unicodedata.normalize("NFD", char)
        base, marks = parts[0], parts[1:]
        if char == "Đ":
            base, marks = "Đ", ""
        rows = GLYPHS.get(base.upper())
        if rows is None:
            raise ValueError("no glyph for %r" % char)
        width = len(rows[0])
        for j, row in enumerate(rows):
            for i, bit in enumerate(row):
                if bit == "1":
                    pixels.append((x + i, TOP + j))
        above = 0
        for mark in marks:
            if mark in ABOVE:
                shape = ABOVE[mark]
                mx = x + (width - len(shape[0])) // 2
                # The first mark sits a row over the letter, a second one over the first.
                my = TOP - 3 - above * 3
                for j, row in enumerate(shape):
                    for i, bit in enumerate(row):
                        if bit == "1":
                            pixels.append((mx + i, my + j))
                above += 1
            elif mark in BELOW:
                pixels.append((x + width // 2, TOP + HEIGHT + 1))
            elif mark == HORN:
                pixels.append((x + width, TOP - 1))
                pixels.append((x + width, TOP))
                width += 1
            else:
                raise ValueError("no mark %r in %r" % (mark, char))
        x += width + 1
    return pixels, max(0, x - 1), TOP + HEIGHT + BOTTOM


def draw(canvas, text, ox, oy, color, scale=1, shadow=None):
    """Sets `text` on the canvas with its top left at (ox, oy), each font pixel a scale x
    scale block, with an optional shadow one block down and right."""
    pixels, _, _ = layout(text)
    for layer, tint in ((1, shadow), (0, color)):
        if tint is None:
            continue
        for (px, py) in pixels:
            canvas.rect(ox + (px + layer) * scale, oy + (py + layer) * scale, scale, scale, tint)


def size(text, scale=1):
    _, w, h = layout(text)
    return w * scale, h * scale
