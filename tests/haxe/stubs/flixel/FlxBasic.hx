package flixel;

// Test stub: the members of HaxeFlixel's FlxBasic that generated code may use.
class FlxBasic {
	public var ID:Int = -1;
	public var visible:Bool = true;

	public function new() {}
}
