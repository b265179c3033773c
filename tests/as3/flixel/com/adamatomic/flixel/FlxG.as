package com.adamatomic.flixel {
	// Stand-in of the Flixel class of that name, with the members generated code uses.
	public class FlxG {
		public static var state:FlxState;
		public static var width:uint;
		public static var height:uint;

		public static function followBounds(MinX:int = 0, MinY:int = 0, MaxX:int = 0, MaxY:int = 0):void { }
	}
}
