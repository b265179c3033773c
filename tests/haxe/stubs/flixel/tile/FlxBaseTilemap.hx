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

// Test stub of the tilemap's loading: it parses CSV text and applies the index rules as
// HaxeFlixel does, and remembers what it was given.
class FlxBaseTilemap<Tile:FlxObject> extends FlxObject {
	public var widthInTiles(default, null):Int = 0;
	public var heightInTiles(default, null):Int = 0;
	public var totalTiles(default, null):Int = 0;

	public var stubGraphic(default, null):String;
	public var stubTileWidth(default, null):Int = 0;
	public var stubTileHeight(default, null):Int = 0;

	var data:Array<Int> = [];
	var startingIndex:Int = 0;
	var drawIndex:Int = 1;
	var collideIndex:Int = 1;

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
		}
		this.startingIndex = startingIndex;
		this.drawIndex = drawIndex;
		this.collideIndex = collideIndex;
		stubGraphic = tileGraphic;
		stubTileWidth = tileWidth;
		stubTileHeight = tileHeight == 0 ? tileWidth : tileHeight;
		width = widthInTiles * stubTileWidth;
		height = heightInTiles * stubTileHeight;
		return this;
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
