package org.flixel {
	// Stand-in of the Flixel class of that name, with the members generated code uses.
	public class FlxTilemap {
		public var x:Number = 0;
		public var y:Number = 0;
		public var scrollFactor:FlxPoint = new FlxPoint(1, 1);

		public function FlxTilemap(MapData:String, TileGraphic:Class, CollisionIndex:uint = 1, DrawIndex:uint = 1) { }
	}
}
