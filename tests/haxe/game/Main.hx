package;

import flixel.FlxBasic;
import flixel.FlxG;
import flixel.FlxSprite;
import flixel.FlxState;
import flixel.tile.FlxBaseTilemap.FlxTilemapAutoTiling;
import flixel.tile.FlxTilemap;
import flixel.util.FlxColor;

// Loads every exported map into a state the way its state code does and checks what the game
// gets: layers, cells, positions, scroll factors, drawing order, bounds, colour and sprites.
// Run from the game folder, whose files are the assets.
class Main {
	static var failures = 0;

	static function check(ok:Bool, what:String, ?pos:haxe.PosInfos):Void {
		if (!ok) {
			failures++;
			Sys.println('Main.hx:${pos.lineNumber}: $what');
		}
	}

	static function same(actual:Dynamic, expected:Dynamic, what:String, ?pos:haxe.PosInfos):Void {
		check(actual == expected, '$what is $actual, expected $expected', pos);
	}

	// Size in tiles and pixels, position, scroll factor and graphic of a layer.
	static function layer(l:FlxTilemap, name:String, tilesW:Int, tilesH:Int, tile:Int, x:Float, y:Float, sx:Float,
			sy:Float, graphic:String, ?pos:haxe.PosInfos):Void {
		same([l.widthInTiles, l.heightInTiles].toString(), [tilesW, tilesH].toString(), '$name size in tiles', pos);
		same([l.width, l.height].toString(), [tilesW * tile, tilesH * tile].toString(), '$name size in pixels', pos);
		same([l.x, l.y].toString(), [x, y].toString(), '$name position', pos);
		same([l.scrollFactor.x, l.scrollFactor.y].toString(), [sx, sy].toString(), '$name scroll factor', pos);
		same(l.stubGraphic, graphic, '$name graphic', pos);
	}

	static function cell(l:FlxTilemap, x:Int, y:Int, value:Int, frame:Int, solid:Bool, ?pos:haxe.PosInfos):Void {
		same([l.getTile(x, y), l.stubFrame(x, y)].toString(), [value, frame].toString(), 'cell $x, $y (value, frame)', pos);
		same(l.stubIsSolid(x, y), solid, 'cell $x, $y solid', pos);
	}

	static function sprite(s:FlxBasic, cls:Class<Dynamic>, x:Float, y:Float, ?pos:haxe.PosInfos):FlxSprite {
		check(Std.isOfType(s, cls), '$s is no ${Type.getClassName(cls)}', pos);
		var sprite:FlxSprite = cast s;
		same([sprite.x, sprite.y].toString(), [x, y].toString(), '${Type.getClassName(cls)} position', pos);
		return sprite;
	}

	static function bounds(minX:Float, minY:Float, maxX:Float, maxY:Float, ?pos:haxe.PosInfos):Void {
		var c = FlxG.camera;
		same([c.minScrollX, c.minScrollY, c.maxScrollX, c.maxScrollY].toString(), [minX, minY, maxX, maxY].toString(),
			"camera scroll bounds", pos);
		var w = FlxG.worldBounds;
		same([w.x, w.y, w.width, w.height].toString(), [minX, minY, maxX - minX, maxY - minY].toString(), "world bounds", pos);
	}

	static function mapOf(state:FlxState):Dynamic {
		FlxG.stubSwitchState(state);
		return Reflect.field(state, "_map");
	}

