package;

class Coin extends flixel.FlxSprite {}
