#!/usr/bin/env python3
"""Draws panelkit's pictures from Pictures.tsv: every picture shows its
subject (a small drawing and the subject's word) and its id, at the size of
its row. GIFS pictures and ICON icons are written as PNG bytes, bitmaps as
packed 24-bit DIBs whose background is the transparent colour RGB(0, 128, 0).

    picturegen.py <Pictures.tsv> <output folder> <stamp file>
"""
import os
import struct
import sys
import zlib

# A 3 x 5 font: rows top to bottom, three bits each.
FONT = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001010010010",
    "8": "111101111101111", "9": "111101111001111", "A": "010101111101101", "B": "110101110101110",
    "C": "011100100100011", "D": "110101101101110", "E": "111100110100111", "F": "111100110100100",
    "G": "011100101101011", "H": "101101111101101", "I": "111010010010111", "J": "001001001101010",
    "K": "101101110101101", "L": "100100100100111", "M": "101111111101101", "N": "110101101101101",
    "O": "010101101101010", "P": "110101110100100", "Q": "010101101110011", "R": "110101110101101",
    "S": "011100010001110", "T": "111010010010010", "U": "101101101101111", "V": "101101101101010",
    "W": "101101111111101", "X": "101101010101101", "Y": "101101010010010", "Z": "111001010100111",
    " ": "000000000000000", "-": "000000111000000",
}

WHITE = (255, 255, 255)
FRAME = (160, 160, 160)
INK = (0, 0, 0)
WORD = (0, 60, 140)
TRANSPARENT = (0, 128, 0)


class Canvas:
    def __init__(self, width, height, background):
        self.w, self.h = width, height
        self.px = [[background] * width for _ in range(height)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c, fill=False):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if fill or x in (x0, x1) or y in (y0, y1):
                    self.put(x, y, c)

    def text(self, x, y, s, c):
        for ch in s.upper():
            glyph = FONT.get(ch, FONT[" "])
            for i, bit in enumerate(glyph):
                if bit == "1":
                    self.put(x + i % 3, y + i // 3, c)
            x += 4

    def png(self):
        raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in self.px)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

    def dib(self):
        stride = (self.w * 3 + 3) & ~3
        rows = b""
        for row in reversed(self.px):
            line = b"".join(bytes((b, g, r)) for (r, g, b) in row)
            rows += line + b"\0" * (stride - len(line))
        return struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(rows), 2835, 2835, 0, 0) + rows


def colour_of(ident):
    # A colour of its own for every menu bitmap.
    return ((ident * 67) % 200 + 30, (ident * 131) % 200 + 30, (ident * 29) % 200 + 30)


def sheet(c, x, y, w, h):
    c.rect(x, y, x + w, y + h, WHITE, fill=True)
    c.rect(x, y, x + w, y + h, INK)