	// "level one", with its tile data read from CSV assets or embedded in the code.
	static function levelOne(state:FlxState):Void {
		var map = mapOf(state);
		var back:FlxTilemap = map.layerFarBack, middle:FlxTilemap = map.layerMiddle, fog:FlxTilemap = map.layerFog,
			front:FlxTilemap = map.layerFrontRow;
		layer(back, "far back", 12, 6, 16, -64, 0, 0.5, 0.33, "assets/gfx/tiles.png");
		layer(middle, "middle", 12, 6, 16, 0, 0, 1, 1, "assets/gfx/tiles.png");
		layer(fog, "fog", 4, 3, 16, 0, -16, 1, 1, "assets/gfx/tiles.png");
		layer(front, "front row", 20, 8, 8, 0, 8, 1, 1, "assets/gfx/props.png");
		cell(back, 0, 0, 1, 1, true);
		cell(back, 1, 0, 0, -1, false);
		cell(back, 11, 5, 3, 3, true);
		// Shown from tile 2, solid from tile 3.
		cell(middle, 2, 3, 3, 3, true);
		cell(middle, 3, 3, 2, 2, false);
		cell(middle, 4, 3, 1, -1, false);
		cell(fog, 3, 2, 2, 2, true);
		cell(front, 19, 7, 4, 4, true);
		check(map.allLayers.length == 4 && map.allLayers[0] == back && map.allLayers[3] == front, "allLayers");
		check(map.mainLayer == middle, "mainLayer");
		same([map.boundsMinX, map.boundsMinY, map.boundsMaxX, map.boundsMaxY].toString(), "[-64,-16,192,96]", "bounds");
		bounds(-64, -16, 192, 96);
		same(FlxG.camera.bgColor, 0xff00800a, "background colour");
		same(map.bgColor, 0xff00800a, "bgColor");

		// The last layer is added first, each with its sprites; the hidden layer too.
		var m = state.members;
		same(m.length, 8, "members of the state");
		check(m[0] == front && m[3] == fog && m[4] == middle && m[5] == back, "drawing order of the layers");
		var gem = sprite(m[1], FlxSprite, 100, 20);
		same(gem.stubGraphic, "assets/gfx/coin.png", "image of a type without creation code");
		same(gem.ID, 10, "a sprite's value");
		same(Reflect.field(gem, "yarb.name"), null, "the editor's own property");
		same(sprite(m[2], FlxSprite, 48, 64).stubGraphic, null, "image of a type without code or image");
		var enemy:Enemy = cast sprite(m[6], Enemy, 16, 32);
		same([enemy.health, enemy.speed].toString(), [3, 1.5].toString(), "enemy's values");
		same(enemy.label, 'big "one"', "enemy's label");
		var coin = sprite(m[7], Coin, -8, 40);
		same(coin.scrollFactor.x, 0.5, "coin's creation code");

		var values:Map<String, Dynamic> = map.customValues;
		same(values.get("gravity"), 9.8, "custom value gravity");
		same(values.get("title"), 'Level "One"', "custom value title");
		same(values.get("spawn").y, 32, "custom value spawn");
		check(!values.exists("z"), "an empty custom value is left out");
		same(map.customFunction(), 4, "custom code");
	}

	static function castle():Void {
		var map:MapCastleKeep = mapOf(new PlayCastle());
		var base:CastleBase = map;
		layer(base.layerWalls, "walls", 8, 5, 8, 0, 0, 1, 1, "assets/gfx/castle.png");
		layer(map.layerSky, "sky", 8, 5, 8, 0, 0, 0, 0, "assets/gfx/castle.png");
		cell(map.layerSky, 7, 4, 5, 5, true);
		same(CastleBase.LAYER_SKY, 1, "layer constant");
		same(map.customFunction("x"), null, "the base's custom function");
		same(FlxG.camera.bgColor, 0xffffffff, "white background");
		bounds(0, 0, 64, 40);
		same(FlxG.state.members.length, 2, "members of the state");
	}

	// A Tiled map: its atlas became a strip written beside it, its tile objects sprites of their class.
	static function tiled():Void {
		var map = mapOf(new PlayTiled());
		var ground:FlxTilemap = map.layerGround, water:FlxTilemap = map.layerWater;
		layer(ground, "ground", 6, 4, 16, 0, 0, 1, 1, "assets/tiled/terrain-strip.png");
		check(openfl.Assets.exists(ground.stubGraphic), "the converted strip is an asset");
		cell(ground, 5, 0, 12, 12, true);
		cell(ground, 4, 1, 0, -1, false);
		layer(water, "water", 6, 4, 16, 0, 0, 1, 1, "assets/tiled/water-strip.png");
		var m = FlxG.state.members;
		same(m.length, 5, "members of the state");
		check(m[0] == ground && m[2] == water, "drawing order of the layers");
		sprite(m[3], Coin, 16, 20);
		sprite(m[4], Key, 40, 48);
	}

