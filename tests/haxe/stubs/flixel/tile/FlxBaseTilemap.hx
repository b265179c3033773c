package flixel.tile;

import flixel.FlxObject;

// Test stub: asset ids only.
typedef FlxTilemapGraphicAsset = String;

enum FlxTilemapAutoTiling {
	OFF;
	AUTO;
	ALT;
	FULL;
}

// Test stub of the tilemap's loading: it parses CSV text, auto-tiles, applies custom tile mappings
// and the index rules as HaxeFlixel does, and remembers what it was given.
class FlxBaseTilemap<Tile:FlxObject> extends FlxObject {
	public var widthInTiles(default, null):Int = 0;
	public var heightInTiles(default, null):Int = 0;
	public var totalTiles(default, null):Int = 0;

	public var stubGraphic(default, null):String;
	public var stubTileWidth(default, null):Int = 0;
	public var stubTileHeight(default, null):Int = 0;
	public var stubAutoTile(default, null):FlxTilemapAutoTiling = OFF;

	var data:Array<Int> = [];
	var startingIndex:Int = 0;
	var drawIndex:Int = 1;
	var collideIndex:Int = 1;
	var customTileRemap:Array<Int> = null;

	// The 47 neighbour masks of the FULL layout in increasing order: a cell's frame is its mask's rank.
	static var fullMasks = [
		0, 1, 4, 5, 7, 16, 17, 20, 21, 23, 28, 29, 31, 64, 65, 68, 69, 71, 80, 81, 84, 85, 87, 92, 93, 95, 112, 113, 116,
		117, 119, 124, 125, 127, 193, 197, 199, 209, 213, 215, 221, 223, 241, 245, 247, 253, 255
	];

	public function new() {
		super();
	}

	public function loadMapFromCSV(mapData:String, tileGraphic:FlxTilemapGraphicAsset, tileWidth = 0, tileHeight = 0,
			?autoTile:FlxTilemapAutoTiling, startingIndex = 0, drawIndex = 1, collideIndex = 1):FlxBaseTilemap<Tile> {
		var rows = ~/[ \t]*(\r\n|\r|\n)[ \t]*/g.split(mapData).filter(function(r) return StringTools.trim(r) != "");
		var cells:Array<Int> = [];
		var width = 0;
		for (r in 0...rows.length) {
			var row = rows[r];
			if (StringTools.endsWith(row, ","))
				row = row.substr(0, row.length - 1);
			var columns = row.split(",");
			if (r == 0)
				width = columns.length;
			for (c in 0...width) {
				var text = c < columns.length ? StringTools.trim(columns[c]) : "";
				if (!~/^-?[0-9]+$/.match(text))
					throw 'String in row ${r + 1}, column ${c + 1} is not a valid integer';
				cells.push(Std.parseInt(text));
			}
		}
		return loadMapFromArray(cells, width, rows.length, tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex,
			collideIndex);
	}

	public function loadMapFromArray(mapData:Array<Int>, widthInTiles:Int, heightInTiles:Int, tileGraphic:FlxTilemapGraphicAsset,
			tileWidth = 0, tileHeight = 0, ?autoTile:FlxTilemapAutoTiling, startingIndex = 0, drawIndex = 1,
			collideIndex = 1):FlxBaseTilemap<Tile> {
		if (mapData.length != widthInTiles * heightInTiles)
			throw 'The map data holds ${mapData.length} cells, not $widthInTiles x $heightInTiles';
		this.widthInTiles = widthInTiles;
		this.heightInTiles = heightInTiles;
		totalTiles = widthInTiles * heightInTiles;
		data = [for (v in mapData) v < 0 ? 0 : v];
		if (autoTile != null && autoTile != OFF) {
			startingIndex = 1;
			drawIndex = 1;
			collideIndex = 1;
			var filled = [for (v in data) v > 0];
			for (i in 0...data.length)
				if (filled[i])
					data[i] = autoTileFrame(filled, i % widthInTiles, Std.int(i / widthInTiles), autoTile) + 1;
		}
		if (customTileRemap != null)
			data = [for (v in data) v < customTileRemap.length ? customTileRemap[v] : v];
		this.startingIndex = startingIndex;
		this.drawIndex = drawIndex;
		this.collideIndex = collideIndex;
		stubAutoTile = autoTile == null ? OFF : autoTile;
		stubGraphic = tileGraphic;
		stubTileWidth = tileWidth;
		stubTileHeight = tileHeight == 0 ? tileWidth : tileHeight;
		width = widthInTiles * stubTileWidth;
		height = heightInTiles * stubTileHeight;
		return this;
	}

	public function setCustomTileMappings(mappings:Array<Int>, ?randomIndices:Array<Int>, ?randomChoices:Array<Array<Int>>,
			?randomLambda:Void->Float):Void {
		customTileRemap = mappings;
	}

	// The frame a filled cell gets: outside the map counts as filled.
	function autoTileFrame(filled:Array<Bool>, x:Int, y:Int, mode:FlxTilemapAutoTiling):Int {
		function inMap(cx:Int, cy:Int):Bool
			return cx >= 0 && cy >= 0 && cx < widthInTiles && cy < heightInTiles;
		function at(cx:Int, cy:Int):Bool
			return !inMap(cx, cy) || filled[cy * widthInTiles + cx];
		var n = at(x, y - 1), e = at(x + 1, y), s = at(x, y + 1), w = at(x - 1, y);
		if (mode == FULL) {
			var mask = (n ? 1 : 0) | (e ? 4 : 0) | (s ? 16 : 0) | (w ? 64 : 0);
			if (n && e && at(x + 1, y - 1))
				mask |= 2;
			if (s && e && at(x + 1, y + 1))
				mask |= 8;
			if (s && w && at(x - 1, y + 1))
				mask |= 32;
			if (n && w && at(x - 1, y - 1))
				mask |= 128;
			return fullMasks.indexOf(mask);
		}
		var frame = (n ? 1 : 0) + (e ? 2 : 0) + (s ? 4 : 0) + (w ? 8 : 0);
		if (mode == ALT && frame == 15) {
			// The diagonals inside the map in this order; the last empty one wins.
			for (d in [[-1, 1, 1], [-1, -1, 2], [1, -1, 4], [1, 1, 8]])
				if (inMap(x + d[0], y + d[1]) && !at(x + d[0], y + d[1]))
					frame = d[2];
		}
		return frame;
	}

	public function getTile(x:Int, y:Int):Int {
		return data[y * widthInTiles + x];
	}

	// The frame of the image a cell shows, or -1 when it is not drawn.
	public function stubFrame(x:Int, y:Int):Int {
		var v = getTile(x, y);
		return v >= drawIndex ? v - startingIndex : -1;
	}

	public function stubIsSolid(x:Int, y:Int):Bool {
		return getTile(x, y) >= collideIndex;
	}
}
