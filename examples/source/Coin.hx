import flixel.FlxSprite;

// The sprite type "Coin" of the example map: its creation code is "new Coin(x, y)".
class Coin extends FlxSprite
{
	public function new(x:Float, y:Float)
	{
		super(x, y, "gfx/coin.png");
	}
}
