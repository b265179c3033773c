package org.flixel {
	// Stand-in of the Flixel class of that name, with the members generated code uses.
	public dynamic class FlxSprite {
		public var x:Number = 0;
		public var y:Number = 0;
		public var offset:FlxPoint = new FlxPoint();
		public var scrollFactor:FlxPoint = new FlxPoint(1, 1);

		public function FlxSprite(Graphic:Class = null, X:int = 0, Y:int = 0, Animated:Boolean = false,
				Reverse:Boolean = false, Width:uint = 0, Height:uint = 0, Color:uint = 0) {
			x = X;
			y = Y;
		}
	}
}
