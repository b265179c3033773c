package flixel.group;

import flixel.FlxBasic;

typedef FlxGroup = FlxTypedGroup<FlxBasic>;

// Test stub: members in the order they were added, which is the order they are drawn in.
class FlxTypedGroup<T:FlxBasic> extends FlxBasic {
	public var members(default, null):Array<T> = [];

	public function new() {
		super();
	}

	public function add(basic:T):T {
		if (members.indexOf(basic) < 0)
			members.push(basic);
		return basic;
	}
}
