#!/usr/bin/env python3
"""Writes one map twice into FOLDER: as a Yarb map (map.yarb) and as a Tiled map with its tiles
XML-encoded (map.tmx), with their 16-tile strip tiles.png. SIDE x SIDE cells in each of LAYERS
layers, random tiles 0..15 from a fixed seed.

    make_compare_maps.py FOLDER [SIDE] [LAYERS]
"""
import random
import struct
import sys
import zlib

TILE = 16
TILES = 16


def png(path, width, height):
    """A strip of TILES coloured squares, as an RGB PNG."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            t = x // TILE
            row += bytes([(t * 53) % 256, (t * 97) % 256, (t * 151 + y) % 256])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(b"".join(rows))))
        f.write(chunk(b"IEND", b""))


def yarb(path, side, layers):
    """The map in the layout the program writes: its classes numbered in the order they first
    appear, the layers tracked objects written through pointers."""
    out = [
        '<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>\n'
        "<!DOCTYPE boost_serialization>\n"
        '<boost_serialization signature="serialization::archive" version="5">\n'
        '<YarbMap class_id="0" tracking_level="0" version="3">\n'
        '\t<spriteTypeList class_id="1" tracking_level="0" version="0">\n'
        '\t\t<types class_id="2" tracking_level="0" version="0">\n'
        "\t\t\t<count>0</count>\n\t\t\t<item_version>0</item_version>\n\t\t</types>\n\t</spriteTypeList>\n"
        '\t<map class_id="3" tracking_level="0" version="1">\n'
        "\t\t<name>Compare</name>\n"
        f"\t\t<baseWidth>{side}</baseWidth>\n\t\t<baseHeight>{side}</baseHeight>\n"
        '\t\t<baseTileset class_id="4" tracking_level="0" version="0">\n\t\t\t<path>tiles.png</path>\n'
        "\t\t</baseTileset>\n"
        "\t\t<bgColor.r>0</bgColor.r>\n\t\t<bgColor.g>0</bgColor.g>\n\t\t<bgColor.b>0</bgColor.b>\n"
        "\t\t<screenPxWidth>320</screenPxWidth>\n\t\t<screenPxHeight>240</screenPxHeight>\n\t</map>\n"
        '\t<layerList class_id="5" tracking_level="0" version="1">\n'
        '\t\t<layers class_id="6" tracking_level="0" version="0">\n'
        f"\t\t\t<count>{len(layers)}</count>\n\t\t\t<item_version>0</item_version>\n"
    ]
    first = True
    for i, cells in enumerate(layers):
        if first:
            out.append(f'\t\t\t<item class_id="7" tracking_level="1" version="2" object_id="_{i}">\n')
        else:
            out.append(f'\t\t\t<item class_id_reference="7" object_id="_{i}">\n')
        out.append(
            f"\t\t\t\t<name>Layer {i}</name>\n\t\t\t\t<firstVisible>1</firstVisible>\n"
            "\t\t\t\t<firstCollidable>1</firstCollidable>\n\t\t\t\t<hidden>0</hidden>\n"
        )
        out.append('\t\t\t\t<tileset class_id="8" tracking_level="0" version="0">\n' if first else "\t\t\t\t<tileset>\n")
        out.append("\t\t\t\t\t<path>\n\t\t\t\t\t\t<path>tiles.png</path>\n\t\t\t\t\t</path>\n\t\t\t\t</tileset>\n")
        if first:
            out.append(
                '\t\t\t\t<matrix class_id="9" tracking_level="0" version="0">\n'
                '\t\t\t\t\t<array class_id="10" tracking_level="0" version="0">\n'
            )
        else:
            out.append("\t\t\t\t<matrix>\n\t\t\t\t\t<array>\n")
        out.append(f"\t\t\t\t\t\t<count>{len(cells)}</count>\n\t\t\t\t\t\t<item_version>1</item_version>\n")
        tabs = "\t" * 7
        for n, tile in enumerate(cells):
            if first and n == 0:
                out.append('\t\t\t\t\t\t<item class_id="11" tracking_level="0" version="1">\n')
            else:
                out.append("\t\t\t\t\t\t<item>\n")
            out.append(
                f"{tabs}<tile>{tile}</tile>\n{tabs}<empty>0</empty>\n{tabs}<pattern>-1</pattern>\n"
                f"{tabs}<uid>0</uid>\n\t\t\t\t\t\t</item>\n"
            )
        out.append(
            f"\t\t\t\t\t</array>\n\t\t\t\t\t<width>{side}</width>\n\t\t\t\t\t<height>{side}</height>\n"
            "\t\t\t\t</matrix>\n"
            "\t\t\t\t<pxOffsetX>0</pxOffsetX>\n\t\t\t\t<pxOffsetY>0</pxOffsetY>\n"
            f"\t\t\t\t<isMain>{1 if i == 0 else 0}</isMain>\n"
            "\t\t\t\t<scrollFactorX>100</scrollFactorX>\n\t\t\t\t<scrollFactorY>100</scrollFactorY>\n"
        )
        if first:
            out.append(
                '\t\t\t\t<spriteList class_id="12" tracking_level="0" version="0">\n'
                '\t\t\t\t\t<sprites class_id="13" tracking_level="0" version="0">\n'
            )
        else:
            out.append("\t\t\t\t<spriteList>\n\t\t\t\t\t<sprites>\n")
        out.append(
            "\t\t\t\t\t\t<count>0</count>\n\t\t\t\t\t\t<item_version>1</item_version>\n"
            "\t\t\t\t\t</sprites>\n\t\t\t\t</spriteList>\n\t\t\t</item>\n"
        )
        first = False
    out.append(
        "\t\t</layers>\n\t</layerList>\n"
        '\t<importExport class_id="14" tracking_level="0" version="1">\n'
        "\t\t<csvDirPath>\n\t\t\t<path>csv</path>\n\t\t</csvDirPath>\n"
        "\t\t<as3DirPath>\n\t\t\t<path></path>\n\t\t</as3DirPath>\n"
        "\t\t<package></package>\n\t\t<useBaseClass>1</useBaseClass>\n\t\t<baseClassName>MapBase</baseClassName>\n"
        "\t\t<csvFilenameFormat></csvFilenameFormat>\n\t\t<as3FilenameFormat></as3FilenameFormat>\n"
        "\t</importExport>\n"
        "\t<customCode></customCode>\n"
        '\t<customValues class_id="15" tracking_level="0" version="0">\n'
        "\t\t<count>0</count>\n\t\t<item_version>0</item_version>\n\t</customValues>\n"
        "\t<uidCounter>1</uidCounter>\n</YarbMap>\n</boost_serialization>\n"
    )
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(out))


def tmx(path, side, layers):
    """The same map for Tiled: an embedded tileset, gid = tile + 1, one <tile> element per cell."""
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
        f'width="{side}" height="{side}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0" '
        f'nextlayerid="{len(layers) + 1}" nextobjectid="1">\n'
        f' <tileset firstgid="1" name="tiles" tilewidth="{TILE}" tileheight="{TILE}" tilecount="{TILES}" '
        f'columns="{TILES}">\n'
        f'  <image source="tiles.png" width="{TILE * TILES}" height="{TILE}"/>\n </tileset>\n'
    ]
    # Tiled draws the first layer at the bottom; Yarb lists the top layer first. The order does not
    # change what either exports per layer.
    for i, cells in enumerate(layers):
        out.append(f' <layer id="{i + 1}" name="Layer {i}" width="{side}" height="{side}">\n  <data>\n')
        out.append("".join(f'   <tile gid="{tile + 1}"/>\n' for tile in cells))
        out.append("  </data>\n </layer>\n")
    out.append("</map>\n")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(out))


def main():
    folder = sys.argv[1]
    side = int(sys.argv[2]) if len(sys.argv) > 2 else 250
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    rng = random.Random(42)
    layers = [[rng.randrange(TILES) for _ in range(side * side)] for _ in range(count)]
    png(f"{folder}/tiles.png", TILE * TILES, TILE)
    yarb(f"{folder}/map.yarb", side, layers)
    tmx(f"{folder}/map.tmx", side, layers)


if __name__ == "__main__":
    main()
