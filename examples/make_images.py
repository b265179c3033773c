#!/usr/bin/env python3
"""Draws the example project's tileset strips and sprite images (PNG, 16-pixel tiles).

Run from this folder after changing a picture: python3 make_images.py
"""
import random
import struct
import zlib

T = 16  # tile size


def png(path, w, h, pixels):
    """pixels: list of rows of (r, g, b, a)."""
    raw = b''.join(b'\0' + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n')
        out.write(chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)))
        out.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        out.write(chunk(b'IEND', b''))


def hexc(s, a=255):
    return (int(s[1:3], 16), int(s[3:5], 16), int(s[5:7], 16), a)


CLEAR = (0, 0, 0, 0)


class Strip:
    def __init__(self, count, h=T):
        self.w, self.h = count * T, h
        self.px = [[CLEAR] * self.w for _ in range(h)]

    def tile(self, n, draw):
        rnd = random.Random(n * 7919 + 13)
        for y in range(T):
            for x in range(T):
                c = draw(x, y, rnd)
                if c:
                    self.px[y][n * T + x] = c

    def save(self, path):
        png(path, self.w, self.h, self.px)


def speckle(base, dark, light, density=0.18):
    def draw(x, y, rnd):
        v = rnd.random()
        return hexc(dark) if v < density / 2 else hexc(light) if v < density else hexc(base)
    return draw


def ground_tiles():
    s = Strip(8)
    # 0: left empty (not drawn in the game)
    # 1: grass on dirt
    def grass(x, y, rnd):
        top = 3 + (1 if (x * 5) % 7 == 0 else 0)
        if y < top:
            return hexc('#66BB6A' if rnd.random() < 0.8 else '#43A047')
        if y == top:
            return hexc('#2E7D32')
        return speckle('#8D6E63', '#6D4C41', '#A1887F')(x, y, rnd)
    s.tile(1, grass)
    s.tile(2, speckle('#8D6E63', '#6D4C41', '#A1887F'))           # dirt
    def stone(x, y, rnd):
        edge = x in (0, T - 1) or y in (0, T - 1)
        return hexc('#546E7A') if edge else speckle('#90A4AE', '#78909C', '#B0BEC5')(x, y, rnd)
    s.tile(3, stone)
    def brick(x, y, rnd):
        row = y // 4
        off = 4 if row % 2 else 0
        if y % 4 == 3 or (x + off) % 8 == 7:
            return hexc('#D7CCC8')
        return hexc('#C62828' if rnd.random() < 0.85 else '#B71C1C')
    s.tile(4, brick)
    def water(x, y, rnd):
        wave = (x + (y // 4) * 3) % 8 < 2 and y % 4 == 0
        return hexc('#E1F5FE', 220) if wave else hexc('#29B6F6', 200)
    s.tile(5, water)
    def plank(x, y, rnd):
        if y in (0, 7, 8, 15):
            return hexc('#5D4037')
        if x in (2, 13) and y in (3, 11):
            return hexc('#3E2723')
        return hexc('#A1887F' if rnd.random() < 0.85 else '#8D6E63')
    s.tile(6, plank)
    def ladder(x, y, rnd):
        if x in (2, 3, 12, 13) or (y % 5 == 2 and 2 <= x <= 13):
            return hexc('#FFB74D' if x not in (3, 13) else '#F57C00')
        return None
    s.tile(7, ladder)
    return s


def sky_tiles():
    s = Strip(6)
    s.tile(1, lambda x, y, rnd: hexc('#81D4FA'))                                  # sky
    def cloud(x, y, rnd):
        cx, cy = x - 7.5, y - 9
        inside = (cx * cx) / 49 + (cy * cy) / 16 <= 1 or ((x - 5) ** 2 + (y - 6) ** 2) <= 12
        return hexc('#FFFFFF') if inside else hexc('#81D4FA')
    s.tile(2, cloud)
    def hill_top(x, y, rnd):
        h = 8 - int(4 * (1 - ((x - 7.5) / 8) ** 2))
        return hexc('#81D4FA') if y < h else hexc('#7CB342' if y > h else '#558B2F')
    s.tile(3, hill_top)
    s.tile(4, speckle('#7CB342', '#689F38', '#8BC34A', 0.1))                      # hill side
    def mountain(x, y, rnd):
        edge = abs(x - 7.5) * 2
        if y < edge - 1:
            return hexc('#81D4FA')
        return hexc('#ECEFF1') if y < 5 else hexc('#78909C')
    s.tile(5, mountain)
    return s


def terrain_tiles():
    """Floating rock with a grass top for the terrain brush: tile 0 left empty, then the 16 tiles
    of the AUTO layout, frame = N*1 + E*2 + S*4 + W*8 for the sides that continue the rock."""
    s = Strip(17)
    for frame in range(16):
        n, e, so, w = (not frame & 1, not frame & 2, not frame & 4, not frame & 8)  # open sides

        def rock(x, y, rnd, n=n, e=e, so=so, w=w):
            # Open corners are rounded off.
            for open_a, open_b, dx, dy in ((n, w, x, y), (n, e, T - 1 - x, y),
                                           (so, w, x, T - 1 - y), (so, e, T - 1 - x, T - 1 - y)):
                if open_a and open_b and dx + dy < 3:
                    return None
            edge = min([d for d, o in ((x, w), (T - 1 - x, e), (T - 1 - y, so)) if o], default=T)
            if n and y < 5:
                if y == 0 or edge == 0:
                    return hexc('#2E7D32')
                if y == 4:
                    return hexc('#388E3C') if (x * 3) % 5 else hexc('#6D4C41')
                return hexc('#66BB6A' if rnd.random() < 0.8 else '#43A047')
            if edge == 0:
                return hexc('#3E2723')
            if edge == 1:
                return hexc('#5D4037')
            return speckle('#8D6E63', '#6D4C41', '#A1887F')(x, y, rnd)
        s.tile(frame + 1, rock)
    return s


def player():
    s = Strip(1)
    body = [
        "................",
        ".....oooooo.....",
        "....oooooooo....",
        "....ssssssss....",
        "....sksssksss...",
        "....ssssssss....",
        ".....ssmmss.....",
        "......ssss......",
        "....bbbbbbbb....",
        "...sbbbbbbbbs...",
        "...sbbbbbbbbs...",
        "....bbbbbbbb....",
        "....ppp..ppp....",
        "....ppp..ppp....",
        "...kkkk..kkkk...",
        "................",
    ]
    colours = {'o': '#F57C00', 's': '#FFCC80', 'k': '#263238', 'm': '#D84315', 'b': '#3949AB', 'p': '#5D4037'}
    for y, row in enumerate(body):
        for x, ch in enumerate(row):
            if ch != '.':
                s.px[y][x] = hexc(colours[ch])
    return s


def coin():
    s = Strip(1)
    def draw(x, y, rnd):
        d = ((x - 7.5) / 6) ** 2 + ((y - 7.5) / 7) ** 2
        if d > 1:
            return None
        if d > 0.7:
            return hexc('#F9A825')
        if 6 <= x <= 9 and 4 <= y <= 11:
            return hexc('#FFF59D')
        return hexc('#FDD835')
    s.tile(0, draw)
    return s


if __name__ == '__main__':
    ground_tiles().save('gfx/tiles_ground.png')
    sky_tiles().save('gfx/tiles_sky.png')
    terrain_tiles().save('gfx/tiles_terrain.png')
    player().save('gfx/player.png')
    coin().save('gfx/coin.png')
