package;

class Enemy extends flixel.FlxSprite {
	public var health:Float = 1;
	public var label:String;
	public var speed:Float = 0;
}
