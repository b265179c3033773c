#!/usr/bin/env python3
"""Draws the program's icons and tool bitmaps and writes them as XPM files (compiled in).

Run from this folder after changing a picture: python3 make_pictures.py
"""


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[None] * size for _ in range(size)]

    def put(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        """Fills [x0, x1) x [y0, y1)."""
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        """Outline of the cells [x0, x1) x [y0, y1)."""
        for x in range(x0, x1):
            self.put(x, y0, c)
            self.put(x, y1 - 1, c)
        for y in range(y0, y1):
            self.put(x0, y, c)
            self.put(x1 - 1, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polygon(self, pts, c):
        """Fills the pixels whose centres lie inside the polygon."""
        for y in range(self.size):
            for x in range(self.size):
                px, py = x + 0.5, y + 0.5
                inside = False
                for i in range(len(pts)):
                    (ax, ay), (bx, by) = pts[i], pts[i - 1]
                    if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
                        inside = not inside
                if inside:
                    self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.size):
            for x in range(self.size):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def xpm(self, name):
        colours = sorted({c for row in self.px for c in row if c})
        codes = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        key = {c: codes[i] for i, c in enumerate(colours)}
        lines = ['/* XPM */', 'static const char* const %s[] = {' % name,
                 '"%d %d %d 1",' % (self.size, self.size, len(colours) + 1), '". c None",']
        lines += ['"%s c %s",' % (key[c], c) for c in colours]
        rows = ['"' + ''.join(key[c] if c else '.' for c in row) + '"' for row in self.px]
        lines += [r + ',' for r in rows[:-1]] + [rows[-1], '};', '']
        return '\n'.join(lines)


GRASS, DIRT, SKY, STONE = '#4CAF50', '#A0522D', '#4FC3F7', '#9E9E9E'
INK, WHITE, PAPER, FOLD = '#263238', '#FFFFFF', '#FAFAFA', '#CFD8DC'


def tiles(cv, x0, y0, cell, gap, n=2):
    """An n x n block of coloured tiles, the program's emblem."""
    colours = [SKY, GRASS, STONE, DIRT]
    for j in range(n):
        for i in range(n):
            x = x0 + i * (cell + gap)
            y = y0 + j * (cell + gap)
            cv.rect(x, y, x + cell, y + cell, colours[(i + 2 * j) % 4])


def app_icon(size):
    cv = Canvas(size)
    r = max(1, size // 8)
    cv.rect(r, 0, size - r, size, INK)
    cv.rect(0, r, size, size - r, INK)
    for cx, cy in ((r, r), (size - r, r), (r, size - r), (size - r, size - r)):
        cv.disc(cx, cy, r, INK)
    gap = max(1, size // 16)
    cell = (size - 2 * gap - 2 * max(2, size // 8)) // 2
    off = (size - (2 * cell + gap)) // 2
    tiles(cv, off, off, cell, gap)
    return cv


def map_file_icon(size):
    cv = Canvas(size)
    m = max(1, size // 8)          # side margin of the sheet
    f = max(3, size // 4)          # folded corner
    x0, x1 = m, size - m
    cv.polygon([(x0, 0), (x1 - f, 0), (x1, f), (x1, size), (x0, size)], PAPER)
    cv.polygon([(x1 - f, 0), (x1, f), (x1 - f, f)], FOLD)
    cv.line(x0, 0, x1 - f, 0, INK)
    cv.line(x0, 0, x0, size - 1, INK)
    cv.line(x0, size - 1, x1 - 1, size - 1, INK)
    cv.line(x1 - 1, f, x1 - 1, size - 1, INK)
    cv.line(x1 - f, 0, x1 - 1, f - 1, INK)
    gap = max(1, size // 24)
    cell = max(2, (x1 - x0 - 2 * m - gap) // 2)
    tiles(cv, x0 + (x1 - x0 - 2 * cell - gap + 1) // 2, size - 2 * cell - gap - m, cell, gap)
    return cv


def pencil():
    """A pencil lying from the bottom-left (tip) to the top-right (eraser)."""
    cv = Canvas(16)
    for y in range(16):
        for x in range(16):
            a = x - y             # along the pencil, negative towards the tip
            b = abs(x + y - 15)   # across it
            if a < -15 or a > 13:
                continue
            half = 2 if a >= -9 else (a + 15) // 2 - 1
            if b > half + 1:
                continue
            if b == half + 1 or a == 13:
                c = INK
            elif a >= 9:
                c = '#F48FB1'       # eraser
            elif a == 8:
                c = '#90A4AE'       # metal band
            elif a >= -9:
                c = '#FBC02D'       # painted wood
            elif a >= -12:
                c = '#FFE0B2'       # bare wood
            else:
                c = INK             # lead
            cv.put(x, y, c)
    return cv


def bucket():
    cv = Canvas(16)
    cv.polygon([(2, 7), (8, 1), (14, 7), (8, 13)], '#B0BEC5')       # tilted pail
    cv.polygon([(2, 7), (8, 1), (9, 2), (3, 8)], '#1E88E5')         # paint at the rim
    cv.line(2, 7, 8, 1, INK)
    cv.line(8, 1, 14, 7, INK)
    cv.line(14, 7, 8, 13, INK)
    cv.line(8, 13, 2, 7, INK)
    cv.line(5, 4, 11, 10, INK)                                       # handle
    cv.rect(1, 8, 3, 13, '#1E88E5')                                  # pouring paint
    cv.disc(2, 14, 1.6, '#1E88E5')
    return cv


def select_rect():
    cv = Canvas(16)
    for i in range(1, 15):
        c = INK if (i // 2) % 2 == 0 else WHITE
        for x, y in ((i, 1), (i, 14), (1, i), (14, i)):
            cv.put(x, y, c)
    return cv


def sprite():
    cv = Canvas(16)
    cv.disc(8, 5, 3.6, '#FF7043')       # head
    cv.put(6, 4, INK)
    cv.put(9, 4, INK)
    cv.rect(5, 9, 11, 13, '#5C6BC0')    # body
    cv.rect(3, 9, 5, 11, '#5C6BC0')     # arms
    cv.rect(11, 9, 13, 11, '#5C6BC0')
    cv.rect(5, 13, 7, 16, INK)          # legs
    cv.rect(9, 13, 11, 16, INK)
    return cv


def main():
    files = {}
    for size in (48, 32, 16):
        files['app_%d' % size] = app_icon(size)
        files['map_file_%d' % size] = map_file_icon(size)
    files['tool_pencil'] = pencil()
    files['tool_bucket'] = bucket()
    files['tool_select_rect'] = select_rect()
    files['tool_sprite'] = sprite()
    for name, cv in files.items():
        with open(name + '.xpm', 'w') as out:
            out.write(cv.xpm(name + '_xpm'))


if __name__ == '__main__':
    main()