def draw_subject(c, subject, ident, first):
    """The drawing of the subject in the free area of the picture."""
    w, h = c.w, c.h
    n = ident - first
    if subject in ("STAPLE", "MULTI STAPLE", "CFG STAPLE"):
        sheet(c, 4, 10, 20, 24)
        corner = n % 4
        sx = 7 if corner in (0, 1) else 17
        sy = 13 if corner in (0, 2) else 29
        c.rect(sx, sy, sx + 3, sy, INK, fill=True)
    elif subject in ("PUNCH", "MULTI PUNCH", "COIL PUNCH"):
        sheet(c, 4, 10, 20, 24)
        for k in range(2 + n % 3):
            c.rect(7, 13 + k * 6, 8, 14 + k * 6, INK, fill=True)
    elif subject in ("TRAY", "COVER TRAY", "AUTO TRAY", "MANUAL"):
        c.rect(4, 18, 30, 32, INK)
        c.rect(14, 24, 20, 26, INK, fill=True)
        c.text(32, 22, str(n + 1) if subject != "AUTO TRAY" else "A", INK)
    elif subject in ("PAPER", "ENVELOPE", "POSTCARD", "PRE TABS", "FULL TABS", "TRANSPARENCY", "BLANK SEP",
                     "PRINTED SEP", "MEDIA", "CUSTOM", "ARCHIVAL"):
        sheet(c, 4, 10, 20, 24)
        c.rect(5, 11, 23, 33, colour_of(ident), fill=True)
        if subject == "ENVELOPE":
            for k in range(10):
                c.put(5 + k, 11 + k, INK)
                c.put(23 - k, 11 + k, INK)
    elif subject in ("FOLD", "BIFOLD", "SQUARE FOLD", "BOOKLET", "BOOKLET TRIM", "TRIM", "BIND", "LAYOUT", "N UP",
                     "CFG PAGE", "SIDES", "FINISHING", "ARRANGEMENT", "ORIENTATION", "EDGE", "PAD", "DEFAULT",
                     "FORMS", "INSERT", "TRC", "BANNER", "INFO"):
        pw, ph = (max(6, w // 3), max(8, h // 2))
        sheet(c, 4, h - ph - 8, pw, ph)
        cells = 1 + n % 4
        for k in range(cells):
            c.rect(6 + k * 3, h - ph - 5, 7 + k * 3, h - 11, FRAME, fill=True)
    elif subject == "INFO_BMP":
        pass


# The device status level pictures, each list in the order of its level
# buckets: empty, low, quarter, half, three quarters, full, no valid level
# (a tray's eighth picture, open, is its empty one).
LEVEL_LISTS = [
    [10282, 10283, 10285, 10286, 10287, 10284, 11273], [10288, 10289, 10291, 10292, 10293, 10290, 11274],
    [10294, 10295, 10297, 10298, 10299, 10296, 11275], [10276, 10277, 10279, 10280, 10281, 10278, 11272],
    [10300, 10301, 10303, 10304, 10305, 10302, 11367], [10306, 10307, 10309, 10400, 10401, 10308, 11276],
    [10402, 10403, 10405, 10406, 10407, 10404, 11277], [10408, 10409, 10501, 10502, 10503, 10500, 11278],
    [10504, 10505, 10507, 10508, 10509, 10506, 11279], [10600, 10601, 10603, 10604, 10605, 10602, 11280],
    [10606, 10607, 10609, 10701, 10702, 10608, 11281], [10610, 10611, 10613, 10614, 10615, 10612, 10622],
    [10616, 10617, 10619, 10620, 10621, 10618, 10623], [10624, 10625, 10627, 10628, 10629, 10626, 10630],
    [10631, 10632, 10634, 10635, 10636, 10633, 10637]]
LEVEL_BUCKET = {ident: bucket for lst in LEVEL_LISTS for bucket, ident in enumerate(lst)}
# The fill of a list: cyan, magenta, yellow, black, the alternative (white)
# set on grey, then the trays' paper.
LEVEL_COLOURS = [(0, 170, 230), (220, 0, 130), (250, 210, 0), (30, 30, 30), (200, 200, 200)]
LEVEL_FILL = {ident: LEVEL_COLOURS[n] if n < len(LEVEL_COLOURS) else (90, 120, 170)
              for n, lst in enumerate(LEVEL_LISTS) for ident in lst}
# The fill of each bucket in fifths of the picture (6: none valid).
LEVEL_FIFTHS = [0, 1, 2, 3, 4, 5]


def draw_small(c, subject, ident):
    """The device status pictures: too small for words."""
    if subject == "STATUS":
        face = {10275: (0, 160, 60), 10271: (230, 180, 0), 10273: (200, 0, 0), 11293: (90, 90, 90)}.get(ident, FRAME)
        c.rect(2, 2, c.w - 3, c.h - 3, face, fill=True)
        c.rect(c.w // 2 - 1, 4, c.w // 2, c.h - 7, WHITE, fill=True)
        c.rect(c.w // 2 - 1, c.h - 5, c.w // 2, c.h - 4, WHITE, fill=True)
    else:
        c.rect(0, 0, c.w - 1, c.h - 1, FRAME)
        bucket = LEVEL_BUCKET.get(ident, ident % 6)
        if bucket == 6:
            # No valid level: a question mark.
            x = c.w // 2 - 2
            c.rect(x, 3, x + 3, 3, INK, fill=True)
            c.rect(x + 4, 4, x + 4, 6, INK, fill=True)
            c.rect(x + 2, 7, x + 3, 7, INK, fill=True)
            c.rect(x + 1, 8, x + 2, 9, INK, fill=True)
            c.rect(x + 1, 11, x + 2, 12, INK, fill=True)
            return
        fifths = LEVEL_FIFTHS[bucket]
        top = c.h - 1 - (c.h - 2) * fifths // 5
        if fifths:
            c.rect(1, top, c.w - 2, c.h - 2, LEVEL_FILL.get(ident, colour_of(ident)), fill=True)


def in_badge(x, y):
    """The shape every list picture masked by bitmap 257 fills: a 14 x 14
    square one pixel in from the edges, its corners cut."""
    if not (1 <= x <= 14 and 1 <= y <= 14):
        return False
    return (x, y) not in ((1, 1), (14, 1), (1, 14), (14, 14))


def badge(c, face, edge):
    for y in range(16):
        for x in range(16):
            if in_badge(x, y):
                border = not (in_badge(x - 1, y) and in_badge(x + 1, y) and in_badge(x, y - 1) and in_badge(x, y + 1))
                c.put(x, y, edge if border else face)


def warning_sign(c, x, top, bottom, bar_top, bar_bottom, dot):
    """A yellow triangle two pixels wide at its tip (columns x and x + 1,
    row top), widening a pixel each side every second row down to bottom,
    with the exclamation mark's bar and dot in ink."""
    for y in range(top, bottom + 1):
        half = (y - top) // 2
        c.rect(x - half, y, x + 1 + half, y, (230, 180, 0), fill=True)
    c.rect(x, bar_top, x + 1, bar_bottom, INK, fill=True)
    c.rect(x, dot, x + 1, dot, INK, fill=True)


def draw(row, ident):
    first, last, kind, w, h, subject = row
    if kind == "BINARY":
        # A Windows bitmap file: the file header before the packed DIB.
        dib = draw((first, last, "BMP", w, h, subject), ident)
        return b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, 14 + 40) + dib
    if kind == "ICON":
        # The list buttons' icons: a pencil to edit, a red cross to delete.
        c = Canvas(w, h, WHITE)
        if subject == "EDIT":
            for k in range(w - 6):
                c.rect(2 + k, h - 4 - k, 3 + k, h - 3 - k, (230, 180, 0), fill=True)
            c.rect(1, h - 3, 2, h - 2, INK, fill=True)
        else:
            for k in range(w - 4):
                c.rect(2 + k, 2 + k, 3 + k, 3 + k, (200, 0, 0), fill=True)
                c.rect(w - 3 - k, 2 + k, w - 2 - k, 3 + k, (200, 0, 0), fill=True)
        return c.png()
    if subject in ("STATUS", "LEVEL"):
        c = Canvas(w, h, WHITE)
        draw_small(c, subject, ident)
        return c.png()
    if kind == "BMP":
        c = Canvas(w, h, TRANSPARENT)
        if subject == "INFO":
            face = (0, 90, 200) if ident in (104, 106) else (40, 140, 255)
            c.rect(1, 1, 14, 10, face, fill=True)
            c.rect(7, 2, 8, 3, WHITE, fill=True)
            c.rect(7, 5, 8, 9, WHITE, fill=True)
            if ident in (105,):
                c.rect(1, 1, 14, 10, INK)
        elif subject == "LOCK":
            c.rect(4, 1, 11, 6, (90, 90, 90))
            c.rect(2, 6, 13, 10, (200, 0, 0) if ident != 305 else (120, 0, 0), fill=True)
        elif subject == "GAUGE":
            level = ident - first
            for k in range(5):
                c.rect(2 + k * 9, 2, 8 + k * 9, 9, (0, 160, 60) if k < level else FRAME, fill=k < level)
        elif subject == "COLOUR":
            c.rect(1, 1, 14, 9, colour_of(ident), fill=True)
        elif subject == "PRESET":
            # A stored-settings page: a sheet with a coloured heading and two lines.
            c.rect(6, 3, 25, 28, WHITE, fill=True)
            c.rect(6, 3, 25, 28, INK)
            c.rect(10, 7, 21, 10, (40, 140, 255), fill=True)
            c.rect(10, 14, 21, 15, FRAME, fill=True)
            c.rect(10, 19, 18, 20, FRAME, fill=True)
            return c.dib()
        elif subject == "JOB":
            # A stored job: a sheet, and who may print it (one head personal,
            # two shared), the print language's P, or a question mark.
            c.rect(1, 0, 9, 12, WHITE, fill=True)
            c.rect(1, 0, 9, 12, INK)
            for k in range(3):
                c.rect(3, 3 + k * 3, 7, 3 + k * 3, FRAME, fill=True)
            mark = {235: (0, 90, 200), 236: (0, 150, 70), 249: (150, 60, 160)}.get(ident, (200, 120, 0))
            if ident in (235, 236):
                for k in range(1 if ident == 235 else 2):
                    x = 9 + k * 3 - (2 if ident == 236 else 0)
                    c.rect(x, 6, x + 2, 8, mark, fill=True)
                    c.rect(x - 1, 10, x + 3, 13, mark, fill=True)
            else:
                c.rect(8, 6, 13, 13, mark, fill=True)
                c.text(9, 7, "P" if ident == 249 else "?", WHITE)
            return c.dib()
        elif subject == "TRAY MASK":
            # The mask of the list pictures: white where the list shows
            # through, black over the badge they all fill.
            c = Canvas(w, h, WHITE)
            for y in range(h):
                for x in range(w):
                    if in_badge(x, y):
                        c.put(x, y, INK)
            return c.dib()
        elif subject == "TRAY FILL":
            # A tray's level: empty (a warning), then the badge filled from
            # the bottom in five steps.
            badge(c, WHITE, FRAME)
            level = ident - first
            if level == 0:
                warning_sign(c, 7, 4, 12, 6, 10, 12)
            else:
                top = 14 - (12 * level) // 5
                c.rect(2, top, 13, 13, (0, 150, 70), fill=True)
            return c.dib()
        elif subject == "TRAY UNKNOWN":
            # A level the device did not give: a question mark.
            badge(c, WHITE, FRAME)
            c.rect(6, 4, 9, 4, INK, fill=True)
            c.rect(10, 5, 10, 7, INK, fill=True)
            c.rect(8, 8, 9, 8, INK, fill=True)
            c.rect(7, 9, 8, 10, INK, fill=True)
            c.rect(7, 12, 8, 12, INK, fill=True)
            return c.dib()
        elif subject == "ROW STATE":
            # A named paper's row: used in the job (a tick), unsupported
            # attributes (a warning) or unsupported values (a cross), on
            # the badge the mask (257) shows.
            badge(c, WHITE, FRAME)
            if ident == 292:
                for k in range(4):
                    c.rect(3 + k, 8 + k, 4 + k, 9 + k, (0, 150, 70), fill=True)
                for k in range(7):
                    c.rect(7 + k, 11 - k, 8 + k, 12 - k, (0, 150, 70), fill=True)
            elif ident == 290:
                warning_sign(c, 7, 2, 13, 5, 10, 12)
            else:
                for k in range(10):
                    c.rect(3 + k, 3 + k, 4 + k, 4 + k, (200, 0, 0), fill=True)
                    c.rect(12 - k, 3 + k, 13 - k, 4 + k, (200, 0, 0), fill=True)
            return c.dib()
        elif subject == "TRAY ROW":
            # A tray's row mark: 0 a warning sign, 1 to 5 the fill level, 6 a
            # question mark, 7 the information mark of a mismatched tray.
            n = ident - first
            if n == 0:
                warning_sign(c, 6, 1, 12, 4, 9, 11)
            elif n <= 5:
                c.rect(1, 1, 12, 12, FRAME)
                c.rect(2, 12 - 2 * n, 11, 11, (0, 160, 60), fill=True)
            elif n == 6:
                c.rect(1, 1, 12, 12, FRAME)
                c.rect(4, 3, 9, 3, INK, fill=True)
                c.rect(9, 4, 9, 6, INK, fill=True)
                c.rect(6, 7, 8, 7, INK, fill=True)
                c.rect(6, 8, 6, 9, INK, fill=True)
                c.rect(6, 11, 6, 11, INK, fill=True)
            else:
                c.rect(1, 1, 12, 12, (0, 90, 200), fill=True)
                c.rect(6, 3, 7, 4, WHITE, fill=True)
                c.rect(6, 6, 7, 10, WHITE, fill=True)
            return c.dib()
        elif subject == "REMOVE":
            # A red cross (grey while disabled).
            ink = (200, 0, 0) if ident % 2 == 0 else FRAME
            for k in range(w - 6):
                c.rect(3 + k, 3 + k, 4 + k, 4 + k, ink, fill=True)
                c.rect(w - 4 - k, 3 + k, w - 3 - k, 4 + k, ink, fill=True)
            return c.dib()
        elif subject == "HELP":
            # A question mark on a blue disc (grey while disabled).
            face = (40, 140, 255) if ident % 2 == 1 else FRAME
            c.rect(2, 2, w - 3, h - 3, face, fill=True)
            c.rect(6, 4, 9, 4, WHITE, fill=True)
            c.rect(9, 5, 9, 7, WHITE, fill=True)
            c.rect(7, 8, 8, 9, WHITE, fill=True)
            c.rect(7, 11, 8, 11, WHITE, fill=True)
            return c.dib()
        elif subject == "SETUP":
            # Three dots, as a setup button shows them (grey while disabled).
            ink = INK if ident % 2 == 1 else FRAME
            for k in range(3):
                x = w // 2 - 5 + 4 * k
                c.rect(x, h - 5, x + 1, h - 4, ink, fill=True)
            return c.dib()
        elif subject == "MONITOR":
            c.rect(1, 0, w - 2, h - 4, (60, 60, 60) if ident == 12033 else FRAME)
            c.rect(3, 2, w - 4, h - 6, (40, 140, 255) if ident == 12033 else FRAME, fill=True)
            return c.dib()
        c.text(0, 11, str(ident)[-4:], INK)
        return c.dib()
    c = Canvas(w, h, WHITE)
    if subject == "BLANK":
        return c.png()
    if subject == "ARROW":
        # From the document tray to the device tray: a shaft and its head.
        c.rect(1, h // 2 - 1, w - 6, h // 2, INK, fill=True)
        for k in range(4):
            c.rect(w - 6 + k, h // 2 - 4 + k, w - 6 + k, h // 2 + 3 - k, INK, fill=True)
        return c.png()
    c.rect(0, 0, w - 1, h - 1, FRAME)
    c.text(2, 2, subject, WORD)
    draw_subject(c, subject, ident, first)
    digits = str(ident)
    c.text(w - 2 - 4 * len(digits), h - 7, digits, INK)
    return c.png()


def main():
    table, folder, stamp = sys.argv[1:4]
    os.makedirs(folder, exist_ok=True)
    drawn = set()
    skipped = {304, 11528, 12121, 12128}
    with open(table, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or line.startswith("first") or not line.strip():
                continue
            first, last, kind, w, h, subject = line.rstrip("\n").split("\t")
            row = (int(first), int(last), kind, int(w), int(h), subject)
            for ident in range(row[0], row[1] + 1):
                if ident in drawn or ident in skipped:
                    continue
                drawn.add(ident)
                if kind == "BINARY":
                    name = "n%d.bmp" % ident
                elif kind == "ICON":
                    name = "i%d.png" % ident
                else:
                    name = "%s%d.%s" % ("g" if kind == "GIFS" else "b", ident, "png" if kind == "GIFS" else "dib")
                data = draw(row, ident)
                path = os.path.join(folder, name)
                old = open(path, "rb").read() if os.path.exists(path) else None
                if old != data:
                    with open(path, "wb") as out:
                        out.write(data)
    with open(stamp, "w") as out:
        out.write("%d pictures\n" % len(drawn))


if __name__ == "__main__":
    main()