	// The stub reads CSV text as HaxeFlixel does, or the checks above would prove little.
	static function csvRules():Void {
		var t = new FlxTilemap();
		t.loadMapFromCSV("1,2,3,\r\n\r\n  4,5,6,7 \r8,-1,0\n", "x.png", 8, 0);
		same([t.widthInTiles, t.heightInTiles, t.getTile(0, 1), t.getTile(2, 1), t.getTile(1, 2), Std.int(t.height)].toString(),
			"[3,3,4,6,0,24]", "CSV with a trailing comma, blank lines, a long row, a lone CR and a negative cell");
		for (bad in ["1,2\n3", "1,x"]) {
			try {
				t.loadMapFromCSV(bad, "x.png", 8, 8);
				check(false, 'CSV "$bad" was taken');
			} catch (e:String) {
				check(StringTools.endsWith(e, "is not a valid integer"), e);
			}
		}
	}

	static function ghost():Void {
		try {
			mapOf(new PlayGhost());
			check(false, "a missing CSV asset went unnoticed");
		} catch (e:haxe.Exception) {
			same(e.message, 'Map "ghost", layer "lost layer": the CSV asset "assets/data/MapCSV_Ghost_LostLayer.txt" is missing',
				"error for a missing CSV asset");
		}
	}

	// The members keep their types, and the sprite methods call back for every sprite.
	static function types():Void {
		var map = new levels.MapLevelOne();
		var all:Array<FlxTilemap> = map.allLayers;
		var colour:FlxColor = map.bgColor;
		var values:Map<String, Dynamic> = map.customValues;
		var bounds:Int = map.boundsMaxX - map.boundsMinX;
		same([all.length, colour, bounds, levels.MapBase.LAYER_FOG].toString(), [4, 0xff00800a, 256, 2].toString(), "typed members");
		check(values.exists("gravity"), "typed custom values");
		// Without addToState the sprites go to the current state.
		var state = new FlxState();
		FlxG.stubSwitchState(state);
		var added:Array<FlxSprite> = [];
		map.addSpritesToLayerFarBack(function(s) added.push(s));
		same(added.length, 2, "sprites called back");
		check(added.length == 2 && state.members[0] == added[0] && state.members[1] == added[1], "sprites in the current state");
		map.addSpritesToLayerMiddle();
	}

	// Terrain layers the game auto-tiles show what was painted, cell for cell, in every layout; a
	// layer it cannot auto-tile is loaded as painted.
	static function terrains():Void {
		var game = mapOf(new PlayTerrains()), painted = mapOf(new PlayPainted());
		var modes = [AUTO, ALT, FULL, OFF];
		for (i in 0...4) {
			var a:FlxTilemap = game.allLayers[i], p:FlxTilemap = painted.allLayers[i];
			same(Std.string(a.stubAutoTile), Std.string(modes[i]), 'auto-tiling of layer $i');
			same(Std.string(p.stubAutoTile), "OFF", 'auto-tiling of painted layer $i');
			var shown = 0;
			for (y in 0...p.heightInTiles)
				for (x in 0...p.widthInTiles) {
					same([a.stubFrame(x, y), a.stubIsSolid(x, y) ? 1 : 0].toString(), [p.stubFrame(x, y), p.stubIsSolid(x, y) ? 1 : 0].toString(),
						'layer $i, cell $x, $y (frame, solid)');
					if (p.stubFrame(x, y) >= 0)
						shown++;
				}
			check(shown > 6, 'layer $i shows $shown tiles');
		}
		// Corners of the grass: N and W beyond the edge, its other sides empty; E and S beyond the edge.
		same(game.layerGrass.stubFrame(0, 0), 1 + 9, "grass corner");
		same(game.layerGrass.stubFrame(8, 6), 1 + 6, "grass at the far corner");
	}

	static function main():Void {
		levelOne(new PlayLevelOne());
		levelOne(new PlayEmbedded());
		castle();
		tiled();
		ghost();
		terrains();
		types();
		csvRules();
		if (failures > 0) {
			Sys.println('$failures checks failed');
			Sys.exit(1);
		}
		Sys.println("Every exported map loaded as designed");
	}
}
