package flixel;

import flixel.group.FlxGroup;

// Test stub: a state is a group that builds its content in create().
class FlxState extends FlxGroup {
	public function create():Void {}
}
