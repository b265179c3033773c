package flixel;

import flixel.math.FlxPoint;
import flixel.system.FlxAssets.FlxGraphicAsset;

// Test stub: a sprite remembers the graphic it was given.
class FlxSprite extends FlxObject {
	public var offset(default, null):FlxPoint;
	public var stubGraphic:String;

	public function new(x:Float = 0, y:Float = 0, ?simpleGraphic:FlxGraphicAsset) {
		super(x, y);
		offset = new FlxPoint();
		stubGraphic = simpleGraphic;
	}

	public function loadGraphic(graphic:FlxGraphicAsset, animated = false, frameWidth = 0, frameHeight = 0, unique = false,
			?key:String):FlxSprite {
		stubGraphic = graphic;
		return this;
	}
}
