package org.flixel {
	// Stand-in of the Flixel class of that name, with the members generated code uses.
	public class FlxPoint {
		public var x:Number;
		public var y:Number;

		public function FlxPoint(X:Number = 0, Y:Number = 0) {
			x = X;
			y = Y;
		}
	}
}
