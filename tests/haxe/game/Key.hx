package;

class Key extends flixel.FlxSprite {}
