package com.adamatomic.flixel {
	// Stand-in of the Flixel class of that name, with the members generated code uses.
	public class FlxState {
		public function FlxState() { }

		public function add(Core:Object):Object {
			return Core;
		}
	}
}
