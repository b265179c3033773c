package flixel;

import flixel.math.FlxRect;

// Test stub. worldBounds and state are read-only, as in HaxeFlixel.
class FlxG {
	public static var camera:FlxCamera = new FlxCamera();
	public static var worldBounds(default, null):FlxRect = new FlxRect();
	public static var state(default, null):FlxState;

	// Stands for the game switching to a state: the state becomes current, then builds itself.
	public static function stubSwitchState(next:FlxState):Void {
		camera = new FlxCamera();
		worldBounds = new FlxRect();
		state = next;
		next.create();
	}
}
