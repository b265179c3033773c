package flixel;

import flixel.math.FlxPoint;

// Test stub. scrollFactor is read-only, as in HaxeFlixel: it is set with scrollFactor.set().
class FlxObject extends FlxBasic {
	public var x:Float = 0;
	public var y:Float = 0;
	public var width:Float = 0;
	public var height:Float = 0;
	public var scrollFactor(default, null):FlxPoint;

	public function new(x:Float = 0, y:Float = 0, width:Float = 0, height:Float = 0) {
		super();
		this.x = x;
		this.y = y;
		this.width = width;
		this.height = height;
		scrollFactor = new FlxPoint(1, 1);
	}
}
