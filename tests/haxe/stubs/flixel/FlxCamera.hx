package flixel;

import flixel.util.FlxColor;

// Test stub: remembers its background colour and scroll bounds.
class FlxCamera extends FlxBasic {
	public var bgColor:FlxColor = 0xff000000;
	public var minScrollX:Null<Float>;
	public var minScrollY:Null<Float>;
	public var maxScrollX:Null<Float>;
	public var maxScrollY:Null<Float>;

	public function new() {
		super();
	}

	public function setScrollBoundsRect(x:Float = 0, y:Float = 0, width:Float = 0, height:Float = 0, updateWorld:Bool = false):Void {
		minScrollX = x;
		minScrollY = y;
		maxScrollX = x + width;
		maxScrollY = y + height;
		if (updateWorld)
			FlxG.worldBounds.set(x, y, width, height);
	}
}
