#!/usr/bin/env python3
"""Draws the program's icons and tool bitmaps and writes them as XPM files (compiled in).

Run from this folder after changing a picture: python3 make_pictures.py
"""


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[None] * size for _ in range(size)]
        self.clip = (0, 0, size, size)

    def put(self, x, y, c):
        x0, y0, x1, y1 = self.clip
        if x0 <= x < x1 and y0 <= y < y1:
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


def shade(colour, factor):
    """The colour made lighter (factor > 1) or darker (factor < 1)."""
    rgb = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    if factor >= 1:
        rgb = [round(v + (255 - v) * (factor - 1)) for v in rgb]
    else:
        rgb = [round(v * factor) for v in rgb]
    return '#%02X%02X%02X' % tuple(rgb)


def tiles(cv, x0, y0, cell, gap, n=2):
    """An n x n block of coloured tiles, the program's emblem."""
    colours = [SKY, GRASS, STONE, DIRT]
    for j in range(n):
        for i in range(n):
            x = x0 + i * (cell + gap)
            y = y0 + j * (cell + gap)
            cv.rect(x, y, x + cell, y + cell, colours[(i + 2 * j) % 4])


# The large icons show a small level instead of four plain tiles: sky with a cloud, a grass
# ledge, dirt and stone, each tile with a bevel, as a tileset would draw them.
SCENE = ['SSSS',
         'SSSG',
         'GGGD',
         'DTDT']


def sky_tile(cv, x, y, c, i, j):
    cv.rect(x, y, x + c, y + c, SKY)
    if j == 0:
        # One cloud over the two middle tiles, cut by the gap between them like the tiles are.
        cx = x - i * c + 2 * c
        for dx, dy, r in ((-0.45, 0.62, 0.28), (0.0, 0.5, 0.36), (0.45, 0.62, 0.26), (0.0, 0.72, 0.25)):
            cv.disc(cx + dx * c, y + dy * c, r * c, WHITE)


def grass_tile(cv, x, y, c):
    cv.rect(x, y, x + c, y + c, DIRT)
    top = max(2, c // 3)
    cv.rect(x, y, x + c, y + top, GRASS)
    blade = max(1, c // 8)
    for k in range(0, c, 2 * blade):
        cv.rect(x + k, y + top, x + min(c, k + blade), y + top + blade, GRASS)
    cv.rect(x, y, x + c, y + max(1, c // 16), shade(GRASS, 1.35))


def dirt_tile(cv, x, y, c):
    cv.rect(x, y, x + c, y + c, DIRT)
    dot = max(1, c // 10)
    for fx, fy in ((0.2, 0.25), (0.65, 0.15), (0.45, 0.55), (0.15, 0.75), (0.75, 0.7)):
        px, py = x + int(fx * c), y + int(fy * c)
        cv.rect(px, py, px + dot, py + dot, shade(DIRT, 0.7))


def stone_tile(cv, x, y, c):
    mortar = shade(STONE, 0.7)
    cv.rect(x, y, x + c, y + c, STONE)
    w = max(1, c // 16)
    half = c // 2
    cv.rect(x, y + half - w // 2, x + c, y + half - w // 2 + w, mortar)
    cv.rect(x + half - w // 2, y, x + half - w // 2 + w, y + half, mortar)
    cv.rect(x + c // 4, y + half, x + c // 4 + w, y + c, mortar)


def bevel(cv, x, y, c, colour):
    w = max(1, c // 16)
    light, dark = shade(colour, 1.3), shade(colour, 0.75)
    cv.rect(x, y, x + c, y + w, light)
    cv.rect(x, y, x + w, y + c, light)
    cv.rect(x, y + c - w, x + c, y + c, dark)
    cv.rect(x + c - w, y, x + c, y + c, dark)


def scene(cv, x0, y0, cell, gap):
    """The small level of the large icons: 4 x 4 tiles of `cell` pixels, `gap` apart."""
    kinds = {'S': (sky_tile, SKY), 'G': (grass_tile, GRASS), 'D': (dirt_tile, DIRT), 'T': (stone_tile, STONE)}
    for j, row in enumerate(SCENE):
        for i, kind in enumerate(row):
            x = x0 + i * (cell + gap)
            y = y0 + j * (cell + gap)
            draw, colour = kinds[kind]
            cv.clip = (x, y, x + cell, y + cell)
            if kind == 'S':
                draw(cv, x, y, cell, i, j)
            else:
                draw(cv, x, y, cell)
                bevel(cv, x, y, cell, DIRT if kind == 'G' else colour)
            cv.clip = (0, 0, cv.size, cv.size)


def app_icon(size):
    cv = Canvas(size)
    r = max(1, size // 8)
    cv.rect(r, 0, size - r, size, INK)
    cv.rect(0, r, size, size - r, INK)
    for cx, cy in ((r, r), (size - r, r), (r, size - r), (size - r, size - r)):
        cv.disc(cx, cy, r, INK)
    if size >= 64:
        gap = max(1, size // 64)
        cell = (size - 3 * gap - 2 * (size // 8)) // 4
        off = (size - (4 * cell + 3 * gap)) // 2
        scene(cv, off, off, cell, gap)
        return cv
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
    if size >= 64:
        # A small level with lines of text above it, as the map file holds both.
        pad = max(2, m // 2)
        gap = max(1, size // 64)
        cell = (x1 - x0 - 2 * pad - 3 * gap) // 4
        width = 4 * cell + 3 * gap
        top = size - width - pad
        scene(cv, x0 + (x1 - x0 - width + 1) // 2, top, cell, gap)
        line = max(1, size // 40)
        for k, length in enumerate((0.8, 0.55, 0.7)):
            y = 2 * line + k * 2 * line
            if y + line > top - line:
                break
            cv.rect(x0 + pad, y, x0 + pad + int(length * (x1 - f - x0 - 2 * pad)), y + line, FOLD)
        return cv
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


def terrain():
    """A mound of earth with grass along its edge: ground painted with its edges."""
    cv = Canvas(16)
    cv.polygon([(1, 15), (1, 9), (5, 5), (11, 5), (15, 9), (15, 15)], '#8D6E63')   # earth
    cv.line(1, 9, 5, 5, '#43A047')                                                 # grass edge
    cv.line(5, 5, 11, 5, '#43A047')
    cv.line(11, 5, 15, 9, '#43A047')
    cv.line(1, 10, 5, 6, '#66BB6A')
    cv.line(5, 6, 11, 6, '#66BB6A')
    cv.line(11, 6, 15, 10, '#66BB6A')
    cv.put(6, 11, '#5D4037')
    cv.put(10, 13, '#5D4037')
    cv.put(12, 10, '#5D4037')
    return cv


# The sizes of the icon themes' folders; each is drawn at its size, none is scaled.
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def main():
    files = {}
    for size in ICON_SIZES:
        files['app_%d' % size] = app_icon(size)
        files['map_file_%d' % size] = map_file_icon(size)
    files['tool_pencil'] = pencil()
    files['tool_bucket'] = bucket()
    files['tool_select_rect'] = select_rect()
    files['tool_sprite'] = sprite()
    files['tool_terrain'] = terrain()
    for name, cv in files.items():
        with open(name + '.xpm', 'w') as out:
            out.write(cv.xpm(name + '_xpm'))


if __name__ == '__main__':
    main()
